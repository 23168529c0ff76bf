// TDibImage: a decoded picture in the one form the textures use: 24 bits a pixel in blue,
// green, red order, rows padded to whole 32-bit words, the bottom row first, as an uncompressed
// device-independent bitmap stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TDibImage
{
    int width = 0;
    int height = 0;
    /// Stride() * height bytes, bottom row first.
    std::vector<std::uint8_t> bits;

    /// Bytes per row: 3 * width rounded up to a multiple of 4.
    static std::size_t StrideOf(int width)
    {
        return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    }
    std::size_t Stride() const { return StrideOf(width); }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// Sizes the image and zeroes its pixels.
    void Allocate(int w, int h)
    {
        width = w;
        height = h;
        bits.assign(StrideOf(w) * static_cast<std::size_t>(h), 0);
    }
    /// The pixel at column x of row y counted from the top, blue first.
    std::uint8_t* PixelFromTop(int x, int y)
    {
        return bits.data() + Stride() * static_cast<std::size_t>(height - 1 - y) +
               static_cast<std::size_t>(x) * 3;
    }
    const std::uint8_t* PixelFromTop(int x, int y) const
    {
        return const_cast<TDibImage*>(this)->PixelFromTop(x, y);
    }
};
