// ImageExport: the stb_image_write encoders into a string.
#include "platform/image/ImageExport.h"

#include <stb_image_write.h>

namespace
{
// Each public encoder checks its arguments and passes the picture to stb_image_write, which
// returns the bytes through a sink. The string versions use this function as that sink, with a
// temporary string as the context.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

// Collects into a local string first, because the encoder may fail after handing over some pieces;
// `out` grows only after success with at least one byte.
template <class Encode> bool EncodeInto(std::string& out, Encode encode)
{
    std::string bytes;
    if (!encode(&bytes) || bytes.empty())
        return false;
    out += bytes;
    return true;
}
} // namespace

bool EncodePngTo(const std::uint8_t* rgb, int width, int height, TEncodedSink sink, void* context)
{
    if (!rgb || width <= 0 || height <= 0 || !sink)
        return false;
    // The last argument is the row stride, width * 3 because the rows have no padding.
    return stbi_write_png_to_func(sink, context, width, height, 3, rgb, width * 3) != 0;
}

bool EncodeJpegTo(const std::uint8_t* rgb, int width, int height, int quality, TEncodedSink sink,
                  void* context)
{
    if (!rgb || width <= 0 || height <= 0 || !sink)
        return false;
    return stbi_write_jpg_to_func(sink, context, width, height, 3, rgb, quality) != 0;
}

bool EncodePng(const std::uint8_t* rgb, int width, int height, std::string& out)
{
    return EncodeInto(out, [&](std::string* bytes)
                      { return EncodePngTo(rgb, width, height, Append, bytes); });
}

bool EncodeJpeg(const std::uint8_t* rgb, int width, int height, int quality, std::string& out)
{
    return EncodeInto(out, [&](std::string* bytes)
                      { return EncodeJpegTo(rgb, width, height, quality, Append, bytes); });
}
