// In-memory bitmaps and their files: TDIBMem's blocks, bitmaps of our own saved as BMP, PNG and
// JPEG and decoded again by a peer decoder (Python's imaging library), our own damaged and
// top-down files read back, and failed writes that keep the file that was there.
#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"
#include "foundation/TDIBSection.h"

#include "tests/platform/TempFolder.h"

#include "platform/CFile.h"
#include "platform/CFileReplacement.h"
#include "platform/CMemFile.h"
#include "platform/paint/CBitmap.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/// A bitmap of our own: every pixel a different colour or index, the colour table a ramp.
void Fill(TDIBMem& dib, int width, int height, int bitCount, int colours = 0)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(dib.Create(width, height, bitCount, colours));
    const TWinDIBInfo& info = dib.GetInfo();
    // Runs over the entries the bitmap really has, so a colour count of 0 still fills the default
    // table, and a 24-bit bitmap skips the loop. The bytes are blue, green, red and zero; the
    // products wrap at 256, so entry 37 has blue 259 - 256 = 3.
    for (int i = 0; i < info.colours; ++i)
    {
        const std::uint8_t quad[4] = {static_cast<std::uint8_t>(i * 7),
                                      static_cast<std::uint8_t>(255 - i),
                                      static_cast<std::uint8_t>(i * 13 + 5), 0};
        info.SetColors(i, 1, quad);
    }
    auto* bits = static_cast<std::uint8_t*>(info.bits);
    // Walks the bytes of each stored row, padding included, not its pixels. That lets one loop
    // serve every bit depth.
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.stride; ++x)
        {
            // Indices stay inside the table; padding stays zero.
            std::uint8_t value = static_cast<std::uint8_t>(x * 37 + y * 101 + 11);
            // An 8-bit pixel is an index and must name an existing entry. With 12 colours, byte 1
            // of row 0 is 48, which becomes 48 % 12 = 0.
            if (bitCount == 8 && info.colours > 0)
                value = static_cast<std::uint8_t>(value % info.colours);
            // A byte is padding when its first bit lies past the last pixel. In a row of nine
            // 1-bit pixels, byte 1 starts at bit 8 and is kept, while bytes 2 and 3 start at 16
            // and 24 and become zero.
            if (x * 8 >= info.width * bitCount)
                value = 0;
            bits[static_cast<std::size_t>(y) * info.stride + x] = value;
        }
}

// Returns an empty string when the file cannot be opened, so a missing file and an empty one look
// alike to the caller.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

