// ImageExport: the stb_image_write encoders into a string.
#include "platform/image/ImageExport.h"

#include <stb_image_write.h>

namespace
{
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

template <class Encode> bool EncodeInto(std::string& out, Encode encode)
{
    std::string bytes;
    if (!encode(&bytes) || bytes.empty())
        return false;
    out += bytes;
    return true;
}
} // namespace

bool EncodePng(const std::uint8_t* rgb, int width, int height, std::string& out)
{
    if (!rgb || width <= 0 || height <= 0)
        return false;
    return EncodeInto(
        out, [&](std::string* bytes)
        { return stbi_write_png_to_func(Append, bytes, width, height, 3, rgb, width * 3) != 0; });
}

bool EncodeJpeg(const std::uint8_t* rgb, int width, int height, int quality, std::string& out)
{
    if (!rgb || width <= 0 || height <= 0)
        return false;
    return EncodeInto(
        out, [&](std::string* bytes)
        { return stbi_write_jpg_to_func(Append, bytes, width, height, 3, rgb, quality) != 0; });
}
