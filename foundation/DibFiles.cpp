// DibFiles: reading bitmaps into TWinDIBs, and writing them as bitmap, PNG and JPEG files.
#include "foundation/DibFiles.h"

#include "foundation/TDIBMem.h"
#include "foundation/TWinDIB.h"

#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CFileReplacement.h"
#include "platform/CResourceStore.h"
#include "platform/image/BmpFile.h"
#include "platform/image/ImageExport.h"
#include "platform/image/ImageImport.h"
#include "platform/paint/CBitmap.h"

#include <sys/mman.h>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Bitmaps move here between files, resources, CBitmap and TWinDIB. Reading goes through
// ParseBmpFile or ParsePackedDib, whose TBmpLayout FillDib follows to copy the colour table and
// rows; other picture formats go through DecodeImage. Saving follows the path's extension: a
// bitmap file takes its headers and then rows bottom first, while PNG and JPEG need red, green,
// blue rows from the top, which EncodeRgbFile sends through CEncodedFile into a CFileReplacement.
// Commit has to be the last step there, since it puts the new file in place of the old one.
constexpr std::size_t kFileHeaderSize = 14;
constexpr int kJpegQuality = 90;
/// Largest bitmap file read: the largest picture the parser takes at 32 bits, its headers and
/// a full colour table.
constexpr std::uint64_t kMaxDibFileSize =
    static_cast<std::uint64_t>(kMaxImagePixels) * 4 + 64 * 1024;

/// Creates `dib` from a checked layout and copies its colour table and rows, bottom row
/// first. False, `dib` empty, when the bitmap cannot hold the depth.
bool FillDib(const std::uint8_t* data, const TBmpLayout& layout, TWinDIB& dib)
{
    // Above 8 bits the pixels carry their own colours, so a table the file may still hold is not
    // copied.
    const int colours = layout.bitCount <= 8 ? static_cast<int>(layout.colours) : 0;
    if (!dib.Create(layout.width, layout.height, layout.bitCount, colours))
        return false;
    const TWinDIBInfo& info = dib.GetInfo();
    // The copy below uses one stride for both sides, so the new bitmap must have the parsed stride
    // and height exactly. A 24-bit row of 5 pixels, for example, is 15 bytes padded to 16.
    if (static_cast<std::size_t>(info.stride) != layout.stride || info.height != layout.height)
    {
        dib.Destroy();
        return false;
    }
    for (int i = 0; i < colours; ++i)
    {
        // Entries are 3 or 4 bytes long, so the step is entrySize: entry 2 starts 6 bytes into a
        // core-header table and 8 bytes into the other kind. Just the first three bytes are taken,
        // and the fourth is set to 0.
        const std::uint8_t* entry = data + layout.tableOffset + layout.entrySize * i;
        const std::uint8_t quad[4] = {entry[0], entry[1], entry[2], 0};
        info.SetColors(i, 1, quad);
    }
    auto* bits = static_cast<std::uint8_t*>(info.bits);
    for (int row = 0; row < layout.height; ++row)
    {
        // Row 0 of the new bitmap is the bottom one. In a top-down file of 10 rows that is stored
        // row 9; in a bottom-up file it is row 0.
        const int from = layout.topDown ? layout.height - 1 - row : row;
        // The offsets in `layout` count from `data`, so a caller must pass the same pointer it
        // parsed. No bounds are tested here; the parser's checks are relied on.
        std::memcpy(bits + layout.stride * static_cast<std::size_t>(row),
                    data + layout.bitsOffset + layout.stride * static_cast<std::size_t>(from),
                    layout.stride);
    }
    return true;
}

/// Bit-field masks that read as the plain rows of their depth.
bool PlainMasks(const TBmpLayout& layout)
{
    // Five bits a channel. Rows with six bits of green (mask 0x07E0) are not plain, because a
    // bitmap created without masks would read them wrongly.
    if (layout.bitCount == 16)
        return layout.masks[0] == 0x7C00 && layout.masks[1] == 0x03E0 && layout.masks[2] == 0x1F;
    return layout.masks[0] == 0xFF0000 && layout.masks[1] == 0xFF00 && layout.masks[2] == 0xFF;
}