/// What the peer decoder makes of a picture file: its format name, size and RGB rows, top
/// first. Format "" when it cannot read it.
struct TPeerPicture
{
    std::string format;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

/// The system's interpreter first: a python3 earlier on the path may lack the imaging library.
const std::string& PeerPython()
{
    // A static local, so the candidates are tried once per test run and later calls reuse the
    // answer. A candidate counts only if it can import the library, which the shell reports as
    // exit status 0. The string stays empty if none can.
    static const std::string python = []
    {
        for (const char* candidate : {"/usr/bin/python3", "python3"})
            if (std::system((std::string(candidate) + " -c 'import PIL' 2>/dev/null").c_str()) == 0)
                return std::string(candidate);
        return std::string();
    }();
    return python;
}

/// The peer decoder's reading of each file, in one run of the interpreter (its start is most of
/// the time).
std::vector<TPeerPicture> PeerDecode(const std::vector<std::string>& paths)
{
    // Sized in advance with one entry per path, in the same order. Every early return below hands
    // back this full size, so callers may index it by path number even when nothing was decoded.
    std::vector<TPeerPicture> pictures(paths.size());
    if (PeerPython().empty())
    {
        // Records a failure without ending the test. The caller goes on with pictures whose format
        // is empty, and its own comparisons then fail too.
        ADD_FAILURE() << "no python3 with the imaging library (python3-pil, tools/install-deps)";
        return pictures;
    }
    // The script prints one line per path with four fields: format, width, height and the RGB
    // bytes in hex. A dash replaces an empty field, because the reader splits at blanks and would
    // otherwise lose step. A file that cannot be decoded gives "- 0 0 -", and the script continues
    // with the next one.
    std::string command =
        PeerPython() +
        " -c \"import sys\nfrom PIL import Image\nfor path in sys.argv[1:]:\n"
        "  try:\n    im = Image.open(path)\n"
        "    print(im.format, im.width, im.height, im.convert('RGB').tobytes().hex() or '-')\n"
        "  except Exception:\n    print('- 0 0 -')\n\"";
    // The single quotes keep a path with blanks together as one argument of the shell command.
    for (const std::string& path : paths)
        command += " '" + path + "'";
    // The deleter is pclose, which a stream from popen needs instead of fclose; it runs on every
    // way out of the function.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return pictures;
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, at the end of the output or on an error. The pieces are joined
    // first because a line of hex can be far longer than the buffer.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    std::istringstream lines(out);
    for (TPeerPicture& picture : pictures)
    {
        std::string hex;
        // If the interpreter stopped early, the remaining pictures have no line and keep their
        // defaults.
        if (!(lines >> picture.format >> picture.width >> picture.height >> hex))
            break;
        if (picture.format == "-")
            picture.format.clear();
        // Two hex digits make one byte, so "ff" becomes 255. The dash for no pixels is skipped
        // before it could reach stoi, which would throw on it.
        for (std::size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
            picture.rgb.push_back(
                static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return pictures;
}

// Compares size, depth, colour table and stored rows, padding included. Headers, colour counts and
// strides are checked with ASSERT because the code after them reads through those pointers or uses
// those numbers as lengths.
void ExpectSameBitmap(const TWinDIB& a, const TWinDIB& b)
{
    const TWinDIBInfo& x = a.GetInfo();
    const TWinDIBInfo& y = b.GetInfo();
    ASSERT_TRUE(x.header && y.header);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.header->bmiHeader.biBitCount, y.header->bmiHeader.biBitCount);
    ASSERT_EQ(x.colours, y.colours);
    ASSERT_EQ(x.stride, y.stride);
    EXPECT_EQ(std::memcmp(x.colourTable, y.colourTable, 4 * static_cast<std::size_t>(x.colours)),
              0);
    EXPECT_EQ(std::memcmp(x.bits, y.bits, static_cast<std::size_t>(x.stride) * x.height), 0);
}

bool ReadBytes(const std::string& bytes, TWinDIB& dib)
{
    // CMemFile is given a pointer to writable bytes, so the constant input is copied first. The
    // copy lives until the read has finished.
    std::string copy = bytes;
    CMemFile file(reinterpret_cast<std::uint8_t*>(copy.data()),
                  static_cast<unsigned int>(copy.size()));
    return ReadDibFromFile(file, dib);
}

// Writes the value in little-endian order, as BMP fields are stored: 300 becomes 2C 01 00 00. All
// four bytes must already exist in the string, since indexing does not extend it.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}
} // namespace

TEST(TDIBMem, CreatesTheBlocksTheHeaderDescribes)
{
    // Rows are rounded up to a multiple of 4 bytes: five 24-bit pixels take 15 bytes and get 16,
    // nine 1-bit pixels take 2 and get 4. A colour count of 0 means the full table at 1, 4 or 8
    // bits (2, 16 or 256 entries) and no table at 16 bits or more.
    const struct
    {
        int width, height, bits, colours;
        bool made;
        int stride, tableEntries;
    } cases[] = {
        {5, 3, 24, 0, true, 16, 0},
        {7, 4, 8, 0, true, 8, 256},
        {7, 4, 8, 16, true, 8, 16},
        {9, 2, 1, 0, true, 4, 2},
        {3, 1, 4, 0, true, 4, 16},
        {2, 2, 32, 0, true, 8, 0},
        {3, 2, 16, 0, true, 8, 0},
        {4, 4, 2, 0, false, 0, 0},
        {4, 4, 12, 0, false, 0, 0},
        {0, 4, 24, 0, false, 0, 0},
        {4, 0, 24, 0, false, 0, 0},
        {4, 4, 8, 257, false, 0, 0},
        {4, 4, 4, 17, false, 0, 0},
        {4, 4, 8, -1, false, 0, 0},
        {1 << 20, 1 << 20, 24, 0, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << "x" << c.bits << " " << c.colours);
        TDIBMem dib;
        ASSERT_TRUE(dib.Create(2, 2, 24, 0)) << "an old bitmap to be replaced";
        EXPECT_EQ(dib.Create(c.width, c.height, c.bits, c.colours), c.made);
        const TWinDIBInfo& info = dib.GetInfo();
        // A refused Create must also drop the old 2x2 bitmap, so a caller cannot mistake the
        // earlier pixels for the new ones.
        if (!c.made)
        {
            EXPECT_EQ(info.header, nullptr);
            EXPECT_EQ(info.bits, nullptr);
            continue;
        }
        EXPECT_EQ(info.stride, c.stride);
        EXPECT_EQ(info.colours, c.tableEntries);
        EXPECT_EQ(info.header->bmiHeader.biSize, 40u);
        // The image size counts the padding: the 5x3 bitmap at 24 bits gives 16 * 3 = 48, not 45.
        EXPECT_EQ(info.header->bmiHeader.biSizeImage, static_cast<DWORD>(c.stride * c.height));
        // Zeroed rows in a block of their own.
        const auto* bits = static_cast<const std::uint8_t*>(info.bits);
        EXPECT_EQ(std::count(bits, bits + c.stride * c.height, 0), c.stride * c.height);
        EXPECT_TRUE(dib.Destroy());
        EXPECT_EQ(dib.GetInfo().bits, nullptr);
    }
}

TEST(TDIBMem, SetColorsAndSetBitsStayInsideTheBitmap)
{
    TDIBMem dib;
    // The table has entries 0 to 3, and each row of three pixels takes 4 bytes. SetBits is told no
    // length, so the source must hold all rows with padding, here 4 * 2 = 8 bytes.
    ASSERT_TRUE(dib.Create(3, 2, 8, 4));
    const std::uint8_t entries[6 * 4] = {1,  2,  3,  0, 4,  5,  6,  0, 7,  8,  9,  0,
                                         10, 11, 12, 0, 13, 14, 15, 0, 16, 17, 18, 0};
    // Six entries from index 2 on: only two fit.
    dib.GetInfo().SetColors(2, 6, entries);
    // The first source entry lands at index 2 and the second at index 3, whose red is the third
    // byte, 6. Entry 1 lies before the start and stays zero.
    EXPECT_EQ(dib.GetInfo().colourTable[2].rgbBlue, 1);
    EXPECT_EQ(dib.GetInfo().colourTable[3].rgbRed, 6);
    EXPECT_EQ(dib.GetInfo().colourTable[1].rgbBlue, 0);
    dib.GetInfo().SetColors(4, 1, entries); // past the table: nothing
    dib.GetInfo().SetColors(-1, 1, entries);
    const std::uint8_t rows[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    dib.SetBits(rows);
    EXPECT_EQ(std::memcmp(dib.GetInfo().bits, rows, 8), 0);
    TDIBMem empty;
    empty.SetBits(rows); // no pixels: nothing
    empty.GetInfo().SetColors(0, 1, entries);
}

TEST(DibFiles, SavedPicturesDecodeTheSameInThePeerDecoder)
{
    TempFolder folder("dibfiles");
    const struct
    {
        const char* name;
        int width, height, bits, colours;
    } bitmaps[] = {
        {"24-bit odd width", 5, 3, 24, 0},
        {"8-bit with palette", 7, 4, 8, 0},
        {"8-bit short palette", 3, 3, 8, 12},
        {"4-bit", 5, 2, 4, 0},
        {"1-bit", 9, 2, 1, 0},
        {"32-bit", 3, 2, 32, 0},
    };
    const struct
    {
        const char* extension;
        const char* format;
    } files[] = {{".bmp", "BMP"}, {".png", "PNG"}, {".PNG", "PNG"}, {".Bmp", "BMP"}};
    // The two lists grow together, one entry per saved file, with the bitmap as the outer loop and
    // the extension as the inner one. The index arithmetic after decoding relies on this order.
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    for (const auto& b : bitmaps)
    {
        TDIBMem dib;
        Fill(dib, b.width, b.height, b.bits, b.colours);
        std::string rgb;
        // The expected colours come from the bitmap in memory, not from a saved file. BMP and PNG
        // lose nothing, so both must decode to exactly these bytes.
        ASSERT_TRUE(DibToRgbRows(dib, rgb));
        for (const auto& f : files)
        {
            SCOPED_TRACE(std::string(b.name) + f.extension);
            // The count of paths so far makes each name unique: 0.bmp, 1.png, 2.PNG and so on.
            // Names differing only in case would collide on a file system that ignores case.
            paths.push_back(folder / (std::to_string(paths.size()) + f.extension));
            ASSERT_TRUE(SaveDibImageFile(paths.back().c_str(), dib));
            expected.push_back(rgb);
            // LoadDibFile reads BMP files, so only those make the round trip through our own
            // reader; there the palette and depth must survive as well, not just the colours.
            if (std::string(f.format) == "BMP")
            {
                TDIBMem back;
                ASSERT_TRUE(LoadDibFile(paths.back().c_str(), back));
                ExpectSameBitmap(dib, back);
            }
        }
    }
    // All 24 files are decoded in one call, after the last one has been written.
    const std::vector<TPeerPicture> peers = PeerDecode(paths);
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        // Recovers the pair from the running number. With four extensions, file 5 is bitmap 5 / 4
        // = 1, the 8-bit one with a palette, and extension 5 % 4 = 1, ".png".
        const auto& b = bitmaps[i / std::size(files)];
        const auto& f = files[i % std::size(files)];
        SCOPED_TRACE(std::string(b.name) + f.extension);
        EXPECT_EQ(peers[i].format, f.format);
        EXPECT_EQ(peers[i].width, b.width);
        EXPECT_EQ(peers[i].height, b.height);
        EXPECT_EQ(peers[i].rgb, std::vector<std::uint8_t>(expected[i].begin(), expected[i].end()));
    }
}

TEST(DibFiles, JpegAndNamesWithoutAPictureExtensionKeepTheColoursClose)
{
    TempFolder folder("dibfiles");
    // A smooth picture (JPEG's blocks blur sharp neighbours far more).
    TDIBMem dib;
    // Neither 33 nor 17 is a multiple of 8, so the JPEG encoder also has to fill partial blocks at
    // the right and lower edges.
    ASSERT_TRUE(dib.Create(33, 17, 24, 0));
    const TWinDIBInfo& info = dib.GetInfo();
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x)
        {
            // A row has 33 * 3 = 99 colour bytes and a stride of 100, so rows are stepped by
            // stride and pixels by 3. The largest values are 32 * 7 = 224 and 16 * 14 = 224, and
            // red falls to 104; nothing wraps, which keeps the ramps smooth.
            auto* p = static_cast<std::uint8_t*>(info.bits) + y * info.stride + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 14);
            p[2] = static_cast<std::uint8_t>(200 - x * 3);
        }
    std::string rgb;
    ASSERT_TRUE(DibToRgbRows(dib, rgb));
    // A name that ends in neither .bmp nor .png is saved as JPEG, even one ending in .tif. In the
    // last name the dot belongs to the folder and must not be taken for the start of an extension.
    const std::vector<std::string> names = {
        "a.jpg", "b.jpeg", "c.JPG", "noextension", "d.tif", "x", "dotted.folder/none"};
    // Saving does not create missing folders, so this one has to exist first.
    std::filesystem::create_directory(folder.Path() / "dotted.folder");
    std::vector<std::string> paths;
    for (const std::string& name : names)
    {
        paths.push_back(folder / name);
        ASSERT_TRUE(SaveDibImageFile(paths.back().c_str(), dib)) << name;
    }
    const std::vector<TPeerPicture> peers = PeerDecode(paths);
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        const TPeerPicture& peer = peers[i];
        ASSERT_EQ(peer.format, "JPEG");
        ASSERT_EQ(peer.rgb.size(), rgb.size());
        // JPEG is lossy, so the test takes the mean difference per colour byte and allows less
        // than 4 of 255. The cast matters where char is signed: a stored 200 would otherwise count
        // as -56.
        double error = 0;
        for (std::size_t k = 0; k < rgb.size(); ++k)
            error += std::abs(peer.rgb[k] - static_cast<std::uint8_t>(rgb[k]));
        EXPECT_LT(error / static_cast<double>(rgb.size()), 4.0);
    }
}

