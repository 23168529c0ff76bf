// ImageExport: pictures written as PNG or JPEG bytes through stb_image_write, from rows of
// red, green and blue bytes, top row first, without padding.
#pragma once

#include <cstdint>
#include <string>

/// PNG bytes of the picture appended to `out`; false (out unchanged) when the encoder fails or
/// the size is not positive.
[[nodiscard]] bool EncodePng(const std::uint8_t* rgb, int width, int height, std::string& out);
/// JPEG bytes of the picture at `quality` (1..100) appended to `out`; false (out unchanged)
/// when the encoder fails or the size is not positive.
[[nodiscard]] bool EncodeJpeg(const std::uint8_t* rgb, int width, int height, int quality,
                              std::string& out);
