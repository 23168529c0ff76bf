// The versioned file header against hand-built bytes: what is written, where a reader stops
// for old and new versions, refused type texts and version fields, damaged versions texts,
// and the companions' versions text with and without the companions.
#include "foundation/FileHeader.h"

#include "foundation/ModuleVersion.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/CStringTable.h"

#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Both type texts are exactly twenty characters, trailing space included, so Header needs no
// padding to put the version field at byte 20.
constexpr const char* kLibraryType = "Sorvik Library File ";
constexpr const char* kProjectType = "Sorvik Project File ";

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

/// The 12-byte version field as a writer of `text` leaves it.
std::string Field(const std::string& text)
{
    // The 0x1A follows directly after at most ten characters, and zeros fill the rest. "5.55.0500"
    // has nine, so the mark lands at index 9 with two zeros behind it.
    std::string field = text.substr(0, 10) + '\x1A';
    field.resize(12, '\0');
    return field;
}

// Joins the parts as they are; the caller supplies twenty type bytes and twelve field bytes, or
// the later parts move.
Bytes Header(const std::string& type, const std::string& field, const std::string& rest)
{
    return ToBytes(type + field + rest);
}

// Returns the bytes of a header alone, and fails the calling test if the writer reports failure.
Bytes Store(const char* type, const char* version)
{
    return StoreBytes([&](CArchive& ar) { EXPECT_TRUE(WriteFileHeader(ar, type, version)); });
}

/// What ReadFileHeader made of the bytes, and the bytes the archive had left after it.
struct CReadResult
{
    bool ok = false;
    std::uint32_t version = 0;
    std::string rest;
};

// The default start version is a marker no case here expects to read, so finding it afterwards
// shows that a refused header did not touch the caller's variable.
CReadResult Read(const Bytes& bytes, const char* type, std::uint32_t startVersion = 0xDEADBEEFu)
{
    CReadResult result;
    result.version = startVersion;
    LoadBytes(bytes,
              [&](CArchive& ar)
              {
                  result.ok = ReadFileHeader(ar, type, &result.version);
                  char c = 0;
                  // Draining the archive to its end, even after a refusal, shows exactly where
                  // ReadFileHeader stopped.
                  while (ar.Read(&c, 1) == 1)
                      result.rest += c;
              });
    return result;
}

// Major takes the top byte, minor the next and build the low 16 bits: 7, 2, 10 gives 0x0702000A.
// Nothing is masked, so minor must stay below 256 and build below 65536.
constexpr std::uint32_t Packed(std::uint32_t major, std::uint32_t minor, std::uint32_t build)
{
    return major << 24 | minor << 16 | build;
}

TEST(FileHeaderTest, WritesTypeVersionFieldAndVersionsText)
{
    const Bytes written = Store(kLibraryType, " 7.02.0010");
    // The explicit length 12 keeps the zero byte, at which a plain C string would end. The
    // versions text comes from the same function as in the writer, so the result does not depend
    // on the companions found on the machine.
    const Bytes expected =
        Header(kLibraryType, std::string(" 7.02.0010\x1A\0", 12), MakeCompanionVersionsText().str());
    EXPECT_EQ(written, expected);
    // The versions text has no terminator and ends with its bracket.
    EXPECT_EQ(written.back(), ')');
}

TEST(FileHeaderTest, WriterCutsAndPadsItsFixedFields)
{
    // A long version text keeps its first ten characters; a short type text is padded with
    // zero bytes and a long one cut to twenty.
    const Bytes longVersion = Store(kProjectType, "21.00.0100 and more");
    // Bytes 20 to 31 are the version field, directly behind the twenty type bytes.
    EXPECT_EQ(std::string(longVersion.begin() + 20, longVersion.begin() + 32),
              std::string("21.00.0100\x1A\0", 12));
    const Bytes shortType = Store("Short", "5.55.0500");
    EXPECT_EQ(std::string(shortType.begin(), shortType.begin() + 32),
              std::string("Short") + std::string(15, '\0') + Field("5.55.0500"));
    const Bytes longType = Store("Sorvik Library File with more", "5.55.0500");
    EXPECT_EQ(std::string(longType.begin(), longType.begin() + 20), kLibraryType);
}

TEST(FileHeaderTest, WrittenHeaderReadsBackAndLeavesTheContent)
{
    Bytes bytes = Store(kLibraryType, " 7.02.0010");
    // One content byte behind the closing bracket shows whether the reader takes too little or too
    // much.
    bytes.push_back('C');
    const CReadResult result = Read(bytes, kLibraryType);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.version, 0x0702000Au);
    EXPECT_EQ(result.rest, "C");
}