TEST(DibFiles, WrittenBitmapFilesHoldTheHeaderTableAndRows)
{
    TDIBMem dib;
    Fill(dib, 7, 4, 8, 12);
    CMemFile file;
    ASSERT_TRUE(WriteDibToFile(file, dib));
    // The same bitmap written to a file object and turned into a string must give identical bytes.
    const std::string bytes = DibFileBytes(dib);
    ASSERT_EQ(file.GetLength(), bytes.size());
    EXPECT_EQ(std::memcmp(file.GetBufferPtr(), bytes.data(), bytes.size()), 0);
    // File header: "BM", the size, two zero words, the offset of the rows after 40 bytes of
    // header and 12 entries of table.
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(bytes.size(), 14u + 40u + 48u + 8u * 4u);
    // The offset is 102, which fits in the lowest of its four bytes. The cast keeps a larger value
    // from turning negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 14 + 40 + 48);
    EXPECT_EQ(bytes.substr(6, 4), std::string(4, '\0'));
    // A 24-bit bitmap has no table.
    TDIBMem plain;
    Fill(plain, 5, 3, 24);
    EXPECT_EQ(DibFileBytes(plain).size(), 14u + 40u + 16u * 3u);

    // A bitmap that was never created must leave the file at length 0, without even a header.
    TDIBMem never;
    CMemFile untouched;
    EXPECT_FALSE(WriteDibToFile(untouched, never));
    EXPECT_EQ(untouched.GetLength(), 0u);
}

