// BmpFile: reading and writing bitmap files ("BM"). The reader takes what picture programs
// write: 1, 2, 4, 8, 16, 24 and 32 bits a pixel, uncompressed or with bit-field masks, bottom-up
// or top-down rows, core, info and later headers; every size in the file is checked against the
// bytes present before anything is allocated or indexed. The writer writes 24-bit files.
#pragma once

#include "platform/image/TDibImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// Largest width or height, and largest pixel count, that the image readers accept: far above
/// any texture, far below what would exhaust memory.
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 64ll * 1024 * 1024;

/// Where the parts of a device-independent bitmap lie in its bytes, as its headers state them,
/// every size already checked against the bytes present.
struct TBmpLayout
{
    int width = 0;
    /// Rows, whatever the order they are stored in.
    int height = 0;
    /// The rows are stored top row first (a negative height in the header).
    bool topDown = false;
    int bitCount = 0;
    /// 0 plain, 3 or 6 bit-field masks (at 16 and 32 bits only).
    std::uint32_t compression = 0;
    /// The info header's size; 12 is the core header, with 3-byte colour entries.
    std::uint32_t headerSize = 0;
    bool core = false;
    /// Red, green and blue masks of 16 and 32-bit pixels (the defaults when the header gives
    /// none).
    std::uint32_t masks[3] = {};
    /// Colour-table entries present: at most 2^bits up to 8 bits a pixel; above 8 bits the
    /// entries a header declares (they only advise, and are not read).
    std::uint32_t colours = 0;
    std::size_t tableOffset = 0;
    /// 3 bytes an entry after a core header, 4 after any other.
    std::size_t entrySize = 4;
    std::size_t bitsOffset = 0;
    /// Bytes a row, padded to whole 32-bit words.
    std::size_t stride = 0;
};

/// The layout of a bitmap file ("BM", the 14-byte file header, then the bitmap): false with the
/// reason in `error` (when given) for a header, size, depth or compression the readers do not
/// take, or for any part that lies past the end of the bytes.
[[nodiscard]] bool ParseBmpFile(const std::uint8_t* data, std::size_t size, TBmpLayout& layout,
                                std::string* error = nullptr);
/// The layout of a packed bitmap (the info header first, as a bitmap resource holds it): the
/// rows follow the colour table. Checked as ParseBmpFile checks a file.
[[nodiscard]] bool ParsePackedDib(const std::uint8_t* data, std::size_t size, TBmpLayout& layout,
                                  std::string* error = nullptr);

/// Decodes a whole bitmap file. False with the reason in `error` (when given) for anything it
/// cannot read; `image` is then empty.
[[nodiscard]] bool ReadBmp(const std::uint8_t* data, std::size_t size, TDibImage& image,
                           std::string* error = nullptr);

/// The bitmap file of the image: 14-byte file header, 40-byte info header, 24-bit rows bottom-up.
std::string WriteBmp24(const TDibImage& image);
