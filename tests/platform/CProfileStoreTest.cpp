// The profile store: value kinds and their round trip through the file, the file's place and
// form, deletion, another program's store, atomic replacement when a write fails, and
// damaged files set aside with one message. Every test works in its own temporary folder.
#include "platform/CProfileStore.h"

#include "tests/platform/TempFolder.h"

#include "platform/CScriptedUiService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text, not
// an error, so tests check existence separately.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes missing parent folders and replaces old contents. The stream is a temporary, closed at the
// end of its statement, so the text is in the file when this returns.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The iterator gives names in no fixed order, hence the sort. It throws if the folder does not
// exist.
std::vector<std::string> FolderContents(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Files larger than `bytes` cannot be written while this lives (as on a full disk).
class CFileSizeLimit
{
public:
    // The limit and the signal handler belong to the whole process, so keep the lifetime short:
    // every file written meanwhile is affected.
    explicit CFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error code instead. This must be in place before the limit is
        // lowered.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit changes. A lowered hard limit could not be raised again without
        // privileges, and the destructor could not restore it.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        // The steps run in the reverse order of the constructor, so that the signal stays ignored
        // as long as the low limit is in force.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the saved values a second time, possibly while another limit is in
    // force.
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit m_saved = {};
    void (*m_oldHandler)(int) = nullptr;
};
} // namespace

// Each test gets an empty config folder and a scripted message service. Tests count the boxes in
// m_ui to check that failures are reported, and that normal work is silent.
class CProfileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { m_config = m_testFolder.Path(); }
    void TearDown() override {}

    fs::path ProgramFolder(const char* program) const
    {
        return m_config / "Orvo Research Corp." / program;
    }
    fs::path ProfileFile(const char* program) const
    {
        return ProgramFolder(program) / "profile.json";
    }
    // Passing m_config keeps the tests away from the user's real settings. Several stores opened
    // for one program name work on the same file, which many tests use to check what really
    // reached the disk.
    CProfileStore Open(const char* program,
                       CProfileStore::EAccess access = CProfileStore::EAccess::ReadWrite) const
    {
        return CProfileStore(program, access, m_config);
    }

    TempFolder m_testFolder{"profile"};
    fs::path m_config;
    CScriptedUiService m_ui;
    // Declared after m_ui, and so destroyed before it: the registration must not outlive the
    // service that it refers to.
    TScopedRegistration<IUiService> m_registration{m_ui};
};

