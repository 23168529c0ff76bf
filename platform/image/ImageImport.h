// ImageImport: pictures brought into a textures library. Decodes the common formats (bitmap,
// GIF, JPEG, PNG, PNM, TGA) into the textures' 24-bit form, and resamples images: the cubic
// filter for imported pictures, a box filter for the power-of-two sides OpenGL 1.x wants.
#pragma once

#include "platform/image/TDibImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// Decodes a picture file's bytes; `name` (a path or file name) only tells a TGA file, the one
/// format without a signature. False with the reason in `error` for another format, a damaged
/// file or one larger than the readers accept.
[[nodiscard]] bool DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& name,
                               TDibImage& image, std::string* error = nullptr);
/// DecodeImage over a file's contents; false when the file cannot be read.
[[nodiscard]] bool DecodeImageFile(const std::string& path, TDibImage& image,
                                   std::string* error = nullptr);

/// The image resampled to `width` by `height` with a cubic filter (edges repeated).
TDibImage ResizeCubic(const TDibImage& image, int width, int height);

/// The image resampled to `width` by `height` by averaging each target pixel's area of the
/// source (box filter; enlarging repeats source pixels).
TDibImage ScaleBox(const TDibImage& image, int width, int height);

/// The sides an imported picture is stored with: unchanged when neither exceeds `limit`;
/// otherwise `limit` on the longer side and shorter * limit / longer (integer) on the other.
void FitImportSize(int width, int height, int limit, int& newWidth, int& newHeight);

/// The smallest power of two not below `side`; 1 for sides below 2.
int PowerOfTwoAtLeast(int side);
