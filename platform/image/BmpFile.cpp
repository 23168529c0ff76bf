// The bitmap file reader and writer.
#include "platform/image/BmpFile.h"

#include <bit>
#include <cstring>

namespace
{
// Decodes bitmap bytes in two stages: ParseLayout checks the headers and works out where masks,
// colour table and rows lie, then ReadBmp copies pixels using those offsets without further bounds
// checks. ParseBmpFile and ParsePackedDib both lead to ParseLayout and differ in where the info
// header starts and whether an offset of the rows is supplied. WriteBmp24 goes the other way and
// puts fixed headers before the image's own rows.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
constexpr std::size_t kFileHeaderSize = 14;

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more shifted by
    // 24 would not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One colour channel of a bit-field pixel: where its bits lie and how to widen them to 8.
class CChannel
{
public:
    CChannel() = default;
    explicit CChannel(std::uint32_t mask) : m_mask(mask)
    {
        // A zero mask has no lowest set bit: countr_zero would give 32, and shifting a 32-bit
        // value by 32 is undefined. m_max stays 0 instead.
        if (mask == 0)
            return;
        m_shift = std::countr_zero(mask);
        const std::uint32_t bits = mask >> m_shift;
        m_max = bits;
    }
    /// False for a mask whose bits are not one run (no writer makes those).
    bool IsContiguous() const { return m_mask == 0 || ((m_max + 1) & m_max) == 0; }
    std::uint8_t Get(std::uint32_t pixel) const
    {
        // Covers an absent channel, which reads as 0, and keeps the division below from dividing
        // by zero.
        if (m_max == 0)
            return 0;
        // Scales to 0..255 with rounding. Mask 0x7C00 gives shift 10 and maximum 31, so a value of
        // 16 becomes (16 * 255 + 15) / 31 = 132. The 64-bit type keeps the product from
        // overflowing when a mask is up to 32 bits wide.
        const std::uint64_t value = (pixel & m_mask) >> m_shift;
        return static_cast<std::uint8_t>((value * 255 + m_max / 2) / m_max);
    }

private:
    std::uint32_t m_mask = 0;
    int m_shift = 0;
    std::uint32_t m_max = 0;
};

bool Fail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}
} // namespace