TEST(DibFiles, DamagedFilesAreRefusedWithNothingMade)
{
    TDIBMem good;
    Fill(good, 7, 4, 8, 12);
    const std::string whole = DibFileBytes(good);
    // Returns a copy of the good file with one 32-bit field replaced. The rest stays valid, so a
    // refusal can be traced to that field.
    auto with = [&whole](std::size_t at, std::uint32_t value)
    {
        std::string bytes = whole;
        Put32(bytes, at, value);
        return bytes;
    };
    // The info header follows the 14-byte file header. Within it the width is at 4, the bit count
    // at 14, the compression at 16 and the number of colours at 32.
    const std::size_t info = 14;
    // The good file has 14 + 40 + 48 + 32 = 134 bytes. A header size of 124 would therefore end at
    // 138, past the end, although 124 is a size that real BMP files use.
    const struct
    {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no signature", "XY" + whole.substr(2)},
        {"file header only", whole.substr(0, 14)},
        {"info header cut", whole.substr(0, 30)},
        {"colour table cut", whole.substr(0, 14 + 40 + 20)},
        {"last row cut", whole.substr(0, whole.size() - 1)},
        {"colours above 2^8", with(info + 32, 300)},
        {"huge colour count", with(info + 32, 0xFFFFFFF0u)},
        {"rows offset past the end", with(10, static_cast<std::uint32_t>(whole.size()))},
        {"rows offset far past the end", with(10, 0xFFFFFF00u)},
        {"rows offset inside the file header", with(10, 4)},
        {"run-length compressed", with(info + 16, 1)},
        {"bit fields", with(info + 16, 3)},
        {"unknown header size", with(info, 20)},
        {"header size past the end", with(info, 124)},
        {"huge width", with(info + 4, 0x7FFFFFFF)},
        {"zero width", with(info + 4, 0)},
        {"two bits a pixel",
         [&]
         {
             std::string b = whole;
             // Changes one byte, since the bit count is a 16-bit field whose high byte is already
             // 0. A 32-bit write would reach into the compression field.
             b[info + 14] = 2;
             return b;
         }()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        TDIBMem dib;
        // Gives the reader an old bitmap to discard, so the null pointers below prove that a
        // failed read clears it and does not just leave an empty one empty.
        ASSERT_TRUE(dib.Create(2, 2, 24, 0));
        EXPECT_FALSE(ReadBytes(c.bytes, dib));
        EXPECT_EQ(dib.GetInfo().header, nullptr);
        EXPECT_EQ(dib.GetInfo().bits, nullptr);
    }
    TDIBMem dib;
    EXPECT_FALSE(LoadDibFile("/nonexistent/folder/palettes.dib", dib));
    EXPECT_FALSE(LoadDibFile(nullptr, dib));
}

TEST(DibFiles, TopDownAndCoreHeaderFilesReadTheRightWayUp)
{
    TDIBMem dib;
    Fill(dib, 5, 3, 24);
    const std::string bottomUp = DibFileBytes(dib);
    // The same picture stored top row first, with a negative height.
    std::string topDown = bottomUp.substr(0, 54);
    // The height is at offset 8 of the info header. As a 32-bit value, -3 is FF FF FF FD, and the
    // sign marks the rows as stored from the top.
    Put32(topDown, 14 + 8, static_cast<std::uint32_t>(-3));
    // The rows start at 14 + 40 = 54 and take 16 bytes each. In the bottom-up file row 2 is the
    // top one, so it is appended first.
    for (int row = 2; row >= 0; --row)
        topDown += bottomUp.substr(54 + 16 * row, 16);
    TDIBMem back;
    ASSERT_TRUE(ReadBytes(topDown, back));
    ExpectSameBitmap(dib, back);
    // The reader turns the rows over and makes the height positive, so later code meets just one
    // row order.
    EXPECT_GT(back.GetInfo().header->bmiHeader.biHeight, 0);

    // A core header with two 3-byte entries; each becomes a 4-byte entry ending in 0.
    std::string core = "BM";
    core += std::string(12, '\0');
    // The rows begin after the file header (14), the core header (12) and two entries of 3 bytes
    // (6), at offset 32.
    Put32(core, 10, 14 + 12 + 6);
    // Little-endian fields: header size 12, width 9, height 2, one plane, one bit per pixel. The
    // explicit length is needed because the text contains zero bytes, at which a plain literal
    // would end.
    core += std::string("\x0c\0\0\0\x09\0\x02\0\x01\0\x01\0", 12);
    core += std::string("\x10\x20\x30\xA0\xB0\xC0", 6);
    // Two rows of nine 1-bit pixels, each padded from 2 bytes to 4.
    core += std::string("\xA0\x80\0\0\x00\x80\0\0", 8);
    // The file size at offset 2 can be filled in only now that everything is appended: 14 + 12 + 6
    // + 8 = 40.
    Put32(core, 2, static_cast<std::uint32_t>(core.size()));
    TDIBMem mono;
    ASSERT_TRUE(ReadBytes(core, mono));
    const TWinDIBInfo& m = mono.GetInfo();
    ASSERT_EQ(m.colours, 2);
    EXPECT_EQ(m.width, 9);
    EXPECT_EQ(m.height, 2);
    const std::uint8_t table[8] = {0x10, 0x20, 0x30, 0, 0xA0, 0xB0, 0xC0, 0};
    EXPECT_EQ(std::memcmp(m.colourTable, table, 8), 0);
    EXPECT_EQ(static_cast<const std::uint8_t*>(m.bits)[0], 0xA0);
    // Byte 5 is the second byte of the second stored row, since the stride is 4. Its top bit is
    // the ninth pixel.
    EXPECT_EQ(static_cast<const std::uint8_t*>(m.bits)[5], 0x80);

    // The readers fill a DIB section as they fill an in-memory bitmap.
    TDIBSection section;
    ASSERT_TRUE(ReadBytes(bottomUp, section));
    ExpectSameBitmap(dib, section);
}

TEST(DibFiles, FailedSavesKeepTheOlderFile)
{
    TempFolder folder("dibfiles");
    TDIBMem dib;
    Fill(dib, 5, 3, 24);
    for (const char* name : {"old.bmp", "old.png", "old.jpg"})
    {
        SCOPED_TRACE(name);
        const std::string path = folder / name;
        WriteAll(path, "an older picture");
        for (const auto step : {CFileReplacement::Step::Write, CFileReplacement::Step::Sync,
                                CFileReplacement::Step::Rename})
        {
            // Makes the named step of the replacement fail as if the disk were full. The object
            // must have a name: a temporary would be gone before the save begins.
            const CReplacementFailurePoint full(step, ENOSPC);
            EXPECT_FALSE(SaveDibImageFile(path.c_str(), dib));
        }
        EXPECT_EQ(ReadAll(path), "an older picture");
        // A bitmap that cannot be encoded (never created) writes nothing either.
        TDIBMem never;
        // Here no failure is set up; the save is refused because there is nothing to encode, and
        // the older file must survive that as well.
        EXPECT_FALSE(SaveDibImageFile(path.c_str(), never));
        EXPECT_EQ(ReadAll(path), "an older picture");
        // No temporary file is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  std::ptrdiff_t(name == std::string("old.bmp")   ? 1
                                 : name == std::string("old.png") ? 2
                                                                  : 3));
    }
    // Neither a folder that does not exist nor an empty name may report success.
    const std::string missingFolder = folder / "no/such/folder/picture.png";
    EXPECT_FALSE(SaveDibImageFile(missingFolder.c_str(), dib));
    EXPECT_FALSE(SaveDibImageFile("", dib));
}

