// The textures library file: its bytes against a hand-built file, reading back, the checks a
// reader makes, imports, Save As of a read-only library, compacting, the limits a folder has,
// and the write lock a second program meets.
#include "common/textures/CTexturesLib.h"

#include "common/textures/CTexture.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "tests/common/textures/TexturesTestSupport.h"

#include "platform/CFileReplacement.h"
#include "platform/CScriptedUiService.h"
#include "platform/image/BmpFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace textures_test;

// Counts the entries Linux lists for this process. The listing has a descriptor open itself and
// counts it, so the result is good for comparing two calls and not as an exact number.
std::size_t OpenDescriptorCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Little-endian bytes, as the archive writes them.
struct TBytes
{
    std::string text;

    // Writes the low byte first and drops the bits above 16, so 0x8006 becomes 06 80. Returning
    // the object lets fields be chained in file order.
    TBytes& U16(unsigned v)
    {
        text.push_back(static_cast<char>(v & 0xFF));
        text.push_back(static_cast<char>((v >> 8) & 0xFF));
        return *this;
    }
    // Converted to unsigned first, so a negative number shifts cleanly: -1 becomes four FF bytes.
    TBytes& I32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        return U16(u & 0xFFFF).U16(u >> 16);
    }
    // Copies the bytes as they stand in memory, so the result is little-endian only on a
    // little-endian machine.
    TBytes& F64(double v)
    {
        char raw[8];
        std::memcpy(raw, &v, 8);
        text.append(raw, 8);
        return *this;
    }
    // The length takes a single byte, which is enough for the short names used here and not for
    // long ones.
    TBytes& Str(const std::string& s)
    {
        text.push_back(static_cast<char>(s.size()));
        text += s;
        return *this;
    }
    // The first object of a class is announced by FFFF, the schema, the length of the class name
    // and the name. Later objects of that class use 0x8000 plus the class's index instead.
    TBytes& NewClass(const std::string& name, unsigned schema = 0)
    {
        U16(0xFFFF).U16(schema).U16(static_cast<unsigned>(name.size()));
        text += name;
        return *this;
    }
};

// The library with folder "Wood" holding "Oak" (stretched) and, at its root, "Tile" (tiled at
// scale 2.5), as the file format lays it out: class and object indexes 1 container, 2
// CTexturesLib, 3 the library, 4 CTexturesFolder, 5 Wood, 6 CTexture, 7 Oak, 8 Tile.
constexpr std::int32_t kArchiveLength = 133;
std::string HandBuiltLibrary(const std::string& oak, const std::string& tile)
{
    // Image offsets count from the start of the file, so the first image begins where the archive
    // ends, and each image ends where the next begins.
    const std::int32_t oakStart = kArchiveLength;
    const std::int32_t oakEnd = oakStart + static_cast<std::int32_t>(oak.size());
    const std::int32_t tileEnd = oakEnd + static_cast<std::int32_t>(tile.size());
    TBytes b;
    // Refers to the container by index 1, then says that one sub-folder follows.
    b.NewClass("CTexturesLib").U16(1).I32(1);
    // The parent is 3, the library. The folder has no sub-folders and one texture.
    b.NewClass("CTexturesFolder").U16(3).Str("Wood").I32(0).I32(1);
    b.NewClass("CTexture").U16(5).Str("Oak").I32(1).F64(1.0).I32(oakStart).I32(oakEnd);
    // The library's own texture count comes only after everything in its sub-folders.
    b.I32(1);
    // 0x8006 is 0x8000 plus 6, the index of the CTexture class that Oak announced. The folder is
    // 3, the library itself.
    b.U16(0x8006).U16(3).Str("Tile").I32(0).F64(2.5).I32(oakEnd).I32(tileEnd);
    // The offsets written above depend on this constant, so a change of layout that forgets it
    // fails here and not in some later comparison.
    EXPECT_EQ(b.text.size(), static_cast<std::size_t>(kArchiveLength));
    return b.text + oak + tile;
}

// Reaches the same library by two roads: bytes put together by hand, and the library's own
// operations. Tests compare the two, or damage the first and open it. All files lie in the scratch
// folder, which is declared before the container and so outlives it.
class CTexturesLibTest : public ::testing::Test
{
protected:
    CTexturesLibTest() { container.SetTempFolder(scratch.Get().c_str()); }

