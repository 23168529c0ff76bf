// Picture decoding through stb_image and resampling.
#include "platform/image/ImageImport.h"

#include "platform/image/BmpFile.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic)
{
    const std::size_t length = std::strlen(magic);
    return size >= length && std::memcmp(data, magic, length) == 0;
}

bool HasTgaExtension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.find_first_of("/\\", dot) != std::string::npos)
        return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "tga";
}

// The formats we take. stb_image reads a few more (PSD, HDR, PIC) that a textures library
// does not offer; they are refused before it sees them.
enum class EFormat
{
    kNone,
    kGif,
    kJpeg,
    kPng,
    kPnm,
    kTga,
};

EFormat FormatOf(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    static const struct
    {
        const char* magic;
        EFormat format;
    } kMagic[] = {
        {"GIF87a", EFormat::kGif},  {"GIF89a", EFormat::kGif}, {"\xFF\xD8\xFF", EFormat::kJpeg},
        {"\x89PNG", EFormat::kPng}, {"P1", EFormat::kPnm},     {"P2", EFormat::kPnm},
        {"P3", EFormat::kPnm},      {"P4", EFormat::kPnm},     {"P5", EFormat::kPnm},
        {"P6", EFormat::kPnm}};
    for (const auto& entry : kMagic)
    {
        if (StartsWith(data, size, entry.magic))
            return entry.format;
    }
    return HasTgaExtension(name) ? EFormat::kTga : EFormat::kNone;
}

// The most pixels that `size` bytes of a format can describe, from its densest encoding. The
// decoder makes and fills the whole picture its header claims before it finds the data
// missing: a header of a few bytes claiming millions of pixels cost seconds (and a short
// pixmap came back with pixels never written), so such a claim is refused first.
std::int64_t MostPixels(EFormat format, std::size_t size)
{
    const auto bytes = static_cast<std::int64_t>(size);
    switch (format)
    {
    case EFormat::kPnm:
        // The binary pixmaps stb_image reads store at least a byte a pixel.
        return bytes;
    case EFormat::kTga:
        // A run-length packet repeats one pixel at most 128 times.
        return 128 * bytes;
    case EFormat::kJpeg:
        // Every 8 x 8 block takes at least one bit of coded data.
        return 64 * 8 * bytes;
    case EFormat::kPng:
        // Deflate expands at most 1032 times, and a pixel takes at least one bit.
        return 1032 * 8 * bytes;
    case EFormat::kGif:
        // An LZW code of at least 3 bits gives at most 4096 pixels.
        return 4096 * 8 / 3 * bytes;
    case EFormat::kNone:
        break;
    }
    return 0;
}

bool Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& name,
                 TDibImage& image, std::string* error)
{
    image = TDibImage();
    if (StartsWith(data, size, "BM"))
        return ReadBmp(data, size, image, error);
    const EFormat format = FormatOf(data, size, name);
    if (format == EFormat::kNone)
        return Fail(error, "not a picture format that can be imported");
    if (size > static_cast<std::size_t>(INT32_MAX))
        return Fail(error, "file too large");
    const int length = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return Fail(error, stbi_failure_reason() ? stbi_failure_reason() : "unreadable picture");
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<std::int64_t>(width) * height > kMaxImagePixels)
        return Fail(error, "picture size out of range");
    if (static_cast<std::int64_t>(width) * height > MostPixels(format, size))
        return Fail(error, "picture size larger than the file can hold");
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 3), &stbi_image_free);
    if (!pixels)
        return Fail(error, stbi_failure_reason() ? stbi_failure_reason() : "unreadable picture");
    // stb_image gives top row first, red first; the textures keep the bottom row first, blue
    // first.
    image.Allocate(width, height);
    for (int y = 0; y < height; ++y)
    {
        const stbi_uc* src = pixels.get() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, src += 3)
        {
            std::uint8_t* const dst = image.PixelFromTop(x, y);
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return true;
}

bool DecodeImageFile(const std::string& path, TDibImage& image, std::string* error)
{
    image = TDibImage();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "cannot open " + path);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(error, "cannot read " + path);
    return DecodeImage(bytes.data(), bytes.size(), path, image, error);
}

TDibImage ResizeCubic(const TDibImage& image, int width, int height)
{
    TDibImage result;
    result.Allocate(width, height);
    if (image.IsEmpty() || width <= 0 || height <= 0)
        return result;
    // Both images are bottom-up; resampling does not care which way rows run.
    stbir_resize_uint8_generic(image.bits.data(), image.width, image.height,
                               static_cast<int>(image.Stride()), result.bits.data(), width,
                               height, static_cast<int>(result.Stride()), 3,
                               STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                               STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR, nullptr);
    return result;
}

namespace
{
// For each target index along one side, the source span [begin, end) in source units.
struct TSpan
{
    int first;
    int last;
    double begin;
    double end;
};

std::vector<TSpan> Spans(int source, int target)
{
    std::vector<TSpan> spans(static_cast<std::size_t>(target));
    const double step = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i)
    {
        TSpan& span = spans[static_cast<std::size_t>(i)];
        span.begin = i * step;
        span.end = std::min(static_cast<double>(source), (i + 1) * step);
        span.first = std::min(source - 1, static_cast<int>(span.begin));
        span.last = std::min(source - 1, std::max(span.first, static_cast<int>(span.end - 1e-9)));
    }
    return spans;
}

double Overlap(const TSpan& span, int pixel)
{
    return std::min(span.end, pixel + 1.0) - std::max(span.begin, static_cast<double>(pixel));
}
} // namespace

TDibImage ScaleBox(const TDibImage& image, int width, int height)
{
    TDibImage result;
    result.Allocate(width, height);
    if (image.IsEmpty() || width <= 0 || height <= 0)
        return result;
    if (width == image.width && height == image.height)
    {
        result.bits = image.bits;
        return result;
    }
    const std::vector<TSpan> columns = Spans(image.width, width);
    const std::vector<TSpan> rows = Spans(image.height, height);
    for (int y = 0; y < height; ++y)
    {
        const TSpan& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x)
        {
            const TSpan& column = columns[static_cast<std::size_t>(x)];
            double sum[3] = {};
            double area = 0;
            for (int sy = row.first; sy <= row.last; ++sy)
            {
                const double wy = Overlap(row, sy);
                for (int sx = column.first; sx <= column.last; ++sx)
                {
                    const double w = wy * Overlap(column, sx);
                    const std::uint8_t* const src = image.PixelFromTop(sx, sy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * src[c];
                    area += w;
                }
            }
            std::uint8_t* const dst = result.PixelFromTop(x, y);
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<std::uint8_t>(
                    std::clamp(area > 0 ? sum[c] / area + 0.5 : 0.0, 0.0, 255.0));
        }
    }
    return result;
}

void FitImportSize(int width, int height, int limit, int& newWidth, int& newHeight)
{
    newWidth = width;
    newHeight = height;
    const int longer = std::max(width, height);
    if (longer <= limit)
        return;
    const int shorter = std::min(width, height);
    const int other = static_cast<int>(static_cast<std::int64_t>(shorter) * limit / longer);
    if (width >= height)
    {
        newWidth = limit;
        newHeight = std::max(1, other);
    }
    else
    {
        newHeight = limit;
        newWidth = std::max(1, other);
    }
}

int PowerOfTwoAtLeast(int side)
{
    int result = 1;
    while (result < side && result < (1 << 30))
        result <<= 1;
    return result;
}