TEST(DibFiles, BitmapsSaveTheBytesOfTheirDibCopy)
{
    TempFolder folder("dibfiles");
    struct TCase
    {
        int width;
        int height;
        int bitCount;
        bool topDown;
    };
    // Widths with every remainder of four pixels (the row padding and the converter's tail),
    // whole and broken steps of sixteen pixels, rows enough for several bands of the writer,
    // bottom-up bitmaps and a 24-bit one.
    const TCase cases[] = {{1, 1, 32, true},      {2, 3, 32, true},  {3, 2, 32, false},
                           {5, 4, 32, true},      {7, 5, 32, false}, {640, 520, 32, true},
                           {653, 517, 32, false}, {35, 9, 32, true}, {6, 3, 24, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.bitCount
                                        << (c.topDown ? " top-down" : " bottom-up"));
        CBitmap bitmap;
        // The zeroed header leaves the fields not set below at 0. A negative height asks for a
        // top-down bitmap, so both row orders go through the same code.
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = c.width;
        header.bmiHeader.biHeight = c.topDown ? -c.height : c.height;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = static_cast<WORD>(c.bitCount);
        header.bmiHeader.biCompression = BI_RGB;
        ASSERT_TRUE(bitmap.CreateDIBSection(&header, nullptr));
        // Every byte different, the fourth of a 32-bit pixel too: it must not reach the file.
        for (int y = 0; y < c.height; ++y)
        {
            // The rows are filled up to their last pixel byte, without the padding: three 32-bit
            // pixels give 3 * 32 / 8 = 12 bytes.
            BYTE* row = bitmap.GetRow(y);
            for (int i = 0; i < c.width * c.bitCount / 8; ++i)
                row[i] = static_cast<BYTE>(i * 29 + y * 83 + 7);
        }
        TDIBMem copy;
        // The copy is the reference. It is saved through SaveDibImageFile, the bitmap itself
        // through SaveBitmapImageFile, and both files must match byte for byte, even as JPEG.
        ASSERT_TRUE(CopyBitmapToDib(bitmap, copy));
        for (const char* extension : {".bmp", ".PNG", ".jpg"})
        {
            SCOPED_TRACE(extension);
            const std::string expected = folder / (std::string("copy") + extension);
            const std::string saved = folder / (std::string("direct") + extension);
            ASSERT_TRUE(SaveDibImageFile(expected.c_str(), copy));
            ASSERT_TRUE(SaveBitmapImageFile(saved.c_str(), bitmap));
            const std::string bytes = ReadAll(saved);
            ASSERT_EQ(bytes.size(), ReadAll(expected).size());
            // Compares inside EXPECT_TRUE, so a mismatch does not print whole pictures; the
            // 640x520 bitmap alone holds almost a million colour bytes.
            EXPECT_TRUE(bytes == ReadAll(expected));
        }
    }
}