    // Oak and Tile differ in shape and content, so swapped image ranges would show.
    std::string Oak() const { return WriteBmp24(MakeImage(2, 2, 10)); }
    std::string Tile() const { return WriteBmp24(MakeImage(3, 1, 20)); }

    // The library of HandBuiltLibrary, made through the library's own operations.
    std::unique_ptr<CTexturesLib> MakeWoodLibrary()
    {
        // CreateNew gives a plain pointer that the caller must own, hence the immediate wrapping.
        std::unique_ptr<CTexturesLib> library(CTexturesLib::CreateNew(&container, "Wood"));
        CTexturesFolder* const wood = library->NewFolder(library.get(), "Wood");
        // The file names matter, as an import names its texture after the file without its
        // extension.
        const std::string oak = scratch.Path("Oak.bmp");
        const std::string tile = scratch.Path("Tile.bmp");
        WriteFile(oak, Oak());
        WriteFile(tile, Tile());
        EXPECT_TRUE(library->ImportImage(wood, oak.c_str()));
        CTexture* const t = library->ImportImage(library.get(), tile.c_str());
        // Only the tile needs a mapping, as an imported texture starts out stretched and Oak is
        // meant to stay so.
        EXPECT_TRUE(library->SetTextureMapping(t, false, 2.5));
        return library;
    }

    // Gives null when the file cannot be opened, so tests check the result before using it.
    std::unique_ptr<CTexturesLib> OpenFile(const std::string& path, bool readOnly = false)
    {
        return std::unique_ptr<CTexturesLib>(
            CTexturesLib::Open(&container, path.c_str(), false, readOnly, true));
    }

    // The offsets have a meaning only in the library that holds the texture, and they may move
    // when it is saved or compacted. They are therefore read from the texture at each call.
    std::string ImageOf(CTexturesLib& library, const CTexture* texture)
    {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(library.ReadImageBytes(texture->GetImageStart(), texture->GetImageEnd(), bytes));
        return std::string(bytes.begin(), bytes.end());
    }

    CScratchFolder scratch;
    CTexturesLibsContainer container{nullptr, nullptr};
};

TEST_F(CTexturesLibTest, WritesTheHandBuiltBytesAndReadsThemBack)
{
    std::unique_ptr<CTexturesLib> library = MakeWoodLibrary();
    const std::string path = scratch.Path("Lib.txl");
    ASSERT_TRUE(library->SaveAs(path.c_str()));
    // Saving renames the library after its file: it was made as "Wood".
    EXPECT_EQ(library->GetName(), "Lib");
    EXPECT_FALSE(library->IsModified());
    EXPECT_EQ(ReadFile(path), HandBuiltLibrary(Oak(), Tile()));
    // Closed first, so what is checked below can come only from the file.
    library.reset();

    // Read back: the same tree, names, order and mappings; offsets behind the archive.
    std::unique_ptr<CTexturesLib> back = OpenFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetName(), "Lib");
    EXPECT_EQ(back->GetDataStart(), kArchiveLength);
    ASSERT_EQ(back->GetFolders().size(), 1u);
    const CTexturesFolder* const wood = back->GetFolders()[0];
    EXPECT_EQ(wood->GetName(), "Wood");
    ASSERT_EQ(wood->GetTextures().size(), 1u);
    ASSERT_EQ(back->GetTextures().size(), 1u);
    const CTexture* const oak = wood->GetTextures()[0];
    const CTexture* const tile = back->GetTextures()[0];
    EXPECT_EQ(oak->GetFullName(), "Lib/Wood/Oak");
    EXPECT_TRUE(oak->IsStretched());
    EXPECT_FALSE(tile->IsStretched());
    EXPECT_EQ(tile->GetScale(), 2.5);
    // Oak is the first image, so it starts exactly at the end of the archive.
    EXPECT_EQ(oak->GetImageStart(), kArchiveLength);
    EXPECT_EQ(oak->GetRefCount(), 1);
    EXPECT_EQ(ImageOf(*back, oak), Oak());
    EXPECT_EQ(ImageOf(*back, tile), Tile());

    // Another schema number reads the same: the classes are versionable.
    std::string file = HandBuiltLibrary(Oak(), Tile());
    // Bytes 0 and 1 are the FFFF mark, so byte 2 is the low byte of the library's schema number,
    // which becomes 7.
    file[2] = 7;
    WriteFile(path, file);
    EXPECT_TRUE(OpenFile(path));
}

