// CMaterialsLib: the library file against hand-built bytes (header versions with and without
// the versions text, damaged headers, content of another class), the bytes it writes, and a
// round trip of materials.
#include "tests/model/FakeLibraryHost.h"
#include "tests/model/LibraryTestSupport.h"
#include "tests/model/ModelTestSupport.h"

#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialsContainer.h"
#include "model/library/CMaterialsLib.h"
#include "foundation/FileHeader.h"

#include "platform/CFileReplacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

namespace
{
// Checks the library file in both directions: bytes put together by hand are opened, and saved
// files are compared with such bytes or opened again. A file is a 20-character type, a 12-byte
// version field, a versions text in parentheses from 7.00.0036 on, and the container object. Each
// test gets its own host and library, and its paths come from the host. The library holds the
// host's address, so the host is declared first and outlives it.
class CMaterialsLibTest : public ::testing::Test
{
protected:
    CFakeLibraryHost m_host;
    CMaterialsLib m_lib{&m_host};
};

// The same bytes serve as input for Open and as the expected output of Save, so reading and
// writing are held to one layout.
const Bytes kEmptyContainer = Cat({NewClass("CMaterialsContainer", 0), Int(0)});

TEST_F(CMaterialsLibTest, ReadsHandBuiltFiles)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool opens;
        // The major number is in the top byte, the minor in the next and the last number in the
        // low 16 bits: 21.00.0100 is 0x15, 0x00, 0x0064, so 0x15000064. Rows that fail to open
        // carry 0, which is not compared.
        std::uint32_t version;
    };
    const Bytes type = Chars("Sorvik Library File ");
    const Case cases[] = {
        {"7.00.0035 has no versions text", Cat({type, VersionField(" 7.00.0035"), kEmptyContainer}),
         true, 0x07000023u},
        {"7.00.0036 skips the versions text",
         Cat({type, VersionField(" 7.00.0036"), Chars("(Kesl 1.00.0000, Quenvale , Solver )"),
              kEmptyContainer}),
         true, 0x07000024u},
        {"21.00.0100 as this program writes it",
         Cat({type, VersionField("21.00.0100"), Chars("(Kesl 0.00.0000, Quenvale , Solver )"),
              kEmptyContainer}),
         true, 0x15000064u},
        {"7.00.0035 does not skip a text",
         Cat({type, VersionField(" 7.00.0035"), Chars("(Kesl )"), kEmptyContainer}), false, 0},
        {"another file type",
         Cat({Chars("Sorvik Project File "), VersionField(" 7.00.0035"), kEmptyContainer}), false,
         0},
        {"no version", Cat({type, VersionField("version"), kEmptyContainer}), false, 0},
        {"versions text without its end",
         Cat({type, VersionField("21.00.0100"), Chars("(Kesl 0.00.0000"), kEmptyContainer}), false,
         0},
        {"header only", Cat({type, VersionField(" 7.00.0035")}), false, 0},
        {"short header", Chars("Sorvik Lib"), false, 0},
        {"content of another class",
         Cat({type, VersionField(" 7.00.0035"), NewClass("CNodeNotes", 1), Text("")}), false, 0},
    };
    const std::string path = m_host.PathOf("case.sml");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, c.bytes);
        CMaterialsLib lib(&m_host);
        // The library starts with content, modified and untitled, so each check below sees a
        // change made by Open and not a starting value.
        lib.New();
        lib.SetModified();
        ASSERT_EQ(lib.Open(path.c_str()), c.opens);
        // Damaged bytes cost the library the content it had from New; compare
        // MissingFileChangesNothing, where the content stays.
        EXPECT_EQ(lib.HasContent(), c.opens);
        if (c.opens)
        {
            EXPECT_EQ(lib.GetFileVersion(), c.version);
            EXPECT_FALSE(lib.IsModified());
            EXPECT_FALSE(lib.IsUntitled());
            EXPECT_EQ(lib.GetContent()->GetCount(), 0);
        }
    }
}