TEST(DibFiles, ABitmapThatCannotBeSavedKeepsTheOlderFile)
{
    TempFolder folder("dibfiles");
    CBitmap bitmap;
    // A valid bitmap, so the failures in the loop come from the step that is made to fail and not
    // from the picture.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 700, 600));
    for (const char* name : {"old.bmp", "old.png"})
    {
        SCOPED_TRACE(name);
        const std::string path = folder / name;
        WriteAll(path, "an older picture");
        // Here creating the replacement file fails too, so the steps cover the whole save from the
        // first to the last.
        for (const auto step : {CFileReplacement::Step::Create, CFileReplacement::Step::Write,
                                CFileReplacement::Step::Sync, CFileReplacement::Step::Rename})
        {
            const CReplacementFailurePoint full(step, ENOSPC);
            EXPECT_FALSE(SaveBitmapImageFile(path.c_str(), bitmap));
        }
        EXPECT_EQ(ReadAll(path), "an older picture");
        CBitmap never;
        EXPECT_FALSE(SaveBitmapImageFile(path.c_str(), never));
        EXPECT_EQ(ReadAll(path), "an older picture");
    }
    // Nothing but the two older files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              2);
    // A good bitmap is still refused when the folder is missing or the name is empty.
    EXPECT_FALSE(SaveBitmapImageFile((folder / "no/such/folder/p.bmp").c_str(), bitmap));
    EXPECT_FALSE(SaveBitmapImageFile("", bitmap));
}