TEST_F(CProfileStoreTest, ValuesKeepTheirKindThroughTheFile)
{
    std::vector<std::uint8_t> allBytes;
    // The counter is an int because a byte wraps from 255 to 0 and would never reach 256. All byte
    // values take part, zero included.
    for (int i = 0; i < 256; ++i)
        allBytes.push_back(static_cast<std::uint8_t>(i));
    {
        // The inner block destroys this store, so the values checked below must come from the file
        // and not from its memory.
        CProfileStore store = Open("Sorvik");
        ASSERT_TRUE(store.WriteProfileString("Settings", "Settings-ObjectsLibrary", "/lib/ö.hdb"));
        ASSERT_TRUE(store.WriteProfileString("Settings", "Empty", ""));
        ASSERT_TRUE(store.WriteProfileInt("CurrentVersion", "VersionNumber", 0x15000064));
        ASSERT_TRUE(store.WriteProfileInt("Settings", "Minus", -1));
        ASSERT_TRUE(store.WriteProfileBinary("Settings", "Settings-Colors-Custom", allBytes));
        // A binary value of zero length is a value like others and must stay distinct from an
        // absent one.
        ASSERT_TRUE(store.WriteProfileBinary("Units Table", "DataNew", {}));
    }
    const CProfileStore store = Open("Sorvik");
    EXPECT_EQ(store.GetProfileString("Settings", "Settings-ObjectsLibrary"), "/lib/ö.hdb");
    // The default stands in for absent values only. An empty string that was stored is returned as
    // it is.
    EXPECT_EQ(store.GetProfileString("Settings", "Empty", "default"), "");
    EXPECT_EQ(store.GetProfileInt("CurrentVersion", "VersionNumber", 0), 0x15000064u);
    // Integers come back as unsigned 32-bit numbers: -1 is read as 4294967295, and the cast turns
    // it into -1 again.
    EXPECT_EQ(static_cast<int>(store.GetProfileInt("Settings", "Minus", 0)), -1);
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(store.GetProfileBinary("Settings", "Settings-Colors-Custom", data));
    EXPECT_EQ(data, allBytes);
    // Filled beforehand, so that the check for empty shows that the call cleared the vector and
    // did not just leave it alone.
    data = {1, 2};
    EXPECT_TRUE(store.GetProfileBinary("Units Table", "DataNew", data)); // present, zero length
    EXPECT_TRUE(data.empty());

    // A value of another kind reads as absent, as a registry value of another type does.
    EXPECT_EQ(store.GetProfileInt("Settings", "Settings-ObjectsLibrary", 7), 7u);
    EXPECT_EQ(store.GetProfileString("CurrentVersion", "VersionNumber", "none"), "none");
    data = {1, 2};
    // A failed read also clears the vector, so callers cannot mistake old bytes for the result.
    EXPECT_FALSE(store.GetProfileBinary("Settings", "Empty", data));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(store.GetProfileString("Nowhere", "Nothing"), "");
    EXPECT_EQ(store.GetProfileString("Nowhere", "Nothing", "fallback"), "fallback");
    // The default goes through the same conversion as stored values: -5 comes back as 4294967291.
    EXPECT_EQ(store.GetProfileInt("Nowhere", "Nothing", -5), static_cast<unsigned int>(-5));
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

TEST_F(CProfileStoreTest, FileLivesUnderMakerAndProgramFolders)
{
    CProfileStore store = Open("Sorvik");
    EXPECT_EQ(store.GetFilePath(), ProfileFile("Sorvik"));
    EXPECT_FALSE(fs::exists(m_config / "Orvo Research Corp.")); // nothing before the first write

    // In the file each byte becomes two lower-case hex digits, so these two bytes are stored as
    // "0aff".
    const std::uint8_t blob[] = {0x0a, 0xff};
    ASSERT_TRUE(store.WriteProfileBinary("Units Table", "DataNew", blob));
    // A negative number is written in its unsigned form: 4294967296 - 2 = 4294967294.
    ASSERT_TRUE(store.WriteProfileInt("CurrentVersion", "VersionNumber", -2));
    ASSERT_TRUE(store.WriteProfileString("Settings", "Settings-LastStlImportFile", "a\"b"));
    // Comparing parsed documents leaves spacing and key order free, but fixes names, nesting and
    // number form.
    const auto json = nlohmann::json::parse(ReadText(ProfileFile("Sorvik")));
    const auto expected = nlohmann::json::parse(R"({
        "CurrentVersion": {"VersionNumber": 4294967294},
        "Settings": {"Settings-LastStlImportFile": "a\"b"},
        "Units Table": {"DataNew": {"Binary": "0aff"}}
    })");
    EXPECT_EQ(json, expected);
}

TEST_F(CProfileStoreTest, ReadsHandWrittenFile)
{
    // The reader accepts more than the store writes: a negative number, hex digits in upper case
    // and a section without entries.
    WriteText(ProfileFile("Quenvale"), R"({
        "Layout": {"Layout-ScreenSize": "1920 1080", "Count": -3, "Big": 4294967295},
        "Settings": {"Settings-Misc": {"Binary": "00A1"}},
        "Empty": {}
    })");
    const CProfileStore store = Open("Quenvale");
    EXPECT_EQ(store.GetProfileString("Layout", "Layout-ScreenSize"), "1920 1080");
    EXPECT_EQ(static_cast<int>(store.GetProfileInt("Layout", "Count", 0)), -3);
    EXPECT_EQ(store.GetProfileInt("Layout", "Big", 0), 0xFFFFFFFFu);
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(store.GetProfileBinary("Settings", "Settings-Misc", data));
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x00, 0xA1}));
    // Names come back sorted, not in the order of the file, and the empty section is listed too.
    EXPECT_EQ(store.GetSectionNames(), (std::vector<CString>{"Empty", "Layout", "Settings"}));
    EXPECT_EQ(store.GetEntryNames("Layout"),
              (std::vector<CString>{"Big", "Count", "Layout-ScreenSize"}));
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