// Appends the low byte first whatever the machine's own order, as bitmap files require: 0x1234
// becomes 34 12.
void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first, so that 0x12345678 becomes 78 56 34 12.
void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

/// The path's extension in lower case ("" when there is none).
std::string LowerExtension(const char* path)
{
    // A null path must not reach the std::string constructor, so it counts as an empty name.
    const std::string name(path ? path : "");
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "out.d/picture" has no extension, while
    // "out.d/Picture.PNG" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = name.substr(dot);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which plain char can give for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}
} // namespace

bool LoadDibFile(const char* path, TWinDIB& dib)
{
    CFile file;
    // A null path or one that will not open returns before `dib` is touched, so it keeps what it
    // held; ReadDibFromFile is what empties it.
    if (!path || !file.Open(path, CFile::modeRead | CFile::typeBinary))
        return false;
    return ReadDibFromFile(file, dib);
}

bool ReadDibFromFile(CFile& file, TWinDIB& dib)
{
    // Emptied before anything can fail, so that each refusal below leaves no old picture behind.
    dib.Destroy();
    std::vector<std::uint8_t> bytes;
    try
    {
        const std::uint64_t length = file.GetLength();
        const std::uint64_t position = file.GetPosition();
        // The position is compared first so that the unsigned subtraction cannot wrap. The size
        // limit is applied before the buffer is allocated.
        if (position > length || length - position > kMaxDibFileSize)
            return false;
        bytes.resize(static_cast<std::size_t>(length - position));
        // A short read counts as a failure, so the parser sees either all the remaining bytes or
        // nothing.
        if (file.Read(bytes.data(), static_cast<unsigned int>(bytes.size())) != bytes.size())
            return false;
    }
    catch (const CFileException&)
    {
        return false;
    }
    TBmpLayout layout;
    // Bit-field files (compression 3) are turned down here along with the packed ones, even with
    // plain masks; LoadDibResource is the reader that takes those.
    if (!ParseBmpFile(bytes.data(), bytes.size(), layout) || layout.compression != 0)
        return false;
    return FillDib(bytes.data(), layout, dib);
}

bool LoadDibResource(std::string_view name, TWinDIB& dib)
{
    dib.Destroy();
    const std::optional<std::string_view> found = CResourceStore::Find(name);
    // The length test comes first because the file header's 14 bytes are subtracted from the size
    // below, which would wrap for a shorter resource.
    if (!found || found->size() < kFileHeaderSize || found->substr(0, 2) != "BM")
        return false;
    // Parsing starts behind the file header, so the row offset stored in that header is not
    // consulted, and the layout's offsets count from this pointer. FillDib gets the same one.
    const auto* data = reinterpret_cast<const std::uint8_t*>(found->data()) + kFileHeaderSize;
    const std::size_t size = found->size() - kFileHeaderSize;
    TBmpLayout layout;
    // Bit-field rows pass only with the plain masks, since FillDib copies rows unchanged and hands
    // no masks to the new bitmap.
    if (!ParsePackedDib(data, size, layout) ||
        (layout.compression != 0 && (layout.compression != 3 || !PlainMasks(layout))))
        return false;
    // Only the core and the 40-byte headers are bitmaps a resource holds.
    if (layout.headerSize != 12 && layout.headerSize != 40)
        return false;
    return FillDib(data, layout, dib);
}

bool LoadBitmapResource(std::string_view name, CBitmap& bitmap)
{
    // The resource is read into a bitmap of its own first, so a refused one leaves `bitmap` as it
    // was.
    TDIBMem dib;
    if (!LoadDibResource(name, dib))
        return false;
    const TWinDIBInfo& info = dib.GetInfo();
    (void)bitmap.DeleteObject();
    void* bits = nullptr;
    // Stride and height must agree with the source because the rows are copied below as one block
    // of stride times height bytes. On a mismatch `bitmap` is emptied instead.
    if (!bitmap.CreateDIBSection(info.header, &bits) || !bits ||
        bitmap.GetStride() != info.stride || bitmap.GetHeight() != info.height)
    {
        (void)bitmap.DeleteObject();
        return false;
    }
    std::memcpy(bits, info.bits,
                static_cast<std::size_t>(info.stride) * static_cast<std::size_t>(info.height));
    return true;
}

