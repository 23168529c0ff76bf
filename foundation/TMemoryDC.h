// TMemoryDC: a memory device context holding a selected bitmap, for drawing off-screen
// (double buffers, rulers, pictures to export) and copying the result where it is needed.
#pragma once

#include <memory>

class CBitmap;
class CDC;

class TMemoryDC
{
public:
    TMemoryDC();
    TMemoryDC(const TMemoryDC&) = delete;
    TMemoryDC& operator=(const TMemoryDC&) = delete;
    ~TMemoryDC();

    /// A memory context with the bitmap selected into it; the bitmap stays the caller's and
    /// must outlive the context. Any previous context is released first. False for a null
    /// bitmap.
    bool Create(CDC* dc, CBitmap* bitmap);
    /// The same, the context owning the bitmap: Release deletes it.
    bool Create(CDC* dc, std::unique_ptr<CBitmap> bitmap);
    /// When there is a context: selects the bitmap that was selected before back, deletes
    /// the bitmap when owned, deletes the context and clears everything.
    void Release();

    /// The context to draw on; null before Create and after Release.
    CDC* GetDC() const { return m_dc.get(); }
    CBitmap* GetBitmap() const { return m_bitmap; }
    bool OwnsBitmap() const { return m_ownedBitmap != nullptr; }

private:
    std::unique_ptr<CDC> m_dc;
    CBitmap* m_bitmap = nullptr;
    CBitmap* m_oldBitmap = nullptr;
    std::unique_ptr<CBitmap> m_ownedBitmap;
};