TEST(DibFiles, CompiledInBitmapsLoadAsPackedBitmaps)
{
    TDIBMem dib;
    ASSERT_TRUE(LoadDibResource("quenvale/bitmaps/103.bmp", dib));
    EXPECT_EQ(dib.GetInfo().width, 256);
    EXPECT_GE(dib.GetInfo().height, 1);
    EXPECT_FALSE(LoadDibResource("quenvale/bitmaps/none.bmp", dib));
    // The failed load has cleared the bitmap loaded before it. LoadPictureResource and
    // LoadBitmapResource behave differently: on failure they keep what the caller had.
    EXPECT_EQ(dib.GetInfo().bits, nullptr);
    // Not a bitmap: the string table.
    EXPECT_FALSE(LoadDibResource("quenvale/strings.txt", dib));
}

TEST(DibFiles, CompiledInPicturesDecodeTopRowFirst)
{
    // The section bar's start picture: a green triangle pointing right on magenta, its tip
    // at the middle row's right.
    CBitmap picture;
    ASSERT_TRUE(LoadPictureResource("quenvale/png/370.png", picture));
    EXPECT_EQ(picture.GetWidth(), 16);
    EXPECT_EQ(picture.GetHeight(), 16);
    EXPECT_EQ(picture.GetPixelColor(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(picture.GetPixelColor(4, 2), RGB(0, 150, 0));
    EXPECT_EQ(picture.GetPixelColor(11, 7), RGB(0, 150, 0));
    EXPECT_EQ(picture.GetPixelColor(12, 2), RGB(255, 0, 255));
    // No picture, or bytes that are none, leave the bitmap as it was.
    for (const char* name : {"quenvale/png/none.png", "quenvale/strings.txt"})
    {
        // The same picture object is used again, so its width of 16 shows that the failed load did
        // not touch it.
        EXPECT_FALSE(LoadPictureResource(name, picture)) << name;
        EXPECT_EQ(picture.GetWidth(), 16) << name;
    }
}

TEST(DibFiles, CompiledInMasksLoadIntoBitmapsWithTheirRowsTheRightWayUp)
{
    // The section view's ruler markers: one-bit masks whose black pixels form triangles
    // pointing at the rulers (down to the bottom row's middle, left to the left column's).
    struct TCase
    {
        const char* name;
        int width, height;
        std::vector<CPoint> black, white;
    };
    // The points are chosen to expose a wrong orientation. In the first mask (0, 0) is black and
    // (0, 4) white, so loading it upside down would swap them. In the second, (4, 0) is black and
    // (0, 0) white, which reveals a left-right mirror.
    const TCase cases[] = {
        {"quenvale/bitmaps/104.bmp", 7, 5, {{0, 0}, {6, 0}, {3, 4}}, {{0, 4}, {6, 4}, {0, 1}}},
        {"quenvale/bitmaps/110.bmp", 5, 7, {{0, 3}, {4, 0}, {4, 6}}, {{0, 0}, {0, 6}, {1, 0}}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBitmap bitmap;
        ASSERT_TRUE(LoadBitmapResource(c.name, bitmap));
        EXPECT_EQ(bitmap.GetWidth(), c.width);
        EXPECT_EQ(bitmap.GetHeight(), c.height);
        // The mask must keep its single bit per pixel and not be converted to a deeper format
        // while loading.
        EXPECT_EQ(bitmap.GetBitCount(), 1);
        for (const CPoint& p : c.black)
            EXPECT_EQ(bitmap.GetPixelColor(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
        for (const CPoint& p : c.white)
            EXPECT_EQ(bitmap.GetPixelColor(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
    }
    // A name without a bitmap leaves the bitmap as it was.
    CBitmap kept;
    // An existing 2x3 bitmap makes a failed load visible: both a cleared and a replaced bitmap
    // would change the width checked at the end.
    ASSERT_TRUE(kept.CreateCompatibleBitmap(nullptr, 2, 3));
    EXPECT_FALSE(LoadBitmapResource("quenvale/bitmaps/none.bmp", kept));
    EXPECT_FALSE(LoadBitmapResource("quenvale/strings.txt", kept));
    EXPECT_EQ(kept.GetWidth(), 2);
}
