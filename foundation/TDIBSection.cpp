// TDIBSection: making and freeing the header block and the bitmap of a section.
#include "foundation/TDIBSection.h"

#include "platform/paint/CBitmap.h"

#include <new>

// Makes a bitmap in two steps: m_info builds the header block, then CreateDIBSection works from
// that header and hands back the pixel address, which goes into m_info.bits last. Create takes the
// same path without a context. Destroy runs before each creation, after a failed one and at
// destruction, so it has to cope with an empty or half-built object.
TDIBSection::TDIBSection() = default;

TDIBSection::~TDIBSection()
{
    TDIBSection::Destroy();
}

bool TDIBSection::CreateOnDC(CDC* /*dc*/, int width, int height, int bitCount, int colourCount)
{
    Destroy();
    m_headerBlock = m_info.MakeHeaderBlock(width, height, bitCount, colourCount);
    if (!m_headerBlock)
    {
        Destroy();
        return false;
    }
    auto* header = reinterpret_cast<BITMAPINFO*>(m_headerBlock.get());
    m_bitmap = std::make_unique<CBitmap>();
    void* bits = nullptr;
    if (!m_bitmap->CreateDIBSection(header, &bits))
    {
        Destroy();
        return false;
    }
    m_info.bits = bits;
    return true;
}

bool TDIBSection::Create(int width, int height, int bitCount, int colourCount)
{
    return CreateOnDC(nullptr, width, height, bitCount, colourCount);
}

bool TDIBSection::Destroy()
{
    m_bitmap.reset();
    m_headerBlock.reset();
    m_info = TWinDIBInfo();
    return true;
}