TEST_F(CMaterialsLibTest, WritesTheHeaderAndTheContainer)
{
    m_lib.New();
    const std::string path = m_host.PathOf("empty.sml");
    ASSERT_TRUE(m_lib.Save(path.c_str()));
    const Bytes expected = Cat({Chars("Sorvik Library File "), VersionField("21.00.0100"),
                                Chars(MakeCompanionVersionsText()), kEmptyContainer});
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(CMaterialsLibTest, VersionTextIsCutToItsField)
{
    // Fifteen characters are more than the field takes; the first ten remain and "12345" is
    // dropped.
    m_host.versionText = "123456789012345";
    m_lib.New();
    const std::string path = m_host.PathOf("long.sml");
    ASSERT_TRUE(m_lib.Save(path.c_str()));
    const Bytes bytes = ReadFileBytes(path);
    // Type and version field together take 20 + 12 = 32 bytes; a shorter file would put the
    // iterators below past its end.
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 32), VersionField("1234567890"));
}

TEST_F(CMaterialsLibTest, MaterialsComeBackEqual)
{
    m_lib.New();
    auto* solid = new CMaterialSolid;
    solid->Init("Copper", 390, 391, 392, 8900, 385, 1);
    m_lib.GetContent()->Add(solid);
    m_lib.SetModified();
    const std::string path = m_host.PathOf("mats.sml");
    ASSERT_TRUE(m_lib.Save(path.c_str()));
    EXPECT_FALSE(m_lib.IsModified());
    EXPECT_FALSE(m_lib.IsUntitled());

    CMaterialsLib reopened(&m_host);
    ASSERT_TRUE(reopened.Open(path.c_str()));
    ASSERT_EQ(reopened.GetContent()->GetCount(), 1);
    const CMaterialObj* material = reopened.GetContent()->GetAt(0);
    EXPECT_EQ(material->GetName(), CString("Copper"));
    // GetAt gives the base type, so this shows that the concrete class was rebuilt from the class
    // name in the archive.
    EXPECT_EQ(material->GetRuntimeClass(), RUNTIME_CLASS(CMaterialSolid));
    // The file written again from what was read is the same file.
    const std::string again = m_host.PathOf("again.sml");
    // Comparing a second save covers the values that are not checked one by one, such as the three
    // numbers 390, 391 and 392.
    ASSERT_TRUE(reopened.Save(again.c_str()));
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(path));
}

TEST_F(CMaterialsLibTest, FailedSaveKeepsTheOldFile)
{
    m_lib.New();
    const std::string path = m_host.PathOf("kept.sml");
    ASSERT_TRUE(m_lib.Save(path.c_str()));
    const Bytes before = ReadFileBytes(path);

    auto* solid = new CMaterialSolid;
    solid->Init("Copper", 390, 391, 392, 8900, 385, 1);
    m_lib.GetContent()->Add(solid);
    m_lib.SetModified();
    // The replacement is made to fail at three different steps, and after each the old file must
    // still be whole.
    for (const auto step : {CFileReplacement::Step::Create, CFileReplacement::Step::Sync,
                            CFileReplacement::Step::Rename})
    {
        SCOPED_TRACE(static_cast<int>(step));
        {
            // The inner block ends this failure before the file is read back and before the next
            // step sets its own.
            const CReplacementFailurePoint failure(step, ENOSPC);
            EXPECT_FALSE(m_lib.Save(path.c_str()));
        }
        EXPECT_EQ(ReadFileBytes(path), before);
        // The added material is still unsaved, so the flag has to survive the failed save.
        EXPECT_TRUE(m_lib.IsModified());
    }
    // Nothing is left beside the file.
    std::size_t files = 0;
    // rfind with position 0 is a prefix test: it counts kept.sml itself and any name that
    // continues it, so a leftover named after the file would make the sum 2.
    for (const auto& entry : std::filesystem::directory_iterator(m_host.PathOf("")))
        files += entry.path().filename().string().rfind("kept.sml", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST_F(CMaterialsLibTest, MissingFileChangesNothing)
{
    m_lib.New();
    m_lib.SetModified();
    // Open fails here before it gives up the old content, so both the content and its modified
    // flag remain.
    EXPECT_FALSE(m_lib.Open(m_host.PathOf("none.sml").c_str()));
    EXPECT_TRUE(m_lib.HasContent());
    EXPECT_TRUE(m_lib.IsModified());
}
} // namespace
