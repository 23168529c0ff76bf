// TMemoryDC: making and releasing the context with its bitmap.
#include "foundation/TMemoryDC.h"

#include "platform/paint/CDC.h"

// Create selects a bitmap into a fresh memory context, and Release undoes that in reverse order.
TMemoryDC::TMemoryDC() = default;

TMemoryDC::~TMemoryDC()
{
    Release();
}

bool TMemoryDC::Create(CDC* dc, CBitmap* bitmap)
{
    Release();
    if (!bitmap)
        return false;
    m_dc = std::make_unique<CDC>();
    m_dc->CreateCompatibleDC(dc);
    m_oldBitmap = m_dc->SelectObject(bitmap);
    m_bitmap = bitmap;
    return true;
}

bool TMemoryDC::Create(CDC* dc, std::unique_ptr<CBitmap> bitmap)
{
    if (!Create(dc, bitmap.get()))
        return false;
    // Stored only now because the inner Create calls Release, which would delete a bitmap already
    // held here.
    m_ownedBitmap = std::move(bitmap);
    return true;
}

void TMemoryDC::Release()
{
    if (!m_dc)
        return;
    // A bitmap must leave the context before it can be deleted.
    m_dc->SelectObject(m_oldBitmap);
    m_ownedBitmap.reset();
    m_dc.reset();
    m_bitmap = nullptr;
    m_oldBitmap = nullptr;
}