// Each case spoils one thing in a good file. The opening must fail as a whole and not give a
// partly filled library.
TEST_F(CTexturesLibTest, DamagedFilesFailTheOpening)
{
    const std::string good = HandBuiltLibrary(Oak(), Tile());
    // The class mark and the name "CTexturesLib" take 6 + 12 bytes and the container reference 2,
    // so the count stands at 20. The other positions follow from HandBuiltLibrary in the same way
    // and must move with it.
    const std::size_t woodCountAt = 20;  // the library's sub-folder count
    const std::size_t oakCountAt = 56;   // Wood's texture count
    const std::size_t woodParentAt = 45; // Wood's parent reference
    const std::size_t oakFolderAt = 74;  // Oak's folder reference
    const std::size_t oakStartAt = 92;
    const std::size_t oakEndAt = 96;
    // Returns a changed copy and leaves the good file as it was. Object references are 2 bytes
    // wide and the other fields 4, and a 2-byte patch writes the low half of the value.
    auto patched = [&good](std::size_t at, std::int32_t value, int bytes = 4)
    {
        std::string file = good;
        std::memcpy(file.data() + at, &value, static_cast<std::size_t>(bytes));
        return file;
    };
    // The two wrong references name objects that do exist: 5 is Wood itself, and 3 is the library,
    // while Oak lies in Wood. The name's length byte F0 promises 240 bytes where 2 are left. The
    // cut at 100 falls just before the library's own texture count.
    const struct
    {
        const char* name;
        std::string file;
    } cases[] = {
        {"sub-folder count 1001", patched(woodCountAt, 1001)},
        {"negative sub-folder count", patched(woodCountAt, -1)},
        {"texture count 1001", patched(oakCountAt, 1001)},
        {"folder that is its own parent", patched(woodParentAt, 5, 2)},
        {"texture naming another folder", patched(oakFolderAt, 3, 2)},
        {"image end before its start", patched(oakEndAt, kArchiveLength - 1)},
        {"image start inside the archive", patched(oakStartAt, 10)},
        {"image end past the file", patched(oakEndAt, static_cast<std::int32_t>(good.size()) + 1)},
        // Wood's name: its length byte stands at 47.
        {"name longer than the bytes left", good.substr(0, 47) + "\xF0" + "Wo"},
        {"cut inside the archive", good.substr(0, 100)},
        {"not an archive", "hello"},
        {"empty", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.Path("Bad.txl");
        WriteFile(path, c.file);
        EXPECT_FALSE(OpenFile(path));
        // Opening to read only goes through the same checks.
        EXPECT_FALSE(OpenFile(path, true));
    }
}

TEST_F(CTexturesLibTest, PalettisedAnd32BitBitmapsInALibraryDecode)
{
    // 2 x 1, 8 bits with a two-colour table: red, blue.
    TBytes indexed;
    indexed.text = "BM";
    // The file size is 66: 14 and 40 bytes of headers, 8 of colour table and 4 of pixels. The
    // pixels start at 62.
    indexed.I32(14 + 40 + 8 + 4).I32(0).I32(14 + 40 + 8);
    // Size 2 x 1, one plane, 8 bits, no compression, 4 bytes of pixels and 2 colours in the table.
    indexed.I32(40).I32(2).I32(1).U16(1).U16(8).I32(0).I32(4).I32(0).I32(0).I32(2).I32(0);
    // Colours are stored blue, green, red, spare. 0x00FF0000 is written as 00 00 FF 00, which is
    // red.
    indexed.I32(0x00FF0000).I32(0x000000FF);
    // The length is given because the text begins with a zero byte and would otherwise end there.
    // The two indexes are padded to a row of 4 bytes.
    indexed.text += std::string("\x00\x01\x00\x00", 4);
    // 2 x 1, 32 bits: green, white.
    TBytes wide;
    wide.text = "BM";
    // No colour table here, so the pixels start at 54. Two pixels of 4 bytes fill the row without
    // padding.
    wide.I32(14 + 40 + 8).I32(0).I32(14 + 40);
    wide.I32(40).I32(2).I32(1).U16(1).U16(32).I32(0).I32(8).I32(0).I32(0).I32(0).I32(0);
    wide.I32(0x0000FF00).I32(0x00FFFFFF);
    const std::string path = scratch.Path("Lib.txl");
    WriteFile(path, HandBuiltLibrary(indexed.text, wide.text));
    std::unique_ptr<CTexturesLib> library = OpenFile(path);
    ASSERT_TRUE(library);
    CTexture* const oak = library->GetFolders()[0]->GetTextures()[0];
    CTexture* const tile = library->GetTextures()[0];
    // A texture that failed to decode would report the placeholder's width of 8, so 2 shows that
    // the bitmap was read.
    ASSERT_EQ(oak->GetWidth(), 2);
    ASSERT_EQ(tile->GetWidth(), 2);
    // Blue, green, red bytes of the two pixels of the bottom (only) row.
    const std::vector<std::uint8_t> red{0, 0, 255}, blue{255, 0, 0}, green{0, 255, 0},
        white{255, 255, 255};
    // Whatever the depth in the file, the decoded pixels take 3 bytes each, so the second pixel
    // starts at byte 3.
    EXPECT_EQ(std::vector<std::uint8_t>(oak->GetPixels().begin(), oak->GetPixels().begin() + 3), red);
    EXPECT_EQ(std::vector<std::uint8_t>(oak->GetPixels().begin() + 3, oak->GetPixels().begin() + 6), blue);
    EXPECT_EQ(std::vector<std::uint8_t>(tile->GetPixels().begin(), tile->GetPixels().begin() + 3), green);
    EXPECT_EQ(std::vector<std::uint8_t>(tile->GetPixels().begin() + 3, tile->GetPixels().begin() + 6), white);
}

TEST_F(CTexturesLibTest, AFolderOf1000TexturesLoadsAnd1001DoNot)
{
    for (const int count : {1000, 1001})
    {
        SCOPED_TRACE(count);
        std::unique_ptr<CTexturesLib> library(CTexturesLib::CreateNew(&container, "Many"));
        for (int i = 0; i < count; ++i)
        {
            // Added by hand: imports stop at the limit.
            auto* const texture = new CTexture(library.get());
            // The reference is taken by hand and not dropped in this test: it stays with the
            // library.
            texture->AddRef();
            texture->SetName(CString(std::to_string(i)));
            library->AddTexture(texture);
        }
        const std::string path = scratch.Path("Many" + std::to_string(count) + ".txl");
        // Saving does not enforce the limit, so the file with 1001 textures is written and the
        // refusal comes from the reader.
        ASSERT_TRUE(library->SaveAs(path.c_str()));
        EXPECT_EQ(static_cast<bool>(OpenFile(path)), count == 1000);
    }
}

TEST_F(CTexturesLibTest, ImportNamesAndSizes)
{
    // The name starts after the last slash of either kind and ends at the last dot behind it. A
    // dot in a folder name therefore cuts nothing, and "a.b.c.png" keeps its inner dots. Quotes
    // turn into underscores.
    const struct
    {
        const char* path;
        const char* name;
    } names[] = {
        {"C:\\pictures\\brick.png", "brick"},
        {"/home/user/my.pictures/brick", "brick"},
        {"/home/user/a.b.c.png", "a.b.c"},
        {"/home/user/say \"hi\".bmp", "say _hi_"},
        {"relative\\mixed/sep\\stone.jpg", "stone"},
    };
    for (const auto& c : names)
        EXPECT_EQ(ImportBaseName(c.path), c.name) << c.path;

    std::unique_ptr<CTexturesLib> library(CTexturesLib::CreateNew(&container, "Lib"));
    const std::string brick = WritePicture(scratch, "brick", 4, 4, 1);
    EXPECT_EQ(library->ImportImage(library.get(), brick.c_str())->GetName(), "brick");
    // Textures and folders share one set of names. With brick and the folder brick2 in place, the
    // next import has to become brick3.
    ASSERT_TRUE(library->NewFolder(library.get(), "brick2"));
    EXPECT_EQ(library->ImportImage(library.get(), brick.c_str())->GetName(), "brick3");
    // The import above took suffix 3, so the loop starts at 4 and uses up the rest.
    for (int i = 4; i <= CTexturesLib::kMaxNameSuffix; ++i)
        ASSERT_TRUE(library->ImportImage(library.get(), brick.c_str()));
    EXPECT_EQ(library->GetTextures().back()->GetName(), "brick98");
    // Every suffix is taken now, so the import gives null and does not make a second texture of
    // the same name.
    EXPECT_FALSE(library->ImportImage(library.get(), brick.c_str()));
    // A picture that cannot be read imports nothing.
    WriteFile(scratch.Path("junk.png"), "not a picture");
    // Counted before the attempt, so a half-made entry left in the list would show.
    const std::size_t before = library->GetTextures().size();
    EXPECT_FALSE(library->ImportImage(library.get(), scratch.Path("junk.png").c_str()));
    EXPECT_EQ(library->GetTextures().size(), before);

    // Sizes: the longer side is cut to 400.
    const struct
    {
        // 1000 x 500 is scaled by 400 / 1000 to 400 x 200, which keeps its shape. 300 x 300 is
        // within the limit and is not enlarged.
        int w, h, storedW, storedH;
    } sizes[] = {{1000, 500, 400, 200}, {300, 300, 300, 300}};
    for (const auto& s : sizes)
    {
        const std::string picture = WritePicture(scratch, "big" + std::to_string(s.w), s.w, s.h, 3);
        CTexture* const texture = library->ImportImage(library.get(), picture.c_str());
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), s.storedW);
        EXPECT_EQ(texture->GetHeight(), s.storedH);
    }
}