TEST_F(CProfileStoreTest, NamesIgnoreCaseAndKeepFirstSpelling)
{
    CProfileStore store = Open("Sorvik");
    ASSERT_TRUE(store.WriteProfileInt("Settings", "UndoDepth", 100));
    // This must change the existing value instead of adding a second one that differs just in
    // case.
    ASSERT_TRUE(store.WriteProfileInt("SETTINGS", "undodepth", 50));
    EXPECT_EQ(store.GetProfileInt("settings", "UNDODEPTH", 0), 50u);
    EXPECT_EQ(store.GetSectionNames(), std::vector<CString>{"Settings"});
    EXPECT_EQ(store.GetEntryNames("sEtTiNgS"), std::vector<CString>{"UndoDepth"});
}

TEST_F(CProfileStoreTest, NullEntryOrValueDeletes)
{
    CProfileStore store = Open("Sorvik");
    ASSERT_TRUE(store.WriteProfileString("Recent File List", "File1", "a.hcc"));
    ASSERT_TRUE(store.WriteProfileString("Recent File List", "File2", "b.hcc"));
    ASSERT_TRUE(store.WriteProfileInt("Layout", "Kind", 1));

    // A null value deletes one entry, while a null entry name, as used below, deletes the whole
    // section.
    ASSERT_TRUE(store.WriteProfileString("Recent File List", "File1", nullptr));
    EXPECT_EQ(store.GetEntryNames("Recent File List"), std::vector<CString>{"File2"});
    ASSERT_TRUE(store.WriteProfileString("Recent File List", nullptr, nullptr));
    EXPECT_EQ(store.GetSectionNames(), std::vector<CString>{"Layout"});

    // Deleting what is absent succeeds; the file then holds what it held.
    EXPECT_TRUE(store.DeleteEntry("Layout", "None"));
    EXPECT_TRUE(store.DeleteSection("None"));
    ASSERT_TRUE(store.DeleteEntry("Layout", "Kind"));
    // Removing the last entry leaves the section itself in place, both in memory and in the file.
    // DeleteSection or a null entry name is needed to remove it.
    EXPECT_TRUE(store.GetEntryNames("Layout").empty());
    EXPECT_EQ(Open("Sorvik").GetSectionNames(), std::vector<CString>{"Layout"});

    // Null does not mean deletion for numbers and binary values. Without a section or an entry
    // name the call fails.
    EXPECT_FALSE(store.WriteProfileInt(nullptr, "Kind", 1));
    EXPECT_FALSE(store.WriteProfileBinary("Layout", nullptr, {}));
}

