// PcxFile: header and run-length encoding of 24-bit PCX files.
#include "platform/image/PcxFile.h"

#include <cstdint>

namespace
{
constexpr std::size_t kHeaderSize = 128;
// A run byte carries the count in its low six bits.
constexpr int kMaxRun = 63;

void PutWord(std::string& out, std::size_t at, unsigned int value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

/// One plane line: runs of equal bytes as a count byte (0xC0 | n) and the value; a lone byte
/// below 0xC0 stands for itself.
void EncodeLine(const std::uint8_t* line, std::size_t length, std::string& out)
{
    std::size_t i = 0;
    while (i < length)
    {
        const std::uint8_t value = line[i];
        std::size_t run = 1;
        while (i + run < length && run < kMaxRun && line[i + run] == value)
            ++run;
        if (run > 1 || value >= 0xC0)
            out.push_back(static_cast<char>(0xC0 | run));
        out.push_back(static_cast<char>(value));
        i += run;
    }
}
} // namespace

std::string WritePcx24(const TDibImage& image)
{
    if (image.IsEmpty() || image.width > 0x10000 || image.height > 0x10000 ||
        image.bits.size() < image.Stride() * static_cast<std::size_t>(image.height))
        return {};
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t bytesPerLine = (width + 1) & ~std::size_t(1);
    std::string out(kHeaderSize, '\0');
    out[0] = 0x0A; // ZSoft
    out[1] = 5;    // version 5: 24-bit colour
    out[2] = 1;    // run-length encoded
    out[3] = 8;    // bits per pixel in each plane
    PutWord(out, 4, 0);
    PutWord(out, 6, 0);
    PutWord(out, 8, static_cast<unsigned int>(image.width - 1));
    PutWord(out, 10, static_cast<unsigned int>(image.height - 1));
    PutWord(out, 12, 72);
    PutWord(out, 14, 72);
    out[65] = 3; // planes
    PutWord(out, 66, static_cast<unsigned int>(bytesPerLine));
    PutWord(out, 68, 1); // colour
    std::string line(bytesPerLine, '\0');
    for (int y = 0; y < image.height; ++y)
    {
        const std::uint8_t* row = image.PixelFromTop(0, y);
        // The image keeps blue, green, red; the planes go red, green, blue.
        for (int plane = 0; plane < 3; ++plane)
        {
            for (std::size_t x = 0; x < width; ++x)
                line[x] = static_cast<char>(row[x * 3 + static_cast<std::size_t>(2 - plane)]);
            EncodeLine(reinterpret_cast<const std::uint8_t*>(line.data()), bytesPerLine, out);
        }
    }
    return out;
}