TEST_F(CTexturesLibTest, AFullFolderRefusesImportsAndFoldersWithAMessage)
{
    // Records the message boxes that the library shows, so the test can count and read them.
    CScriptedUiService ui;
    const TScopedRegistration<IUiService> registration(ui);
    std::unique_ptr<CTexturesLib> library(CTexturesLib::CreateNew(&container, "Lib"));
    // Textures and folders are both filled to the limit, as the import and the new folder are each
    // refused by their own list.
    for (int i = 0; i < CTexturesFolder::kMaxEntries; ++i)
    {
        auto* const texture = new CTexture(library.get());
        texture->AddRef();
        texture->SetName(CString("t" + std::to_string(i)));
        library->AddTexture(texture);
        library->AddFolder(new CTexturesFolder(&container, CString("f" + std::to_string(i))));
    }
    const std::string picture = WritePicture(scratch, "brick", 2, 2, 1);
    EXPECT_FALSE(library->ImportImage(library.get(), picture.c_str()));
    EXPECT_FALSE(library->NewFolder(library.get(), "NewFolder"));
    // One message for each refusal. Asserted, because the first box is read next.
    ASSERT_EQ(ui.GetBoxes().size(), 2u);
    // Find gives -1 when the text is absent, so this asks that the message names the limit.
    EXPECT_NE(ui.GetBoxes()[0].text.Find("1000"), -1);
    // One level down there is room.
    EXPECT_TRUE(library->ImportImage(library->GetFolders()[0], picture.c_str()));
}