bool LoadPictureResource(std::string_view name, CBitmap& bitmap)
{
    const std::optional<std::string_view> found = CResourceStore::Find(name);
    if (!found || found->empty())
        return false;
    // Decoding is finished and the size checked before the old bitmap is deleted, so a picture
    // that does not decode costs the caller nothing.
    TDibImage image;
    if (!DecodeImage(reinterpret_cast<const std::uint8_t*>(found->data()), found->size(),
                     std::string(name), image) ||
        image.width <= 0 || image.height <= 0)
        return false;
    (void)bitmap.DeleteObject();
    // The old bitmap is gone by now, so a failure from here on leaves `bitmap` empty.
    if (!bitmap.CreateCompatibleBitmap(nullptr, image.width, image.height))
        return false;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(image.width));
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            // Blue, green, red.
            const std::uint8_t* p = image.PixelFromTop(x, y);
            // WriteRowRgb gets red in bits 16 to 23 and blue in the lowest byte: the bytes 10 20
            // 30 (hexadecimal, blue first) become 0x302010.
            row[static_cast<std::size_t>(x)] = (static_cast<std::uint32_t>(p[2]) << 16) |
                                               (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
        }
        bitmap.WriteRowRgb(y, row.data(), nullptr);
    }
    return true;
}

std::string DibFileBytes(const TWinDIB& dib)
{
    const TWinDIBInfo& info = dib.GetInfo();
    // Both pointers are needed below; a bitmap without them gives an empty string, which callers
    // treat as failure.
    if (!info.header || !info.bits)
        return {};
    const BITMAPINFOHEADER& h = info.header->bmiHeader;
    // Bit-field masks (compression 3) follow a 40-byte header.
    const std::size_t masks = h.biCompression == 3 && h.biSize == 40 ? 12 : 0;
    // For an 8-bit bitmap with 256 colours and a 40-byte header this is 40 + 0 + 1024 = 1064, so
    // its rows start at byte 14 + 1064 = 1078 of the file.
    const std::size_t headerBytes = h.biSize + masks + 4 * static_cast<std::size_t>(info.colours);
    const std::size_t rowBytes = static_cast<std::size_t>(info.stride) * info.height;
    std::string out;
    out.reserve(kFileHeaderSize + headerBytes + rowBytes);
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(kFileHeaderSize + headerBytes + rowBytes));
    // The two reserved 16-bit fields of the file header, written as one zero between the file size
    // and the offset of the rows.
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(kFileHeaderSize + headerBytes));
    // One append takes header, masks and colour table together, which relies on their lying one
    // after another in memory from info.header.
    out.append(reinterpret_cast<const char*>(info.header), headerBytes);
    // Rows go out in the order they are held; the header copied above, with the sign of its
    // height, still describes that order.
    out.append(static_cast<const char*>(info.bits), rowBytes);
    return out;
}

bool WriteDibToFile(CFile& file, const TWinDIB& dib)
{
    const std::string bytes = DibFileBytes(dib);
    if (bytes.empty())
        return false;
    try
    {
        // CFile reports a failed write by throwing, which is turned into a false result here so
        // that callers have one kind of failure to handle.
        file.Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }
    catch (const CFileException&)
    {
        return false;
    }
    return true;
}