namespace
{
/// Checks the bitmap whose info header starts at `infoAt`; `fileBitsOffset` is the file
/// header's offset of the rows, or 0 for a packed bitmap, whose rows follow its table.
bool ParseLayout(const std::uint8_t* data, std::size_t size, std::size_t infoAt,
                 std::size_t fileBitsOffset, TBmpLayout& layout, std::string* error)
{
    // Masks may already be stored when a later check fails, so the layout has meaning only after a
    // true result.
    layout = TBmpLayout();
    if (size < infoAt + 4)
        return Fail(error, "bitmap header cut short");
    const std::uint32_t headerSize = U32(data + infoAt);
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return Fail(error, "unknown bitmap header");
    // The check above ensures that size is not below infoAt, so the subtraction cannot wrap. Once
    // this passes, the fixed header offsets read below are within the data.
    if (size - infoAt < headerSize)
        return Fail(error, "bitmap header cut short");
    const std::uint8_t* const h = data + infoAt;

    std::int64_t width = 0;
    std::int64_t height = 0;
    unsigned planes = 0;
    unsigned bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
    if (core)
    {
        width = U16(h + 4);
        height = U16(h + 6);
        planes = U16(h + 8);
        bitCount = U16(h + 10);
    }
    else
    {
        // The sign matters for the height, and the 64-bit variables let even the lowest 32-bit
        // value be negated without overflow.
        width = static_cast<std::int32_t>(U32(h + 4));
        height = static_cast<std::int32_t>(U32(h + 8));
        planes = U16(h + 12);
        bitCount = U16(h + 14);
        compression = U32(h + 16);
        colorsUsed = U32(h + 32);
    }
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (planes != 1)
        return Fail(error, "bitmap with more than one plane");
    // Must come before the stride is computed: it rules out a zero stride, which is a divisor
    // later, and keeps the size arithmetic small.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        width * height > kMaxImagePixels)
        return Fail(error, "bitmap size out of range");
    if (bitCount != 1 && bitCount != 2 && bitCount != 4 && bitCount != 8 && bitCount != 16 &&
        bitCount != 24 && bitCount != 32)
        return Fail(error, "unsupported bits per pixel");
    const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
    if (compression != kBiRgb && !bitfields)
        return Fail(error, "compressed bitmaps are not read");
    if (bitfields && bitCount != 16 && bitCount != 32)
        return Fail(error, "bit-field masks need 16 or 32 bits per pixel");

    // Where the colour table begins: after the header, and after the masks that follow a
    // 40-byte header.
    std::size_t tableOffset = infoAt + headerSize;
    if (bitfields)
    {
        // Headers of 52 bytes and up hold the masks inside themselves, at byte 40. After a 40-byte
        // header they are separate data and need their own length check.
        const std::uint8_t* masks = h + 40;
        if (headerSize == 40)
        {
            // The fourth mask, for alpha, is stepped over but not read.
            const std::size_t maskBytes = compression == kBiAlphaBitfields ? 16 : 12;
            if (size - tableOffset < maskBytes)
                return Fail(error, "bit-field masks cut short");
            masks = data + tableOffset;
            tableOffset += maskBytes;
        }
        for (int k = 0; k < 3; ++k)
            layout.masks[k] = U32(masks + 4 * k);
        for (const std::uint32_t mask : layout.masks)
            if (!CChannel(mask).IsContiguous())
                return Fail(error, "bit-field mask is not one run of bits");
    }
    else if (bitCount == 16)
    {
        // Five bits for each channel, with the top bit unused.
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    }
    else if (bitCount == 32)
    {
        layout.masks[0] = 0x00FF0000;
        layout.masks[1] = 0x0000FF00;
        layout.masks[2] = 0x000000FF;
    }

    const std::size_t entrySize = core ? 3 : 4;
    std::uint32_t colours = colorsUsed;
    if (bitCount <= 8)
    {
        const std::uint32_t maxColors = 1u << bitCount;
        // Zero means a full table, so 4 bits a pixel gives 16 entries. The limit checked next also
        // keeps ReadBmp within its 256-entry palette.
        colours = colorsUsed == 0 ? maxColors : colorsUsed;
        if (colours > maxColors)
            return Fail(error, "colour table larger than the bits allow");
    }
    // A packed bitmap's rows follow its table, whatever its depth; a file's table matters only
    // where the pixels index it.
    if ((bitCount <= 8 || fileBitsOffset == 0) &&
        (tableOffset > size || (size - tableOffset) / entrySize < colours))
        return Fail(error, "colour table cut short");

    // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take
    // 3 words or 12 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    // For a packed 8-bit bitmap with a 40-byte header and 256 entries of 4 bytes, the rows start
    // at 40 + 1024 = 1064.
    const std::size_t bitsOffset =
        fileBitsOffset != 0 ? fileBitsOffset : tableOffset + entrySize * colours;
    // Dividing the bytes left by the stride avoids a product that could overflow. The last row
    // must be present with its padding.
    if (bitsOffset > size || (size - bitsOffset) / stride < static_cast<std::size_t>(height))
        return Fail(error, "pixel data cut short");

    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.topDown = topDown;
    layout.bitCount = static_cast<int>(bitCount);
    layout.compression = compression;
    layout.headerSize = headerSize;
    layout.core = core;
    layout.colours = colours;
    layout.tableOffset = tableOffset;
    layout.entrySize = entrySize;
    layout.bitsOffset = bitsOffset;
    layout.stride = stride;
    return true;
}
} // namespace

bool ParseBmpFile(const std::uint8_t* data, std::size_t size, TBmpLayout& layout,
                  std::string* error)
{
    layout = TBmpLayout();
    // The size is tested first, so the signature bytes and the offset at byte 10 are read only
    // when present.
    if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return Fail(error, "not a bitmap file");
    // An offset of 0 would point into the file header; no writer makes it.
    const std::uint32_t bitsOffset = U32(data + 10);
    // The smallest header is 12 bytes, so rows cannot start before byte 26. This also keeps 0 from
    // reaching ParseLayout, which would take it for a packed bitmap.
    if (bitsOffset < kFileHeaderSize + 12)
        return Fail(error, "pixel data inside the headers");
    return ParseLayout(data, size, kFileHeaderSize, bitsOffset, layout, error);
}