TEST_F(CTexturesLibTest, SavingAReadOnlyLibraryUnderANewNameMakesItWritable)
{
    const std::string path = scratch.Path("Lib.txl");
    WriteFile(path, HandBuiltLibrary(Oak(), Tile()));
    std::unique_ptr<CTexturesLib> library = OpenFile(path, true);
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->IsReadOnly());
    const std::string picture = WritePicture(scratch, "brick", 2, 2, 1);
    // A library opened to read only refuses changes from the start, before any save is tried.
    EXPECT_FALSE(library->ImportImage(library.get(), picture.c_str()));

    const std::string copy = scratch.Path("Copy.txl");
    // The library moves over to the new file: it takes that file's name, can be changed from here
    // on, and later saves go there.
    ASSERT_TRUE(library->SaveAs(copy.c_str()));
    EXPECT_FALSE(library->IsReadOnly());
    EXPECT_EQ(library->GetName(), "Copy");
    ASSERT_TRUE(library->ImportImage(library.get(), picture.c_str()));
    ASSERT_TRUE(library->Save());
    library.reset();
    // The import and the save after Save As must not reach the file the library came from, which
    // is compared byte for byte.
    EXPECT_EQ(ReadFile(path), HandBuiltLibrary(Oak(), Tile()));

    std::unique_ptr<CTexturesLib> back = OpenFile(copy);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetTextures().size(), 2u);
    // The old images have to survive two saves, the second of them with a new image added.
    EXPECT_EQ(ImageOf(*back, back->GetFolders()[0]->GetTextures()[0]), Oak());
    EXPECT_EQ(ImageOf(*back, back->GetTextures()[0]), Tile());
    EXPECT_EQ(ImageOf(*back, back->GetTextures()[1]), WriteBmp24(MakeImage(2, 2, 1)));
}

