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

/// Decodes a whole bitmap file. False with the reason in `error` (when given) for anything it
/// cannot read; `image` is then empty.
[[nodiscard]] bool ReadBmp(const std::uint8_t* data, std::size_t size, TDibImage& image,
                           std::string* error = nullptr);

/// The bitmap file of the image: 14-byte file header, 40-byte info header, 24-bit rows bottom-up.
std::string WriteBmp24(const TDibImage& image);