TEST(FileHeaderTest, VersionsTextIsSkippedOnlyAfterVersion7_00_0035)
{
    // The closing bracket, the only one in this text, is where skipping must end. With older
    // versions the whole text has to remain as content.
    const std::string versions = "(Kesl 5.55.0500, Quenvale 21.00.0100, Solver )";
    const struct
    {
        const char* field;
        std::uint32_t version;
        bool skipped;
    } cases[] = {
        {" 7.00.0035", Packed(7, 0, 35), false},
        {" 6.10.0200", Packed(6, 10, 200), false},
        {" 7.00.0036", Packed(7, 0, 36), true},
        {" 7.01.0000", Packed(7, 1, 0), true},
        {"21.00.0100", Packed(21, 0, 100), true},
        // Read as "%2d.%2d.%4d": fields need not be padded.
        {"7.0.36", Packed(7, 0, 36), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field);
        const CReadResult result =
            Read(Header(kProjectType, Field(c.field), versions + "body"), kProjectType);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.version, c.version);
        EXPECT_EQ(result.rest, c.skipped ? "body" : versions + "body");
    }
}

TEST(FileHeaderTest, OldHeaderAtTheEndOfTheFileReads)
{
    // Version 7.00.0035 has no versions text to look for, so the end of the file right after 32
    // bytes is no error.
    const CReadResult result = Read(Header(kProjectType, Field(" 7.00.0035"), ""), kProjectType);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.version, Packed(7, 0, 35));
}

TEST(FileHeaderTest, VersionPointerMayBeNull)
{
    // The archive is set up by hand because Read passes the address of a version. The next byte
    // being 'r' shows that the versions text is still skipped without one.
    Bytes bytes = Header(kProjectType, Field(" 7.00.0036"), "(x)rest");
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(ReadFileHeader(ar, kProjectType, nullptr));
    char c = 0;
    ASSERT_EQ(ar.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'r');
}

TEST(FileHeaderTest, OtherTypeTextIsRefusedAfterTwentyBytes)
{
    const Bytes bytes = Header(kLibraryType, Field(" 7.00.0035"), "body");
    const CReadResult result = Read(bytes, kProjectType);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.version, 0xDEADBEEFu) << "the version is left alone";
    // The complete version field is still unread, so the refusal comes before anything past the
    // type text is consumed.
    EXPECT_EQ(result.rest, Field(" 7.00.0035") + "body");
}

TEST(FileHeaderTest, TypeTextComparesUpToTheFirstZeroByte)
{
    // A shorter type text ends at its zero byte, as the writer pads it; what follows a zero
    // byte in the file is not compared.
    const std::string padded = std::string("Short") + std::string(15, '\0');
    EXPECT_TRUE(Read(Header(padded, Field(" 7.00.0035"), ""), "Short").ok);
    // The explicit length 20 carries the bytes behind the zero into the string.
    const std::string junkAfterZero = std::string("Short\0junkjunkjunkj", 20);
    EXPECT_TRUE(Read(Header(junkAfterZero, Field(" 7.00.0035"), ""), "Short").ok);
    // A common beginning is not enough: "Shorter" goes on where "Short" has its zero byte.
    EXPECT_FALSE(
        Read(Header("Shorter" + std::string(13, '\0'), Field(" 7.00.0035"), ""), "Short").ok);
}

TEST(FileHeaderTest, UnreadableVersionFieldIsRefused)
{
    // The negative cases fit the "%2d.%2d.%4d" pattern, as "-1" and "-035" are valid numbers of
    // those widths; they have to be refused for their sign, not for a failed parse.
    const struct
    {
        const char* name;
        std::string field;
    } cases[] = {
        {"empty", std::string(12, '\0')},  {"text", Field("version 7")},
        {"two numbers", Field(" 7.00")},   {"wrong separator", Field(" 7,00,0035")},
        {"negative", Field("-1.00.0035")}, {"negative build", Field(" 7.00.-035")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CReadResult result = Read(Header(kProjectType, c.field, "(x)"), kProjectType);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.version, 0xDEADBEEFu);
        EXPECT_EQ(result.rest, "(x)") << "32 bytes are consumed";
    }
}

TEST(FileHeaderTest, VersionFieldWithoutZeroByteReadsWithinItsTwelveBytes)
{
    // Twelve characters and no terminator: the parse stops at the field's end, and the bytes
    // after it are the content.
    const CReadResult result = Read(Header(kProjectType, " 7.00.0035AB", "99)"), kProjectType);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.version, Packed(7, 0, 35));
    EXPECT_EQ(result.rest, "99)");
}

TEST(FileHeaderTest, TruncatedFixedPartIsRefused)
{
    // The text is a valid 32-byte header of a version that needs nothing more, so its length is
    // the one reason for refusal.
    const std::string full = std::string(kProjectType) + Field(" 7.00.0035");
    // The sizes cover an empty file, a cut inside the type text, one byte short of it, no field, a
    // cut inside the field and one byte short of the whole.
    for (std::size_t size : {0u, 10u, 19u, 20u, 25u, 31u})
    {
        SCOPED_TRACE(size);
        EXPECT_FALSE(Read(ToBytes(full.substr(0, size)), kProjectType).ok);
    }
}