TEST_F(CTexturesLibTest, AFailedSaveKeepsTheFileAndReportsIt)
{
    CScriptedUiService ui;
    const TScopedRegistration<IUiService> registration(ui);
    const std::string path = scratch.Path("Lib.txl");
    WriteFile(path, HandBuiltLibrary(Oak(), Tile()));
    std::unique_ptr<CTexturesLib> library = OpenFile(path);
    ASSERT_TRUE(library);
    // Gives the library something unsaved, so that a save which did nothing could not pass at the
    // end.
    ASSERT_TRUE(library->ImportImage(library.get(), WritePicture(scratch, "x", 2, 2, 1).c_str()));
    {
        // The failure is set at the renaming step, when the new contents have yet to take the old
        // file's place. It ends with this block, so the second save runs normally.
        const CReplacementFailurePoint failure(CFileReplacement::Step::Rename, EACCES);
        EXPECT_FALSE(library->Save());
    }
    // The change still counts as unsaved, so it can be saved by another try.
    EXPECT_TRUE(library->IsModified());
    ASSERT_EQ(ui.GetBoxes().size(), 1u);
    EXPECT_EQ(ui.GetBoxes()[0].text, "Unable to save this Texture Library");
    EXPECT_EQ(ReadFile(path), HandBuiltLibrary(Oak(), Tile()));
    // Still locked and still saving to the same file afterwards.
    EXPECT_TRUE(library->Save());
    // The imported picture is in the file now, so the bytes must differ.
    EXPECT_NE(ReadFile(path), HandBuiltLibrary(Oak(), Tile()));
}