namespace
{
/// Whether the rows of `dib` can be turned into red, green and blue rows.
bool HasRgbRows(const TWinDIB& dib)
{
    const TWinDIBInfo& info = dib.GetInfo();
    if (!info.header || !info.bits || info.width < 1 || info.height < 1)
        return false;
    const int bitCount = info.header->bmiHeader.biBitCount;
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
           bitCount == 32;
}

// Three bytes a pixel with no padding, so 5 by 2 pixels need 30 bytes. The factors are widened
// before multiplying, so a large picture does not overflow int. HasRgbRows must have passed, as a
// negative size would turn into a huge one.
std::size_t RgbRowsSize(const TWinDIB& dib)
{
    const TWinDIBInfo& info = dib.GetInfo();
    return static_cast<std::size_t>(info.width) * 3 * static_cast<std::size_t>(info.height);
}

/// Writes the rows of `dib` (HasRgbRows) into `out`, RgbRowsSize bytes.
void ConvertRgbRows(const TWinDIB& dib, std::uint8_t* out)
{
    const TWinDIBInfo& info = dib.GetInfo();
    const int bitCount = info.header->bmiHeader.biBitCount;
    // The sign of biHeight gives the row order, while info.height is used as a plain count of
    // rows.
    const bool topDown = info.header->bmiHeader.biHeight < 0;
    const std::size_t width = static_cast<std::size_t>(info.width);
    const auto* bits = static_cast<const std::uint8_t*>(info.bits);
    for (int y = 0; y < info.height; ++y)
    {
        // Row y from the top.
        const int stored = topDown ? y : info.height - 1 - y;
        const std::uint8_t* src = bits + static_cast<std::size_t>(info.stride) * stored;
        // Source rows advance by the padded stride but output rows by exactly three bytes a pixel,
        // as the encoders expect.
        std::uint8_t* dst = out + width * 3 * static_cast<std::size_t>(y);
        switch (bitCount)
        {
        case 24:
            for (std::size_t x = 0; x < width; ++x, src += 3, dst += 3)
            {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
            break;
        case 32:
            // The fourth byte of each pixel is stepped over, so transparency is not carried into
            // the picture.
            for (std::size_t x = 0; x < width; ++x, src += 4, dst += 3)
            {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
            break;
        case 16:
            for (std::size_t x = 0; x < width; ++x, src += 2, dst += 3)
            {
                // The low byte comes first and bit 15 is ignored. Adding 15 before dividing by 31
                // rounds to the nearest value: a channel of 16 gives 4095 / 31 = 132, and 31 gives
                // 255.
                const unsigned pixel = src[0] | (src[1] << 8);
                // Five bits a channel widened to eight, as the bitmap reader widens them.
                dst[0] = static_cast<std::uint8_t>((((pixel >> 10) & 31) * 255 + 15) / 31);
                dst[1] = static_cast<std::uint8_t>((((pixel >> 5) & 31) * 255 + 15) / 31);
                dst[2] = static_cast<std::uint8_t>(((pixel & 31) * 255 + 15) / 31);
            }
            break;
        default:
        {
            // Indexed: the leftmost pixel in the highest bits; an index past the table is black.
            const unsigned perByte = 8 / static_cast<unsigned>(bitCount);
            const unsigned mask = (1u << bitCount) - 1;
            for (std::size_t x = 0; x < width; ++x, dst += 3)
            {
                // With 4 bits a pixel, pixel 0 is shifted by 4 and pixel 1 by 0. With 1 bit, pixel
                // 10 lies in byte 1 and is shifted by 8 - 1 - 2 = 5.
                const unsigned shift = (perByte - 1 - static_cast<unsigned>(x % perByte)) *
                                       static_cast<unsigned>(bitCount);
                const unsigned index = (src[x / perByte] >> shift) & mask;
                if (index < static_cast<unsigned>(info.colours))
                {
                    const RGBQUAD& c = info.colourTable[index];
                    dst[0] = c.rgbRed;
                    dst[1] = c.rgbGreen;
                    dst[2] = c.rgbBlue;
                }
                else
                    dst[0] = dst[1] = dst[2] = 0;
            }
            break;
        }
        }
    }
}

// The rows come from malloc or aligned_alloc, so they must go back through free; the default
// delete[] would be undefined behaviour.
struct TFreeBlock
{
    void operator()(std::uint8_t* block) const { std::free(block); }
};
using TPictureRows = std::unique_ptr<std::uint8_t[], TFreeBlock>;

/// Uninitialised memory for a picture's rows. A fresh block of tens of megabytes gets its pages
/// one by one as they are first written, which on a virtual machine costs as much as encoding
/// a JPEG of them; asked for transparent huge pages it gets them 2 MB at a time.
TPictureRows AllocatePictureRows(std::size_t size)
{
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    // Below 4 MB an ordinary block is enough. Either way a failed allocation comes back as a null
    // pointer, which callers test before converting.
    if (size < 2 * kHugePage)
        return TPictureRows(static_cast<std::uint8_t*>(std::malloc(size)));
    // Rounded up to whole huge pages, as aligned_alloc wants a size that is a multiple of the
    // alignment: 5 MB becomes 6 MB.
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    auto* block = static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, rounded));
#ifdef MADV_HUGEPAGE
    // The request is only a hint, so its result is ignored; the block works the same with ordinary
    // pages.
    if (block)
        (void)madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return TPictureRows(block);
}

/// Takes an encoder's bytes into a replacement file, gathered into large writes (the JPEG
/// encoder hands them over 64 at a time).
class CEncodedFile
{
public:
    explicit CEncodedFile(CFileReplacement& file) : m_file(file) {}