TEST_F(CProfileStoreTest, WriteThatChangesNothingLeavesFileAlone)
{
    CProfileStore store = Open("Sorvik");
    ASSERT_TRUE(store.WriteProfileString("Settings", "Path", "x"));
    struct stat before = {};
    ASSERT_EQ(stat(ProfileFile("Sorvik").c_str(), &before), 0);
    ASSERT_TRUE(store.WriteProfileString("Settings", "Path", "x"));
    struct stat after = {};
    ASSERT_EQ(stat(ProfileFile("Sorvik").c_str(), &after), 0);
    // A changing write puts a new file in place of the old one, which would show as another inode
    // number. The same number means that nothing was replaced.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(CProfileStoreTest, ViewerReadsAndWritesModellersStore)
{
    CProfileStore modeller = Open("Sorvik");
    ASSERT_TRUE(modeller.WriteProfileInt("CurrentVersion", "VersionNumber", 1));
    const std::uint8_t table[] = {1, 2, 3};
    ASSERT_TRUE(modeller.WriteProfileBinary("Units Table", "DataNew", table));

    // The viewer's own store is another file.
    CProfileStore viewer = Open("Quenvale");
    EXPECT_TRUE(viewer.GetSectionNames().empty());

    const CProfileStore reader = Open("Sorvik", CProfileStore::EAccess::ReadOnly);
    std::vector<std::uint8_t> data;
    // The read-only store reads what the other store has just written, although that store is
    // still open.
    ASSERT_TRUE(reader.GetProfileBinary("Units Table", "DataNew", data));
    EXPECT_EQ(data, (std::vector<std::uint8_t>{1, 2, 3}));

    // A third object on the same file. It changes the table behind the backs of modeller and
    // reader.
    CProfileStore shared = Open("Sorvik");
    const std::uint8_t newTable[] = {9, 9};
    ASSERT_TRUE(shared.WriteProfileBinary("Units Table", "DataNew", newTable));

    // Both stores still open on the modeller's file see the change, and a later write of
    // the modeller keeps it.
    ASSERT_TRUE(reader.GetProfileBinary("Units Table", "DataNew", data));
    EXPECT_EQ(data, (std::vector<std::uint8_t>{9, 9}));
    // The modeller wrote {1, 2, 3} itself. Saving its own old picture of the file would bring that
    // table back, so it has to take in the current file before it writes.
    ASSERT_TRUE(modeller.WriteProfileInt("CurrentVersion", "VersionNumber", 2));
    const CProfileStore after = Open("Sorvik");
    ASSERT_TRUE(after.GetProfileBinary("Units Table", "DataNew", data));
    EXPECT_EQ(data, (std::vector<std::uint8_t>{9, 9}));
    EXPECT_EQ(after.GetProfileInt("CurrentVersion", "VersionNumber", 0), 2u);
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

TEST_F(CProfileStoreTest, ReadOnlyStoreRefusesWrites)
{
    CProfileStore store = Open("Sorvik", CProfileStore::EAccess::ReadOnly);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_FALSE(store.WriteProfileString("Settings", "Path", "x"));
    EXPECT_FALSE(store.WriteProfileInt("Settings", "Count", 1));
    EXPECT_FALSE(store.DeleteSection("Settings"));
    // A refused write must not even create the folders. The refusal is told by the return value
    // alone, without a message box.
    EXPECT_FALSE(fs::exists(m_config / "Orvo Research Corp."));
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

TEST_F(CProfileStoreTest, FailedWriteLeavesOldFileWholeAndNoTemporaryFile)
{
    CProfileStore store = Open("Sorvik");
    ASSERT_TRUE(store.WriteProfileString("Settings", "Path", "old"));
    const std::string before = ReadText(ProfileFile("Sorvik"));
    {
        // The limit ends with this block, before the checks that follow and the write that must
        // succeed again.
        const CFileSizeLimit limit(4096);
        // Stored as hex, these 16384 bytes become 32768 characters, far above the 4096 bytes
        // allowed, so the write breaks off after it has begun.
        const std::vector<std::uint8_t> big(16384, 0x5A);
        EXPECT_FALSE(store.WriteProfileBinary("Settings", "Big", big));
        // A second failure for the same reason. It must return false as well, but must not add
        // another message box.
        EXPECT_FALSE(store.WriteProfileBinary("Settings", "Big2", big));
    }
    EXPECT_EQ(ReadText(ProfileFile("Sorvik")), before);
    // The half-written temporary file has to be removed on failure, so the profile is alone in its
    // folder.
    EXPECT_EQ(FolderContents(ProgramFolder("Sorvik")), std::vector<std::string>{"profile.json"});
    std::vector<std::uint8_t> data;
    // The value that could not be saved must not linger in memory either, or the store would show
    // something the file does not hold.
    EXPECT_FALSE(store.GetProfileBinary("Settings", "Big", data));
    EXPECT_EQ(store.GetProfileString("Settings", "Path"), "old");

    // The user hears of it once, not at every value.
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_NE(m_ui.GetBoxes()[0].text.Find("could not be saved"), -1);
    EXPECT_NE(m_ui.GetBoxes()[0].text.Find(ProfileFile("Sorvik").c_str()), -1);

    // A failure does not block the store: once there is room again, the next write goes through.
    ASSERT_TRUE(store.WriteProfileString("Settings", "Path", "new"));
    EXPECT_EQ(Open("Sorvik").GetProfileString("Settings", "Path"), "new");
}

TEST_F(CProfileStoreTest, UnwritableFolderReportsFailure)
{
    // The config folder is a file, so the program's folder cannot be made.
    const fs::path config = m_config / "file";
    // With a plain file in the way no folder can be made below it. Unlike missing permissions,
    // this stops root too.
    WriteText(config, "x");
    CProfileStore store("Sorvik", CProfileStore::EAccess::ReadWrite, config);
    EXPECT_FALSE(store.WriteProfileInt("Settings", "Count", 1));
    EXPECT_EQ(m_ui.GetBoxes().size(), 1u);
    // As after any failed write, the value is not kept in memory, so the default is returned.
    EXPECT_EQ(store.GetProfileInt("Settings", "Count", 0), 0u);
}

TEST_F(CProfileStoreTest, ManyWritesLeaveOnlyTheProfile)
{
    CProfileStore store = Open("Sorvik");
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(store.WriteProfileInt("Settings", "Counter", i));
    // Twenty replacements in a row must leave no temporary files behind.
    EXPECT_EQ(FolderContents(ProgramFolder("Sorvik")), std::vector<std::string>{"profile.json"});
    EXPECT_EQ(Open("Sorvik").GetProfileInt("Settings", "Counter", -1), 19u);
}

TEST_F(CProfileStoreTest, DamagedFileIsSetAsideWithOneMessage)
{
    // Texts that must be rejected as a whole: broken or incomplete JSON, a wrong shape, value
    // kinds the store does not have, bad hex and invalid UTF-8. Numbers may run from -2147483648
    // to 4294967295, and the two given here lie just one step outside. "abc" fails for its odd
    // count of digits.
    const char* damaged[] = {
        "",
        "{\"Settings\": {\"Path\": \"x\"",
        "[1, 2]",
        "{\"Settings\": 5}",
        "{\"Settings\": {\"Ratio\": 1.5}}",
        "{\"Settings\": {\"On\": true}}",
        "{\"Settings\": {\"Count\": 4294967296}}",
        "{\"Settings\": {\"Count\": -2147483649}}",
        "{\"Settings\": {\"Blob\": {\"Binary\": \"abc\"}}}",
        "{\"Settings\": {\"Blob\": {\"Binary\": \"zz\"}}}",
        "{\"Settings\": {\"Blob\": {\"Binary\": \"00\", \"More\": 1}}}",
        "{\"Settings\": {\"Path\": \"\xff\"}}",
    };
    for (const char* text : damaged)
    {
        SCOPED_TRACE(text);
        m_ui.Reset();
        const fs::path file = ProfileFile("Sorvik");
        // This also removes the copy set aside in the previous round. With it still there, the
        // next copy would get another name and the check for ".damaged" would fail.
        fs::remove_all(ProgramFolder("Sorvik"));
        WriteText(file, text);

        CProfileStore store = Open("Sorvik");
        // One bad value discredits the whole file: the store starts empty instead of keeping the
        // parts that could be read.
        EXPECT_EQ(store.GetProfileString("Settings", "Path", "default"), "default");
        EXPECT_TRUE(store.GetSectionNames().empty());
        EXPECT_FALSE(fs::exists(file));
        // The copy must hold the damaged text byte for byte, so that the user can still rescue
        // something from it.
        EXPECT_EQ(ReadText(file.string() + ".damaged"), text);
        ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
        const CString message = m_ui.GetBoxes()[0].text;
        EXPECT_NE(message.Find((file.string() + ".damaged").c_str()), -1) << message;
        EXPECT_EQ(m_ui.GetBoxes()[0].type, MB_OK | MB_ICONWARNING);

        // Working on goes quietly: a new file, no second message.
        ASSERT_TRUE(store.WriteProfileString("Settings", "Path", "fresh"));
        EXPECT_EQ(Open("Sorvik").GetProfileString("Settings", "Path"), "fresh");
        EXPECT_EQ(m_ui.GetBoxes().size(), 1u);
    }
}

TEST_F(CProfileStoreTest, EarlierDamagedCopyIsKept)
{
    const fs::path file = ProfileFile("Sorvik");
    WriteText(file, "first");
    // The store is a temporary that is destroyed at once. Opening alone is enough to find the
    // damage and set the file aside.
    Open("Sorvik");
    WriteText(file, "second");
    Open("Sorvik");
    EXPECT_EQ(ReadText(file.string() + ".damaged"), "first");
    // A taken name gets a number, starting at 2, so the first copy is not overwritten.
    EXPECT_EQ(ReadText(file.string() + ".damaged-2"), "second");
    // These are two separate cases of damage, so each is reported, unlike repeated use of one
    // store.
    EXPECT_EQ(m_ui.GetBoxes().size(), 2u);
}

TEST_F(CProfileStoreTest, ReadOnlyStoreLeavesDamagedFileAndReportsOnce)
{
    const fs::path file = ProfileFile("Sorvik");
    WriteText(file, "{broken");
    {
        const CProfileStore first = Open("Sorvik", CProfileStore::EAccess::ReadOnly);
        EXPECT_EQ(first.GetProfileInt("Units Table", "Kind", 3), 3u);
        // A second object on the same damaged file. It falls back to the defaults as well, but the
        // user is not told again, so what was reported is not remembered per object.
        const CProfileStore second = Open("Sorvik", CProfileStore::EAccess::ReadOnly);
        EXPECT_EQ(second.GetProfileInt("Units Table", "Kind", 3), 3u);
    }
    EXPECT_EQ(ReadText(file), "{broken");
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    // No copy was made, so the message must not send the user to one.
    EXPECT_EQ(m_ui.GetBoxes()[0].text.Find(".damaged"), -1);
}

TEST_F(CProfileStoreTest, RefusesProgramNamesThatAreNotFolderNames)
{
    // The name becomes one folder below the config folder, so it must not be empty, point
    // elsewhere or contain separators. The backslash is refused too, although Linux allows it in
    // names.
    for (const char* name : {"", ".", "..", "a/b", "a\\b"})
    {
        SCOPED_TRACE(name);
        EXPECT_THROW(Open(name), std::invalid_argument);
    }
}

TEST_F(CProfileStoreTest, DefaultConfigFolderFollowsXdgThenHome)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // The text is copied because setenv may invalidate the pointers from getenv. Afterwards the
    // pointers serve just to tell an unset variable from a set one.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("HOME", "/home/someone", 1);
    setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    // An absolute XDG_CONFIG_HOME is taken as it is and wins over HOME, with no ".config" added.
    EXPECT_EQ(CProfileStore::GetDefaultConfigFolder(), fs::path("/xdg/config"));
    setenv("XDG_CONFIG_HOME", "relative/config", 1); // not absolute: ignored
    EXPECT_EQ(CProfileStore::GetDefaultConfigFolder(), fs::path("/home/someone/.config"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(CProfileStore::GetDefaultConfigFolder(), fs::path("/home/someone/.config"));

    // Other tests in this process need the real values. The checks above are EXPECTs, which do not
    // leave the test on failure, so these lines are still reached.
    oldXdg ? setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}