TEST_F(CTexturesLibTest, CompactingRebuildsTheWorkingFileBelow80Percent)
{
    const std::string path = scratch.Path("Lib.txl");
    // Five pictures of equal size, so each is a fifth of the image data and the percentages below
    // can be counted in pictures.
    WriteLibraryFile(container, scratch, path, {"a", "b", "c", "d", "e"});
    std::unique_ptr<CTexturesLib> library = OpenFile(path);
    ASSERT_TRUE(library);
    const int dataStart = library->GetDataStart();
    // The name tells which picture to expect: "a" was made with 1, "b" with 2 and so on. An image
    // copied to the wrong range would not match its name.
    auto expectImages = [&]
    {
        for (const CTexture* t : library->GetTextures())
            EXPECT_EQ(ImageOf(*library, t), WriteBmp24(MakeImage(4, 4, static_cast<std::uint8_t>(t->GetName()[0] - 'a' + 1))))
                << t->GetName();
    };
    // Four of five images used: 80 %, nothing rebuilt.
    CTexture* first = library->GetTextures()[0];
    ASSERT_TRUE(library->DeleteTexture(library.get(), first));
    // DeleteTexture takes the texture out of the library and leaves its reference to the caller,
    // who has to drop it.
    first->Release();
    // An unchanged data start shows that the same working file is still in use.
    EXPECT_EQ(library->GetDataStart(), dataStart);
    expectImages();
    // Three of five: rebuilt, images from offset 0; the previous working file is closed (on
    // a thread of its own, so it may take a moment).
    const std::size_t descriptors = OpenDescriptorCount();
    CTexture* second = library->GetTextures()[0];
    ASSERT_TRUE(library->DeleteTexture(library.get(), second));
    second->Release();
    EXPECT_EQ(library->GetDataStart(), 0);
    // Waits at most 500 times 10 ms, five seconds, and stops as soon as the count is right.
    for (int wait = 0; wait < 500 && OpenDescriptorCount() != descriptors; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    EXPECT_EQ(library->GetTextures()[0]->GetImageStart(), 0);
    expectImages();
    // Saved and read back, the images stay the same.
    ASSERT_TRUE(library->Save());
    // Closed before the next line: the assignment alone would run OpenFile while the old library
    // still held the file.
    library.reset();
    library = OpenFile(path);
    ASSERT_TRUE(library);
    ASSERT_EQ(library->GetTextures().size(), 3u);
    expectImages();
}

TEST_F(CTexturesLibTest, AFailedCompactKeepsThePreviousWorkingFile)
{
    const std::string path = scratch.Path("Lib.txl");
    WriteLibraryFile(container, scratch, path, {"a", "b", "c", "d", "e"});
    std::unique_ptr<CTexturesLib> library = OpenFile(path);
    ASSERT_TRUE(library);
    const int dataStart = library->GetDataStart();
    // A range running past the working file makes the copy fail part-way.
    CTexture* const broken = library->GetTextures()[4];
    const int start = broken->GetImageStart();
    // The start is left alone, so only the end of the range is wrong.
    broken->SetImageRange(start, start + 1000000);
    for (int i = 0; i < 2; ++i)
    {
        // The list closes up after a deletion, so taking entry 0 twice removes "a" and then "b".
        CTexture* const t = library->GetTextures()[0];
        ASSERT_TRUE(library->DeleteTexture(library.get(), t));
        t->Release();
    }
    // Both the data start and the texture's offset must be the old ones. One changed without the
    // other would read images from the wrong place.
    EXPECT_EQ(library->GetDataStart(), dataStart);
    EXPECT_EQ(broken->GetImageStart(), start);
    // With "a" and "b" gone, the first texture is "c", the picture made with 3.
    EXPECT_EQ(ImageOf(*library, library->GetTextures()[0]), WriteBmp24(MakeImage(4, 4, 3)));
}

TEST_F(CTexturesLibTest, ASecondProgramOpeningForWritingIsAskedAndNoOpensNothing)
{
    const std::string path = scratch.Path("Lib.txl");
    WriteFile(path, HandBuiltLibrary(Oak(), Tile()));
    std::unique_ptr<CTexturesLib> library = OpenFile(path);
    ASSERT_TRUE(library);

    // The second program: answers No, then (a second attempt) Yes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The answers are used up in order, one for each question.
        CScriptedUiService ui{IDNO, IDYES};
        const TScopedRegistration<IUiService> registration(ui);
        CTexturesLibsContainer other(nullptr, nullptr);
        other.SetTempFolder(scratch.Get().c_str());
        CTexturesLib* const no = CTexturesLib::Open(&other, path.c_str(), false, false, true);
        CTexturesLib* const yes = CTexturesLib::Open(&other, path.c_str(), false, false, true);
        // The count is tested first, so the text of a box is read only when there is one.
        const bool asked = ui.GetBoxes().size() == 2 &&
                           ui.GetBoxes()[0].text ==
                               CString("The file " + path +
                                       " has already been opened for modification. Open as "
                                       "read-only?");
        // A failed expectation in the child would not reach the parent's test result, so the
        // outcome travels as bits of the exit code. 1 means that No opened something, 2 that Yes
        // gave no read-only library, and 4 that the questions were wrong.
        const int code = (no == nullptr ? 0 : 1) | (yes && yes->IsReadOnly() ? 0 : 2) | (asked ? 0 : 4);
        delete yes;
        ::_exit(code);
    }
    int status = 0;
    // The parent waits here with its library still open, so the file stays locked through both of
    // the child's attempts.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended normally, so a crash is caught first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Once the first has closed it, the file opens for writing without a question.
    library.reset();
    // No answers are scripted, as no question is expected.
    CScriptedUiService ui;
    const TScopedRegistration<IUiService> registration(ui);
    library = OpenFile(path);
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->IsReadOnly());
    EXPECT_TRUE(ui.GetBoxes().empty());
}
} // namespace