bool ParsePackedDib(const std::uint8_t* data, std::size_t size, TBmpLayout& layout,
                    std::string* error)
{
    return ParseLayout(data, size, 0, 0, layout, error);
}

bool ReadBmp(const std::uint8_t* data, std::size_t size, TDibImage& image, std::string* error)
{
    image = TDibImage();
    TBmpLayout layout;
    if (!ParseBmpFile(data, size, layout, error))
        return false;
    const CChannel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    const int bitCount = layout.bitCount;
    // Zero-filled, so a pixel whose index lies past a short colour table comes out black instead
    // of reading stray memory.
    std::uint8_t palette[256][3] = {};
    if (bitCount <= 8)
        for (std::uint32_t i = 0; i < layout.colours; ++i)
            std::memcpy(palette[i], data + layout.tableOffset + i * layout.entrySize, 3);

    // Decoded into a separate image and moved out at the end, so the caller's image stays empty on
    // failure.
    TDibImage result;
    result.Allocate(layout.width, layout.height);
    for (int row = 0; row < result.height; ++row)
    {
        // Row `row` of the file; the image keeps the bottom row first.
        const std::uint8_t* const src =
            data + layout.bitsOffset + layout.stride * static_cast<std::size_t>(row);
        // In a bottom-up file of 10 rows, file row 0 becomes row 9 from the top.
        const int fromTop = layout.topDown ? row : result.height - 1 - row;
        for (int x = 0; x < result.width; ++x)
        {
            std::uint8_t* const dst = result.PixelFromTop(x, fromTop);
            switch (bitCount)
            {
            case 24:
                std::memcpy(dst, src + x * 3, 3);
                break;
            case 16:
            case 32:
            {
                // Bits outside the three masks, such as alpha, are dropped. The destination order
                // is blue, green, red, as in the 24-bit rows and the palette entries copied
                // directly.
                const std::uint32_t pixel = bitCount == 16 ? U16(src + x * 2) : U32(src + x * 4);
                dst[0] = blue.Get(pixel);
                dst[1] = green.Get(pixel);
                dst[2] = red.Get(pixel);
                break;
            }
            default:
            {
                // Indexed: the leftmost pixel in the highest bits of each byte.
                const unsigned perByte = 8 / static_cast<unsigned>(bitCount);
                const unsigned byte = src[static_cast<unsigned>(x) / perByte];
                // At 4 bits a pixel, x = 3 falls in byte 1 with shift (2 - 1 - 1) * 4 = 0, the low
                // half; x = 2 gets shift 4, the high half.
                const unsigned shift =
                    (perByte - 1 - static_cast<unsigned>(x) % perByte) * static_cast<unsigned>(bitCount);
                const unsigned index = (byte >> shift) & ((1u << bitCount) - 1);
                std::memcpy(dst, palette[index], 3);
                break;
            }
            }
        }
    }
    image = std::move(result);
    return true;
}

std::string WriteBmp24(const TDibImage& image)
{
    // The image's bits must hold at least this many bytes, since the append at the end copies them
    // unchecked.
    const std::size_t imageBytes = image.Stride() * static_cast<std::size_t>(image.height);
    const std::uint32_t offset = kFileHeaderSize + 40;
    std::string out;
    out.reserve(offset + imageBytes);
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(offset + imageBytes));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.width));
    // Written as a positive number, which marks the rows as bottom-up. That matches the image's
    // own row order, so they can be copied in one block.
    Put32(out, static_cast<std::uint32_t>(image.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, kBiRgb);
    Put32(out, static_cast<std::uint32_t>(imageBytes));
    Put32(out, 2835); // 72 dots an inch
    Put32(out, 2835);
    // No colours used and none important, since 24-bit pixels carry their colour directly and no
    // table follows.
    Put32(out, 0);
    Put32(out, 0);
    out.append(reinterpret_cast<const char*>(image.bits.data()), imageBytes);
    return out;
}
