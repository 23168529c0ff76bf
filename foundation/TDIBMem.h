// TDIBMem: a device-independent bitmap held in plain memory: the palettes, the legend bar and
// the pictures the views export. It owns two blocks, the info header with its colour table and
// the pixel rows, and is read from and written to bitmap files by DibFiles.
#pragma once

#include "foundation/TWinDIB.h"

#include <memory>

class TDIBMem : public TWinDIB
{
public:
    TDIBMem() = default;
    ~TDIBMem() override;

    /// Frees the old blocks, then makes zeroed ones: 40 bytes of header and a colour table of
    /// 2^bits entries up to 8 bits a pixel (none above), and stride × height bytes of rows
    /// (bottom row first). False, with the object empty, when the header is refused (see
    /// TWinDIBInfo::InitHeader) or memory is short.
    bool Create(int width, int height, int bitCount, int colourCount) override;
    /// Frees both blocks.
    bool Destroy() override;

private:
    std::unique_ptr<BYTE[]> m_headerBlock;
    std::unique_ptr<BYTE[]> m_bitsBlock;
};
