// DibRgbRows: a picture as the films take their frames and ffmpeg gives them back:
// red-green-blue rows from the top.
#pragma once

#include "platform/image/TDibImage.h"

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> DibRgbRows(const TDibImage& image)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const std::uint8_t* p = image.PixelFromTop(x, y);
            rgb.insert(rgb.end(), {p[2], p[1], p[0]});
        }
    return rgb;
}
