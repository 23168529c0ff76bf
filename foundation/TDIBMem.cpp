// TDIBMem: the two blocks of an in-memory bitmap.
#include "foundation/TDIBMem.h"

#include <new>

TDIBMem::~TDIBMem()
{
    TDIBMem::Destroy();
}

bool TDIBMem::Create(int width, int height, int bitCount, int colourCount)
{
    Destroy();
    // The header first: it refuses sizes whose rows would not fit in memory we may ask for.
    m_headerBlock = m_info.MakeHeaderBlock(width, height, bitCount, colourCount);
    if (!m_headerBlock)
    {
        Destroy();
        return false;
    }
    const size_t bitsSize = static_cast<size_t>(m_info.stride) * static_cast<size_t>(m_info.height);
    m_bitsBlock.reset(new (std::nothrow) BYTE[bitsSize]());
    if (!m_bitsBlock)
    {
        Destroy();
        return false;
    }
    m_info.bits = m_bitsBlock.get();
    return true;
}

bool TDIBMem::Destroy()
{
    m_info = TWinDIBInfo();
    m_bitsBlock.reset();
    m_headerBlock.reset();
    return true;
}
