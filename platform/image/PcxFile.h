// PcxFile: the picture files of project thumbnails and view pictures: ZSoft PCX version 5,
// 24 bits a pixel stored as three 8-bit planes (red, green, blue) per scan line, run-length
// encoded, with an even number of bytes per plane line.
#pragma once

#include "platform/image/TDibImage.h"

#include <string>

/// The PCX file of the image (128-byte header, then the encoded scan lines top to bottom); empty
/// for an empty image or one wider or higher than the format's 16-bit extents.
std::string WritePcx24(const TDibImage& image);