TEST(FileHeaderTest, VersionsTextWithoutClosingBracketIsRefused)
{
    // The file ends inside the versions text.
    const CReadResult atEnd =
        Read(Header(kProjectType, Field(" 7.00.0036"), "(Kesl 5.55.0500, Quenvale"), kProjectType);
    EXPECT_FALSE(atEnd.ok);
    // The version field itself was readable, yet the version is handed over only once the whole
    // header has been accepted.
    EXPECT_EQ(atEnd.version, 0xDEADBEEFu);

    // A bracket far behind the header belongs to the content: the scan gives up before it.
    const std::string content(kMaxVersionsTextSize, 'x');
    const CReadResult far =
        Read(Header(kProjectType, Field(" 7.00.0036"), content + ")tail"), kProjectType);
    EXPECT_FALSE(far.ok);
    EXPECT_EQ(far.rest.size(), std::string(")tail").size()) << "at most the limit is consumed";

    // The longest text that still fits.
    const std::string longest = "(" + std::string(kMaxVersionsTextSize - 2, 'x') + ")";
    const CReadResult fits =
        Read(Header(kProjectType, Field(" 7.00.0036"), longest + "body"), kProjectType);
    EXPECT_TRUE(fits.ok);
    EXPECT_EQ(fits.rest, "body");
}

// Runs MakeCompanionVersionsText on a temporary folder, so a test decides which companions exist
// by creating files there.
class CompanionVersionsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = m_testFolder.Path(); }
    // The current string table outlives a test, and some tests replace it; without this reset
    // their texts would leak into later tests.
    void TearDown() override { SetCurrentStringTable("sorvik"); }
    // The temporary stream closes at the end of the statement, so the file is complete before Text
    // looks for it. Its single character holds no version information.
    void MakeFile(const char* name) const { std::ofstream(m_dir / name) << "x"; }
    CString Text() const { return MakeCompanionVersionsText(m_dir.string().c_str()); }

    TempFolder m_testFolder{"companions"};
    fs::path m_dir;
};

TEST_F(CompanionVersionsTest, MissingCompanionsGiveZeroAndEmptyVersions)
{
    // The entries differ when absent: Kesl is written as a zero version, the other two as empty
    // text.
    EXPECT_EQ(Text(), "(Kesl 0.00.0000, Quenvale , Solver )");
}

TEST_F(CompanionVersionsTest, PresentCompanionsGiveTheirVersions)
{
    // The registered 5, 55, 1, 500 appears as 5.55.0500, without the third number. Registering is
    // not enough: Kesl stays at zero below until its library file exists in the folder.
    RegisterModuleVersion("Kessel", 5, 55, 1, 500);
    MakeFile(kViewerProgramFile);
    EXPECT_EQ(Text(), "(Kesl 0.00.0000, Quenvale 21.00.0100, Solver )");
    MakeFile(kSolverProgramFile);
    MakeFile(kKesselLibraryFile);
    EXPECT_EQ(Text(), "(Kesl 5.55.0500, Quenvale 21.00.0100, Solver 21.00.0100)");
}

TEST_F(CompanionVersionsTest, TheModellersTableCarriesTheText)
{
    // Pins the table's own text, which is the same as the replacement expected by the tests below;
    // a change to either shows up here.
    EXPECT_EQ(CStringTable::ForProgram("sorvik").LoadString(1554),
              "(Kesl %s, Quenvale %s, Solver %s)");
}

TEST_F(CompanionVersionsTest, TableTextIsUsedWhenItReadsBack)
{
    // A table line is the number, a tab and the text. The different wording and square opening
    // bracket prove that the result comes from the table, and its one closing bracket at the end
    // still lets a reader find the end.
    SetCurrentStringTable(CStringTable::Parse("1554\t[K %s Q %s S %s)", "test"));
    EXPECT_EQ(Text(), "[K 0.00.0000 Q  S )");
}

TEST_F(CompanionVersionsTest, TableTextThatWouldNotReadBackIsReplaced)
{
    // In order: no text, no closing bracket, a bracket before the end that would stop a reader
    // early, too few placeholders, a placeholder of the wrong kind, and one too many.
    for (const char* text : {"", "(Kesl %s, Quenvale %s, Solver %s", "(Kesl %s) Quenvale %s, %s)",
                             "(Kesl %s, Quenvale %s)", "(Kesl %s, Quenvale %d, Solver %s)",
                             "(Kesl %s, Quenvale %s, Solver %s, %s)"})
    {
        SCOPED_TRACE(text);
        SetCurrentStringTable(CStringTable::Parse(std::string("1554\t") + text, "test"));
        EXPECT_EQ(Text(), "(Kesl 0.00.0000, Quenvale , Solver )");
    }
    // A table without the entry has to lead to the same replacement as an unusable text.
    SetCurrentStringTable(CStringTable());
    EXPECT_EQ(Text(), "(Kesl 0.00.0000, Quenvale , Solver )");
}
} // namespace
