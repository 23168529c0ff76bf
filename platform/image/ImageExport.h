// ImageExport: pictures written as PNG or JPEG bytes through stb_image_write, from rows of
// red, green and blue bytes, top row first, without padding.
#pragma once

#include <cstdint>
#include <string>

/// Where an encoder hands its bytes, in order, as it makes them (stb_image_write's callback).
using TEncodedSink = void (*)(void* context, void* data, int size);

/// PNG bytes of the picture handed to `sink`, the whole file in one call; false when the
/// encoder fails or the size is not positive.
[[nodiscard]] bool EncodePngTo(const std::uint8_t* rgb, int width, int height, TEncodedSink sink,
                               void* context);
/// JPEG bytes of the picture at `quality` (1..100) handed to `sink` in small pieces; false when
/// the encoder fails or the size is not positive.
[[nodiscard]] bool EncodeJpegTo(const std::uint8_t* rgb, int width, int height, int quality,
                                TEncodedSink sink, void* context);

/// PNG bytes of the picture appended to `out`; false (out unchanged) when the encoder fails or
/// the size is not positive.
[[nodiscard]] bool EncodePng(const std::uint8_t* rgb, int width, int height, std::string& out);
/// JPEG bytes of the picture at `quality` (1..100) appended to `out`; false (out unchanged)
/// when the encoder fails or the size is not positive.
[[nodiscard]] bool EncodeJpeg(const std::uint8_t* rgb, int width, int height, int quality,
                              std::string& out);
