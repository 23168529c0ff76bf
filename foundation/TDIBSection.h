// TDIBSection: a device-independent bitmap whose pixel rows the program writes directly and
// that a memory device context can select and draw into. The object owns its header block
// and its bitmap; the bitmap owns the pixels.
#pragma once

#include "foundation/TWinDIB.h"

#include <memory>

class CBitmap;
class CDC;

class TDIBSection : public TWinDIB
{
public:
    TDIBSection();
    ~TDIBSection() override;

    /// Frees any previous section, then makes a zeroed one: a header block of 40 bytes plus,
    /// for at most 8 bits per pixel, a colour table of 2^bits entries (zero, so black), and
    /// the bitmap with its pixels. The context is not needed (the colours are RGB values).
    /// False, with the object empty, when the header is refused (see TWinDIBInfo::InitHeader)
    /// or memory is short.
    bool CreateOnDC(CDC* dc, int width, int height, int bitCount, int colourCount);
    bool Create(int width, int height, int bitCount, int colourCount) override;
    /// Deletes the bitmap (the pixel pointer is forgotten) and frees the header block.
    bool Destroy() override;

    /// The bitmap to select into a memory context; null when there is no section.
    CBitmap* GetBitmap() const { return m_bitmap.get(); }

private:
    std::unique_ptr<CBitmap> m_bitmap;
    std::unique_ptr<BYTE[]> m_headerBlock;
};