    // Static so that it fits the encoders' plain callback; `context` must be the CEncodedFile
    // itself. The callback returns nothing, so a failed write is remembered in m_failed and later
    // bytes are dropped until Finish reports it.
    static void Take(void* context, void* data, int size)
    {
        auto& self = *static_cast<CEncodedFile*>(context);
        if (size <= 0 || self.m_failed)
            return;
        self.m_written = true;
        const std::string_view bytes(static_cast<const char*>(data),
                                     static_cast<std::size_t>(size));
        // Flushing before the new bytes are taken keeps them in order: a chunk of kBufferSize or
        // more exceeds the limit together with anything gathered, so the buffer is out before the
        // direct write below.
        if (self.m_buffer.size() + bytes.size() > kBufferSize)
            self.Flush();
        // Large chunks skip the buffer and its copy. m_failed is asked again because the flush
        // just above may have failed.
        if (bytes.size() >= kBufferSize)
            self.m_failed = self.m_failed || !self.m_file.Write(bytes);
        else
            self.m_buffer.append(bytes);
    }
    /// Writes what is gathered; false when anything failed or nothing came.
    [[nodiscard]] bool Finish()
    {
        // The last bytes, usually less than a full buffer, reach the file here; no destructor
        // writes them, so Finish must be called before Commit.
        Flush();
        return m_written && !m_failed;
    }

private:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    void Flush()
    {
        if (!m_buffer.empty() && !m_failed)
            m_failed = !m_file.Write(m_buffer);
        m_buffer.clear();
    }

    // Borrowed, so the replacement file must outlive this object.
    CFileReplacement& m_file;
    std::string m_buffer;
    // Tells an encoder that reported success without handing over any bytes from one that produced
    // a file.
    bool m_written = false;
    bool m_failed = false;
};
} // namespace

bool DibToRgbRows(const TWinDIB& dib, std::string& rgb)
{
    if (!HasRgbRows(dib))
        return false;
    rgb.resize(RgbRowsSize(dib));
    ConvertRgbRows(dib, reinterpret_cast<std::uint8_t*>(rgb.data()));
    return true;
}

namespace
{
/// Encodes red, green and blue rows (top row first, unpadded) as PNG when `extension` is
/// ".png", else JPEG, straight into a new file that replaces the old one only when whole.
bool EncodeRgbFile(const char* path, const std::string& extension, const std::uint8_t* rgb,
                   int width, int height)
{
    CFileReplacement file(path);
    if (!file.IsOpen())
        return false;
    CEncodedFile sink(file);
    const bool encoded =
        extension == ".png"
            ? EncodePngTo(rgb, width, height, &CEncodedFile::Take, &sink)
            : EncodeJpegTo(rgb, width, height, kJpegQuality, &CEncodedFile::Take, &sink);
    // The order matters: the encoder must succeed, then the gathered bytes must reach the file,
    // and only then is it committed. Any false step skips Commit and so keeps an older file.
    return encoded && sink.Finish() && file.Commit();
}

#if defined(__x86_64__) || defined(__i386__)
/// BgraToBgr for the first count / 16 * 16 pixels, sixteen a step with byte shuffles; the
/// number of pixels done.
__attribute__((target("ssse3"))) int BgraToBgrShuffled(const std::uint8_t*& in, std::uint8_t*& out,
                                                       int count)
{
    // Each 16-byte load of four pixels packed into its low 12 bytes, the rest zero.
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    // `in` and `out` are the caller's own pointers and move along, so its loops carry on where
    // this one stops. For 37 pixels this does 32, the word loop 4 and the byte loop 1.
    for (; x + 16 <= count; x += 16, in += 64, out += 48)
    {
        const auto* from = reinterpret_cast<const __m128i*>(in);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(from), pack);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(from + 1), pack);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(from + 2), pack);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(from + 3), pack);
        auto* to = reinterpret_cast<__m128i*>(out);
        // Four groups of 12 bytes fill three 16-byte stores: all of a with 4 bytes of b, the other
        // 8 of b with 8 of c, the last 4 of c with all of d. That is exactly 48 bytes, so nothing
        // is written past the sixteenth pixel.
        _mm_storeu_si128(to, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(to + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(to + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    return x;
}
#endif

/// Blue, green, red of `count` 4-byte pixels into 3-byte ones: sixteen pixels a step with
/// byte shuffles where the processor has them, then four a step as words.
void BgraToBgr(const std::uint8_t* in, std::uint8_t* out, int count)
{
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    // Asked once and kept. The shuffling function is compiled for SSSE3 whatever the rest of the
    // program targets, so calling it on a processor without it would stop on an illegal
    // instruction.
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles)
        x = BgraToBgrShuffled(in, out, count);
#endif
    for (; x + 4 <= count; x += 4, in += 16, out += 12)
    {
        std::uint32_t p[4];
        std::memcpy(p, in, sizeof(p));
        // Blue sits in the lowest byte of each word. The first result holds pixel 0 and the blue
        // of pixel 1, the second the rest of pixel 1 with blue and green of pixel 2, the third the
        // red of pixel 2 and pixel 3. Masks and shifts drop the fourth bytes.
        const std::uint32_t w[3] = {(p[0] & 0xFFFFFFu) | (p[1] << 24),
                                    ((p[1] >> 8) & 0xFFFFu) | (p[2] << 16),
                                    ((p[2] >> 16) & 0xFFu) | (p[3] << 8)};
        std::memcpy(out, w, sizeof(w));
    }
    // Takes the pixels left over, at most three, a byte at a time so that nothing past the row is
    // read or written.
    for (; x < count; ++x, in += 4, out += 3)
    {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}
} // namespace

bool SaveDibImageFile(const char* path, const TWinDIB& dib)
{
    if (!path || !*path)
        return false;
    const std::string extension = LowerExtension(path);
    // A bitmap file keeps the depth and colour table of `dib`; the other formats go through 24-bit
    // rows.
    if (extension == ".bmp")
    {
        const std::string bytes = DibFileBytes(dib);
        std::string cause;
        return !bytes.empty() && WriteFileReplacing(path, bytes, cause);
    }
    if (!HasRgbRows(dib))
        return false;
    const TPictureRows rgb = AllocatePictureRows(RgbRowsSize(dib));
    if (!rgb)
        return false;
    ConvertRgbRows(dib, rgb.get());
    const TWinDIBInfo& info = dib.GetInfo();
    return EncodeRgbFile(path, extension, rgb.get(), info.width, info.height);
}

bool SaveBitmapImageFile(const char* path, const CBitmap& bitmap)
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (!path || !*path || width <= 0 || height <= 0)
        return false;
    // Other depths take the way through a 24-bit copy; the code below reads four bytes a pixel
    // straight from the rows and would misread them.
    if (bitmap.GetBitCount() != 32)
    {
        TDIBMem dib;
        return CopyBitmapToDib(bitmap, dib) && SaveDibImageFile(path, dib);
    }
    const std::string extension = LowerExtension(path);
    if (extension != ".bmp")
    {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
        const TPictureRows rgb = AllocatePictureRows(rowBytes * static_cast<std::size_t>(height));
        if (!rgb)
            return false;
        for (int y = 0; y < height; ++y)
        {
            const BYTE* in = bitmap.GetRow(y);
            std::uint8_t* out = rgb.get() + rowBytes * static_cast<std::size_t>(y);
            for (int x = 0; x < width; ++x, in += 4, out += 3)
            {
                // The bitmap's pixels start with blue and the encoders want red first, so the
                // outer two bytes change places.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        return EncodeRgbFile(path, extension, rgb.get(), width, height);
    }
    // The headers of a 24-bit copy, then its rows, bottom row first, converted a band at a
    // time into one buffer that goes to the file whole.
    BITMAPINFOHEADER header{};
    TWinDIBInfo info;
    // Only the header and the row stride are wanted from this; the pixels pass through `rows`
    // further down.
    if (!info.InitHeader(reinterpret_cast<BITMAPINFO*>(&header), width, height, 24, 0, &header))
        return false;
    const std::size_t stride = static_cast<std::size_t>(info.stride);
    const std::size_t rowsBytes = stride * static_cast<std::size_t>(height);
    const std::size_t headerBytes = kFileHeaderSize + sizeof(header);
    std::string bytes;
    bytes.reserve(headerBytes);
    bytes += "BM";
    // All sizes are known before any row is converted, so the header can go out first. For 5 by 2
    // pixels the stride is 16, the rows take 32 bytes and the file 54 + 32 = 86.
    Put32(bytes, static_cast<std::uint32_t>(headerBytes + rowsBytes));
    Put32(bytes, 0);
    Put32(bytes, static_cast<std::uint32_t>(headerBytes));
    bytes.append(reinterpret_cast<const char*>(&header), sizeof(header));
    CFileReplacement file(path);
    if (!file.IsOpen() || !file.Write(bytes))
        return false;
    // As many rows as fit in 1 MB, but at least one and no more than the picture has. A width of
    // 1000 gives a stride of 3000 and 349 rows a band.
    const int band = static_cast<int>(std::clamp<std::size_t>((std::size_t{1} << 20) / stride, 1,
                                                              static_cast<std::size_t>(height)));
    // Zeroed once because BgraToBgr writes just three bytes a pixel; the padding at the end of
    // each row is not written again and stays 0 in every band.
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(band), 0);
    for (int first = 0; first < height; first += band)
    {
        // The last band may be shorter, and only its own rows are written, not what the previous
        // band left behind them.
        const int count = std::min(band, height - first);
        for (int i = 0; i < count; ++i)
            BgraToBgr(bitmap.GetRow(height - 1 - (first + i)),
                      rows.data() + stride * static_cast<std::size_t>(i), width);
        if (!file.Write(std::string_view(reinterpret_cast<const char*>(rows.data()),
                                         stride * static_cast<std::size_t>(count))))
            return false;
    }
    return file.Commit();
}

bool CopyBitmapToDib(const CBitmap& bitmap, TDIBMem& dib)
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (width <= 0 || height <= 0 || !dib.Create(width, height, 24, 0))
        return false;
    const TWinDIBInfo& info = dib.GetInfo();
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y)
    {
        // GetRow and ReadRowRgb count from the top while the new bitmap keeps its bottom row
        // first, so row 0 goes to the last stored row.
        auto* out = static_cast<std::uint8_t*>(info.bits) +
                    static_cast<std::size_t>(info.stride) * static_cast<std::size_t>(height - 1 - y);
        if (bitmap.GetBitCount() == 32)
        {
            // Blue, green, red, alpha: the first three as they lie.
            const BYTE* in = bitmap.GetRow(y);
            for (int x = 0; x < width; ++x, in += 4)
            {
                out[3 * x] = in[0];
                out[3 * x + 1] = in[1];
                out[3 * x + 2] = in[2];
            }
            continue;
        }
        // Other depths are read as 0xRRGGBB values, whose lowest byte is blue and therefore goes
        // first.
        bitmap.ReadRowRgb(y, row.data());
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t rgb = row[static_cast<std::size_t>(x)];
            out[3 * x] = static_cast<std::uint8_t>(rgb & 0xFF);
            out[3 * x + 1] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
            out[3 * x + 2] = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
        }
    }
    return true;
}
