// The project document: new, open and save of project files (byte-for-byte stable, newer
// bodies refused, failed saves that keep the old file and its backup, damaged files and what
// is no file at all refused without harm), the update-hint batches and the automatic save.
#include "document/CSorvikDoc.h"

#include "document/CDocHistory.h"
#include "document/CDocProperties.h"

#include "model/tree/CCompObj.h"
#include "model/shapes/CCompGeom.h"
#include "model/CNodeLink.h"
#include "model/props/CProps_HSx.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/CPackageObj.h"

#include "foundation/FileHeader.h"

#include "tests/platform/TempFolder.h"

#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CFileReplacement.h"
#include "platform/CScriptedUiService.h"
#include "platform/Version.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using FileBytes = std::vector<char>;

/// A document that keeps its messages and error reports instead of showing them, and whose
/// tick count and save file the test sets.
class TestDoc : public CSorvikDoc
{
public:
    std::vector<CString> messages;
    int reports = 0;
    std::uint32_t tick = 1000;
    int postedSaves = 0;
    /// Bytes the save file takes before it fails as a full disk; negative for no failure.
    long failAfterBytes = -1;

    std::uint32_t GetTickCount() const override { return tick; }
    // Counts the request and saves nothing. The automatic save only posts a command, so the tests
    // can see when it fires without a file being written.
    bool PostSaveCommand() override
    {
        ++postedSaves;
        return true;
    }
    void ShowMessage(const CString& text) override { messages.push_back(text); }
    using CSorvikDoc::SetLastSaveTick;
    void ReportSaveLoadException(const char*, const std::exception*, BOOL) override { ++reports; }

protected:
    // Gives the save a file that fails part way. With a negative failAfterBytes the document's own
    // file is used; otherwise the returned file has room for that many bytes. A null return means,
    // in both cases, that the file could not be opened.
    std::unique_ptr<CFile> OpenSaveFile(const char* temporaryPath) override
    {
        class FullDiskFile : public CFile
        {
        public:
            explicit FullDiskFile(long room) : m_room(room) {}
            void Write(const void* buffer, unsigned int count) override
            {
                // A write that does not fit is refused whole and nothing of it reaches the file.
                // With room for 20 bytes, a write of 12 passes and leaves 8, and a following write
                // of 10 throws.
                if (static_cast<long>(count) > m_room)
                    throw CFileException(CFileException::diskFull, 28, GetFilePath());
                m_room -= static_cast<long>(count);
                CFile::Write(buffer, count);
            }

        private:
            long m_room;
        };
        if (failAfterBytes < 0)
            return CSorvikDoc::OpenSaveFile(temporaryPath);
        auto file = std::make_unique<FullDiskFile>(failAfterBytes);
        if (!file->Open(temporaryPath, CFile::modeCreate | CFile::modeReadWrite))
            return nullptr;
        return file;
    }
};

class RecordingListener : public IUpdateListener
{
public:
    // Keeps the hints in the order they arrive; the sender and the object are ignored. The tests
    // compare both the number of calls and the exact bits.
    std::vector<std::uint64_t> hints;
    void OnUpdate(const void*, std::uint64_t hint, CObject*) override { hints.push_back(hint); }
};

// A missing file gives an empty vector, not an error. Two missing files would therefore compare as
// equal, so a test that compares files should first make sure that one of them has content.
FileBytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return FileBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const FileBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class CSorvikDocTest : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = m_testFolder.Path(); }
    // One test takes the write permission from the folder. It has to be given back here, before
    // m_testFolder is destroyed, or the folder could not be emptied.
    void TearDown() override
    {
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
    }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }
    // Lists folders as well as files. Comparing the whole set shows a forgotten temporary file
    // whatever its name is.
    std::set<std::string> FileNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    /// Offset of the body's version: the header, the empty thumbnail's count and the four
    /// empty property strings.
    static std::size_t BodyVersionOffset()
    {
        // The 32 fixed bytes of the header are followed by the versions text, 4 bytes of thumbnail
        // count and one length byte for each of the four empty strings. The offset is wrong for a
        // file with a thumbnail or with any property filled in.
        return 32 + MakeCompanionVersionsText().GetLength() + 4 + 4;
    }

    TempFolder m_testFolder{"sorvik-doc"};
    fs::path m_folder;
};

TEST_F(CSorvikDocTest, NewProjectSetsUpDefaultsAndCurrentPackage)
{
    TestDoc doc;
    RecordingListener listener;
    doc.AddListener(&listener);
    ASSERT_TRUE(doc.NewDocument());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_TRUE(doc.IsUntitled());
    ASSERT_NE(doc.GetPackageRoot(), nullptr);
    // The document has two separate roots: the package, which is current, shown and the selection
    // anchor after a start, and the components root under its fixed name.
    ASSERT_NE(doc.GetComponentsRoot(), nullptr);
    EXPECT_EQ(doc.GetComponentsRoot()->GetName(), "Project Objects");
    EXPECT_EQ(doc.GetCurrentObject(), doc.GetPackageRoot());
    EXPECT_EQ(doc.GetShownRoot(), doc.GetPackageRoot());
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), doc.GetPackageRoot());
    EXPECT_TRUE(doc.GetPackageRoot()->GetFlags() & 0x4);
    EXPECT_NE(doc.GetHistory(), nullptr);
    EXPECT_NE(doc.GetGlobalSettingsObject(), nullptr);
    EXPECT_NE(doc.GetProjectSettings(), nullptr);
    EXPECT_NE(doc.GetSolverSettings(), nullptr);
    EXPECT_NE(doc.GetDocProperties(), nullptr);
    EXPECT_NE(doc.GetRefPoints(), nullptr);
    EXPECT_TRUE(doc.IsInitialized());
    // A new project is already waiting for its backup although it has no file yet. The first save
    // finds nothing to keep and must cope with that.
    EXPECT_TRUE(doc.IsBackupPending());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetOpenBatchLevels(), 0);
    // A new project carries the program's version. After opening a file the same call gives the
    // version of the file's body, and the program version moves to GetFileVersion.
    EXPECT_EQ(doc.GetDocVersion(), kProgramVersion);
    // The after-load steps announce the project once.
    ASSERT_FALSE(listener.hints.empty());
    EXPECT_EQ(listener.hints.back() & 0x40, 0x40u);
    // The listener was declared after the document and is destroyed before it. Without this call
    // the document would end its life holding a dangling pointer.
    doc.RemoveListener(&listener);
}

TEST_F(CSorvikDocTest, SaveOpenSaveGivesIdenticalFiles)
{
    const std::string first = PathOf("first.hcc");
    const std::string second = PathOf("second.hcc");
    {
        // The block closes the first document before the file is opened again, so whatever the
        // second one knows must have come from the file.
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        doc.GetDocProperties()->m_strAuthor = "Ann";
        doc.GetDocProperties()->m_strTitle = "Rack";
        ASSERT_TRUE(doc.DoSave(first.c_str()));
        EXPECT_EQ(doc.GetTitle(), "first");
        EXPECT_FALSE(doc.IsModified());
    }
    TestDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(first.c_str()));
    EXPECT_TRUE(reopened.messages.empty());
    EXPECT_EQ(reopened.reports, 0);
    // Here the two versions are told apart: the body's own version, and the version of the program
    // that wrote the file, taken from the header.
    EXPECT_EQ(reopened.GetDocVersion(), kProjectBodyVersion);
    EXPECT_EQ(reopened.GetFileVersion(), kProgramVersion);
    EXPECT_EQ(reopened.GetDocProperties()->m_strAuthor, "Ann");
    EXPECT_EQ(reopened.GetCurrentObject(), reopened.GetPackageRoot());
    EXPECT_EQ(reopened.GetShownRoot(), reopened.GetPackageRoot());
    EXPECT_EQ(reopened.GetFolder(), CString(m_folder.string() + "/"));
    ASSERT_TRUE(reopened.DoSave(second.c_str()));

    const FileBytes a = ReadAll(first);
    // Without this check, two files that could not be read would pass as identical.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, ReadAll(second));
    // Header, empty thumbnail, the properties as author, company, subject, title.
    EXPECT_EQ(std::string(a.data(), 20), "Sorvik Project File ");
    const std::size_t header = 32 + MakeCompanionVersionsText().GetLength();
    EXPECT_EQ(std::string(a.data() + header, 4), std::string(4, '\0'));
    // The literal is split in two because a hex escape takes all the hex digits that follow, and
    // "\x03A" would read the A of Ann as one of them.
    EXPECT_EQ(std::string(a.data() + header + 4, 4), "\x03" "Ann");
    // Company and subject are empty, one zero byte each, before the length 4 and "Rack". The
    // explicit length 7 is needed because the text would otherwise end at its first zero byte.
    EXPECT_EQ(std::string(a.data() + header + 8, 7), std::string("\0\0\x04Rack", 7));
    // The strings take 4 + 3 + 4 bytes, so the body version starts at header + 15. It is stored
    // with the low byte first: 0x14000000 becomes 00 00 00 14.
    EXPECT_EQ(std::string(a.data() + header + 15, 4), std::string("\0\0\0\x14", 4));
}

TEST_F(CSorvikDocTest, AComponentBoundToItselfReopensBoundAndGoesWithTheDocument)
{
    // A power that follows the component's own temperature: the component's set refers back to
    // the component, a cycle that the document breaks when it lets its trees go.
    const int baseline = CNodeLink::GetLiveLinkCount();
    const std::string path = PathOf("bound.hcc");
    {
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ObjRefHolder<CCompObj> heat = CreateComponent(PROPS_HS3, GEOM_BOX);
        heat->SetName("Heat");
        // From here on the component is held by its own property set. Reference counting alone
        // would never free such a pair.
        DynamicDowncast<CProps_HSx>(heat->GetProps())
            ->GetTemperaturePower()
            .SetBoundNode(0, heat.Get());
        doc.GetComponentsRoot()->AddChild(heat.Get());
        ASSERT_TRUE(doc.DoSave(path.c_str()));
    }
    // Checked after the block has ended, when both the document and the test's own holder are
    // gone. A count above the baseline means that the cycle kept the tree alive.
    EXPECT_EQ(CNodeLink::GetLiveLinkCount(), baseline) << "the closed document kept its tree";
    {
        TestDoc reopened;
        ASSERT_TRUE(reopened.OpenDocumentFile(path.c_str()));
        CGroupObj* root = reopened.GetComponentsRoot();
        ASSERT_EQ(root->GetChildCount(), 1);
        CCompObj* heat = root->GetChild(0)->AsCompObj();
        ASSERT_NE(heat, nullptr);
        const auto* props = DynamicDowncast<CProps_HSx>(heat->GetProps());
        ASSERT_NE(props, nullptr);
        // The reference must lead to the component that was just read, by pointer. An unresolved
        // link or a second copy of the component would fail here.
        EXPECT_EQ(props->GetTemperaturePower().GetBoundNode(0), heat);
    }
    EXPECT_EQ(CNodeLink::GetLiveLinkCount(), baseline);
}

TEST_F(CSorvikDocTest, BodyVersionAboveTwentyIsRefusedWithTheHeaderVersion)
{
    const std::string path = PathOf("newer.hcc");
    {
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_TRUE(doc.DoSave(path.c_str()));
    }
    struct Case
    {
        std::uint32_t version;
        bool loads;
    };
    // The limit is exact. 0x14000000 still loads, and one more in the lowest byte is already
    // refused, so the whole number is compared and not just its top byte.
    for (const Case& test : {Case{0x14000000u, true}, Case{0x14000001u, false},
                             Case{0x15000000u, false}})
    {
        SCOPED_TRACE(test.version);
        FileBytes bytes = ReadAll(path);
        // Writes the version low byte first: 0x14000001 becomes 01 00 00 14. The patch hits the
        // right place because the project was saved without a thumbnail and with empty properties.
        for (int i = 0; i < 4; ++i)
            bytes[BodyVersionOffset() + i] = static_cast<char>(test.version >> (8 * i));
        WriteAll(path, bytes);
        TestDoc doc;
        // The file is read whole into a scratch document first: a refusal is that
        // document's box.
        CScriptedUiService ui;
        const TScopedRegistration<IUiService> uiRegistration(ui);
        EXPECT_EQ(doc.OpenDocumentFile(path.c_str()) != FALSE, test.loads);
        if (test.loads)
        {
            EXPECT_TRUE(ui.GetBoxes().empty());
            continue;
        }
        ASSERT_EQ(ui.GetBoxes().size(), 1u);
        // The version named is the one in the header, the program that wrote the file. It is the
        // same for both refused files although their body versions differ.
        EXPECT_EQ(ui.GetBoxes()[0].text, "The project file was created with newer Pre-processor "
                                   "version 21.00.0100.\nPlease upgrade your product "
                                   "installation and retry.");
        // Reported once: the refusal is no second error.
        EXPECT_EQ(doc.reports, 0);
        EXPECT_EQ(doc.GetPackageRoot(), nullptr);
    }
}

TEST_F(CSorvikDocTest, FailedSaveKeepsTheOldFile)
{
    const std::string path = PathOf("kept.hcc");
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    const FileBytes before = ReadAll(path);
    doc.GetDocProperties()->m_strAuthor = "Someone else";
    // A failed save must leave this flag set. Clearing it would let the user close the document
    // without being asked about the lost changes.
    doc.SetModifiedFlag(TRUE);

    // The amounts stop the save at its first byte, inside the header, further on and near the end.
    // The longer author makes the new file larger than the old one, so even the old size less one
    // byte is too little.
    for (long room : {0L, 20L, 100L, static_cast<long>(before.size()) - 1})
    {
        SCOPED_TRACE(room);
        doc.failAfterBytes = room;
        EXPECT_FALSE(doc.DoSave(path.c_str()));
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_TRUE(doc.IsModified());
    }
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_folder))
        ++files;
    // The file itself is the only entry. The failed attempts may leave neither a temporary file
    // nor a backup.
    EXPECT_EQ(files, 1);
}

TEST_F(CSorvikDocTest, SaveIntoReadOnlyFolderKeepsTheOldFile)
{
    const std::string path = PathOf("kept.hcc");
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    const FileBytes before = ReadAll(path);
    // Write permission alone is taken away, so the old file can still be read and the folder
    // listed for the checks below.
    fs::permissions(m_folder, fs::perms::owner_write | fs::perms::group_write |
                                  fs::perms::others_write,
                    fs::perm_options::remove);
    // Permissions do not bind the superuser: the writing layer refuses as the folder would.
    const CReplacementFailurePoint readOnly(CFileReplacement::Step::Create, EACCES);
    EXPECT_FALSE(doc.DoSave(path.c_str()));
    EXPECT_EQ(doc.reports, 1);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(FileNames(), std::set<std::string>{"kept.hcc"});
}

TEST_F(CSorvikDocTest, SaveThatCannotKeepTheBackupKeepsEverything)
{
    const std::string path = PathOf("a.hcc");
    const std::string backup = PathOf("a.Backup.hcc");
    {
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_TRUE(doc.DoSave(path.c_str()));
    }
    const FileBytes original = ReadAll(path);
    WriteAll(backup, FileBytes{'o', 'l', 'd'});
    // Puts a folder with a file in it where the backup should go. Since the folder is not empty,
    // it cannot be removed or replaced by a plain file operation.
    const auto blockByFolder = [&]
    {
        fs::remove(backup);
        fs::create_directory(backup);
        WriteAll(backup + "/inside", FileBytes{'k'});
    };
    const struct
    {
        const char* what;
        CFileReplacement::Step step;
        int error;
        bool folder;
    } cases[] = {
        {"a disk that fills during the copy", CFileReplacement::Step::Write, ENOSPC, false},
        {"a copy that never reaches the disk", CFileReplacement::Step::Sync, EIO, false},
        {"a folder in the backup's place", CFileReplacement::Step::Create, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.folder)
            blockByFolder();
        // Opening the file anew marks the backup as pending again, so each case really reaches the
        // step that copies the old file.
        TestDoc doc;
        ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
        doc.GetDocProperties()->m_strAuthor = "changed";
        doc.SetModifiedFlag(TRUE);
        {
            const CReplacementFailurePoint failure(c.step, c.error);
            EXPECT_FALSE(doc.DoSave(path.c_str()));
        }
        EXPECT_EQ(doc.reports, 1);
        // The project file must not be replaced while its old content has no copy. If the new file
        // were put in place first, a failed backup would lose the original.
        EXPECT_EQ(ReadAll(path), original);
        if (c.folder)
            EXPECT_EQ(ReadAll(backup + "/inside"), FileBytes{'k'});
        else
            EXPECT_EQ(ReadAll(backup), (FileBytes{'o', 'l', 'd'}));
        EXPECT_EQ(FileNames(), (std::set<std::string>{"a.hcc", "a.Backup.hcc"}));
        // The next save tries again.
        EXPECT_TRUE(doc.IsBackupPending());
        EXPECT_TRUE(doc.IsModified());
    }
    // The last case left a folder with content, which fs::remove would not delete. With the
    // obstacle gone an ordinary save has to make the backup.
    fs::remove_all(backup);
    TestDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    EXPECT_EQ(ReadAll(backup), original);
}

TEST_F(CSorvikDocTest, SaveRemovesWhatAKilledSaveOfTheFileLeft)
{
    const std::string path = PathOf("a.hcc");
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    // The whole new file of a save that was killed before its rename, and one of another
    // project beside it.
    WriteAll(path + ".~31337-0", ReadAll(path));
    WriteAll(PathOf("b.hcc.~31337-1"), FileBytes{'b'});
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    EXPECT_EQ(FileNames(), (std::set<std::string>{"a.hcc", "b.hcc.~31337-1"}));
}

TEST_F(CSorvikDocTest, FirstSaveAfterOpeningKeepsTheOldFileAsBackup)
{
    const std::string path = PathOf("a.hcc");
    const std::string backup = PathOf("a.Backup.hcc");
    {
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        doc.GetDocProperties()->m_strAuthor = "one";
        ASSERT_TRUE(doc.DoSave(path.c_str()));
    }
    EXPECT_FALSE(fs::exists(backup)); // nothing was there to keep
    const FileBytes original = ReadAll(path);
    TestDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    // Opening sets the flag, and the first good save copies the file as it was opened and clears
    // it. The backup thus holds the state before this session, author "one", not the state before
    // the latest save.
    EXPECT_TRUE(doc.IsBackupPending());
    doc.GetDocProperties()->m_strAuthor = "two";
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    EXPECT_EQ(ReadAll(backup), original);
    EXPECT_FALSE(doc.IsBackupPending());
    doc.GetDocProperties()->m_strAuthor = "three";
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    EXPECT_EQ(ReadAll(backup), original); // later saves keep no further backup
    EXPECT_NE(ReadAll(path), original);
}

TEST_F(CSorvikDocTest, ThumbnailIsTheDrawnPictureOrNothing)
{
    // Draws a four-byte picture, or with draws off reports success without making a file. The save
    // must go by the file it finds, not by the return value alone.
    class PictureDoc : public TestDoc
    {
    public:
        std::string picture;
        bool draws = true;
        bool WriteViewPicture(const CString& path) override
        {
            if (!draws)
                return true; // claims a picture but leaves no file
            picture = path.str();
            WriteAll(picture, FileBytes{'P', 'C', 'X', '!'});
            return true;
        }
    };
    const std::string path = PathOf("thumb.hcc");
    PictureDoc doc;
    doc.SetTempFolder(m_folder.string().c_str());
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    // The document picks the name itself, in the folder set by SetTempFolder. The path is
    // remembered to check that the file is gone after the save.
    EXPECT_EQ(doc.picture, PathOf("~temp-bitmap.dat"));
    EXPECT_FALSE(fs::exists(doc.picture)); // the drawing is deleted after use
    const FileBytes bytes = ReadAll(path);
    const std::size_t header = 32 + MakeCompanionVersionsText().GetLength();
    // The count 4 is stored low byte first and the picture's bytes follow it unchanged. The length
    // 8 is given because the literal contains zero bytes.
    EXPECT_EQ(std::string(bytes.data() + header, 8), std::string("\x04\0\0\0PCX!", 8));
    // The thumbnail is skipped on reading.
    TestDoc reader;
    EXPECT_TRUE(reader.OpenDocumentFile(path.c_str()));

    doc.draws = false;
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    // With no picture the count is 0 and the properties follow at once, so the file has the same
    // form as one from a document that cannot draw.
    EXPECT_EQ(std::string(ReadAll(path).data() + header, 4), std::string(4, '\0'));
}

TEST_F(CSorvikDocTest, BackupNames)
{
    // ".Backup" goes before the last extension, so "a.b.hcc" keeps its ".b". A dot in a folder
    // name is no extension: in "/p.d/a" the word is added at the end.
    EXPECT_EQ(CSorvikDoc::MakeBackupPath("/p/a.hcc"), "/p/a.Backup.hcc");
    EXPECT_EQ(CSorvikDoc::MakeBackupPath("/p.d/a"), "/p.d/a.Backup");
    EXPECT_EQ(CSorvikDoc::MakeBackupPath("a.b.hcc"), "a.b.Backup.hcc");
}

TEST_F(CSorvikDocTest, DamagedFilesAreRefusedWithoutHarm)
{
    const std::string good = PathOf("good.hcc");
    const std::string bad = PathOf("bad.hcc");
    {
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_TRUE(doc.DoSave(good.c_str()));
    }
    const FileBytes bytes = ReadAll(good);
    // Cuts of the file: each must fail cleanly. Every cut inside the header, then a spread of
    // cuts through the body (each open sets up a whole document).
    for (std::size_t length = 0; length + 4 < bytes.size();
         length += length < BodyVersionOffset() + 8 ? 1 : 13)
    {
        SCOPED_TRACE(length);
        WriteAll(bad, FileBytes(bytes.begin(), bytes.begin() + static_cast<long>(length)));
        TestDoc doc;
        EXPECT_FALSE(doc.OpenDocumentFile(bad.c_str()));
        // No half-read tree may stay in the document after a refusal. The document was never given
        // a project, so the root has to be null.
        EXPECT_EQ(doc.GetPackageRoot(), nullptr);
    }
    // Bytes flipped all over the file: an error or a document, never a crash.
    for (std::size_t at = 0; at < bytes.size(); at += 9)
    {
        FileBytes damaged = bytes;
        // Exclusive-or with 0xFF turns over all eight bits, so the byte is certain to change: a
        // length of 0x04 becomes 0xFB, for example.
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        WriteAll(bad, damaged);
        TestDoc doc;
        if (doc.OpenDocumentFile(bad.c_str()))
        {
            EXPECT_NE(doc.GetPackageRoot(), nullptr);
            // When a damaged file does open, its shown root may be missing, but if there is one it
            // must belong to a tree of this document and not point elsewhere.
            EXPECT_TRUE(doc.GetShownRoot() == nullptr ||
                        doc.GetNodeTree(doc.GetShownRoot()) != 0);
        }
    }
    // A huge thumbnail count is refused before anything is allocated for it.
    FileBytes huge = bytes;
    // The count sits in the four bytes before the four empty property strings, eight bytes before
    // the body version. Setting its highest byte to 0x7F makes it 0x7F000000, about two thousand
    // million bytes.
    const std::size_t count = BodyVersionOffset() - 8;
    huge[count + 3] = 0x7F;
    WriteAll(bad, huge);
    TestDoc doc;
    EXPECT_FALSE(doc.OpenDocumentFile(bad.c_str()));
}

TEST_F(CSorvikDocTest, MissingFileLeavesTheProjectAlone)
{
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    CPackageObj* package = doc.GetPackageRoot();
    EXPECT_FALSE(doc.OpenDocumentFile(PathOf("none.hcc").c_str()));
    EXPECT_FALSE(doc.OpenDocumentFile(m_folder.string().c_str())); // a folder is no file
    ASSERT_EQ(doc.messages.size(), 2u);
    EXPECT_EQ(doc.messages[0], CString("The file '") + PathOf("none.hcc") + "' does not exist.");
    // The same pointer as before: neither failed open may close the project first. The file has to
    // be found before the current contents are let go.
    EXPECT_EQ(doc.GetPackageRoot(), package);
}

TEST_F(CSorvikDocTest, WhatIsNoFileIsRefusedAsNoProjectWithoutWaiting)
{
    const std::string pipe = PathOf("pipe.hcc");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string socketPath = PathOf("socket.hcc");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array, and a temporary folder can have a long name. This check
    // keeps the copy below within its bounds.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);

    // A reader that waits on the pipe for a writer would hang the test: after a while a
    // writer comes and goes, which lets such a reader see the end and fail the test instead.
    std::atomic<bool> done{false};
    std::atomic<bool> rescued{false};
    std::thread watchdog(
        [&]
        {
            // The watchdog waits up to 100 times 100 ms, about ten seconds, and looks at done on
            // each round, so a test that passes is hardly delayed by it.
            for (int i = 0; i < 100 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            while (!done)
            {
                // Opening a pipe for writing without waiting succeeds only while somebody has it
                // open for reading. Success therefore proves that the document was reading the
                // pipe, and rescued records it.
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                {
                    rescued = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });

    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    CPackageObj* package = doc.GetPackageRoot();
    for (const std::string& path : {pipe, socketPath, std::string("/dev/null")})
    {
        SCOPED_TRACE(path);
        const int reports = doc.reports;
        EXPECT_FALSE(doc.OpenDocumentFile(path.c_str()));
        // Refused with the message of any file that is no project.
        EXPECT_EQ(doc.reports, reports + 1);
        EXPECT_EQ(doc.GetPackageRoot(), package);
        // ReadFromFile is tried as well because it can be called without OpenDocumentFile in front
        // of it, and it must refuse the same paths without waiting.
        CSorvikDoc reader;
        EXPECT_EQ(reader.ReadFromFile(path.c_str()), 0);
    }
    EXPECT_TRUE(doc.messages.empty());
    // The flag has to be set before the join, since the watchdog loops until it sees it. rescued
    // is read after the join, when it can no longer change.
    done = true;
    watchdog.join();
    ::close(listener);
    EXPECT_FALSE(rescued) << "the pipe was read";
}

TEST_F(CSorvikDocTest, FileNamesThatAreNoUtf8Open)
{
    // Neither 0xE9 before a space nor 0xFF is valid UTF-8. The name has to pass as plain bytes
    // through saving, opening, the title and the backup name; any conversion would change it or
    // fail.
    const std::string path = PathOf("caf\xE9 \xFF.hcc");
    {
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        doc.GetDocProperties()->m_strAuthor = "Renee";
        ASSERT_TRUE(doc.DoSave(path.c_str()));
    }
    TestDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    EXPECT_EQ(doc.GetPathName().str(), path);
    EXPECT_EQ(doc.GetTitle().str(), "caf\xE9 \xFF");
    EXPECT_EQ(doc.GetDocProperties()->m_strAuthor, "Renee");
    doc.SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    EXPECT_TRUE(fs::exists(PathOf("caf\xE9 \xFF.Backup.hcc")));
}

TEST_F(CSorvikDocTest, OnlyTheNewProjectsTitleIsUntitled)
{
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    const struct
    {
        // The comparison is exact: a project titled "untitled" in small letters is a named one,
        // and so is one with an empty title.
        const char* title;
        bool untitled;
    } cases[] = {{"Untitled", true}, {"Fan", false}, {"untitled", false}, {"", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        doc.SetTitle(c.title);
        EXPECT_EQ(doc.IsUntitled(), c.untitled);
    }
}

TEST_F(CSorvikDocTest, ReadAndWriteFileLeavePathAndFlagsAlone)
{
    const std::string path = PathOf("copy.hcc");
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    doc.SetModifiedFlag(TRUE);
    // Writes a copy. Unlike DoSave, it leaves the title and the modified flag as they were, so the
    // project still counts as unsaved.
    EXPECT_EQ(doc.WriteToFile(path.c_str()), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    TestDoc other;
    ASSERT_TRUE(other.NewDocument());
    other.SetModifiedFlag(TRUE);
    // The object id is compared and not the pointer, because the new root may be given the memory
    // of the old one and so have the same address.
    const int before = other.GetPackageRoot()->GetObjectId();
    EXPECT_EQ(other.ReadFromFile(path.c_str()), 1);
    EXPECT_EQ(other.GetTitle(), "Untitled");
    EXPECT_TRUE(other.IsModified());
    ASSERT_NE(other.GetPackageRoot(), nullptr);
    EXPECT_NE(other.GetPackageRoot()->GetObjectId(), before);
    EXPECT_EQ(other.ReadFromFile(PathOf("none.hcc").c_str()), 0);
    // A damaged file leaves no half-read project behind.
    FileBytes cut = ReadAll(path);
    // Half the file contains a complete header, so the read gets well under way before it fails.
    // The root and the global settings must then both be null, while the title stays.
    cut.resize(cut.size() / 2);
    WriteAll(PathOf("cut.hcc"), cut);
    EXPECT_EQ(other.ReadFromFile(PathOf("cut.hcc").c_str()), 0);
    EXPECT_EQ(other.GetPackageRoot(), nullptr);
    EXPECT_EQ(other.GetGlobalSettingsObject(), nullptr);
    EXPECT_EQ(other.GetTitle(), "Untitled");
    EXPECT_EQ(doc.WriteToFile((m_folder / "no" / "such.hcc").string().c_str()), 0);
}

TEST_F(CSorvikDocTest, OpeningTakesTheStoredLetterCase)
{
    const std::string path = PathOf("Mixed.hcc");
    {
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_TRUE(doc.DoSave(path.c_str()));
    }
    TestDoc doc;
    // No file of this spelling exists; the folder holds "Mixed.hcc". The document has to take over
    // the name as the folder stores it, for both the path and the title.
    doc.SetPathName(PathOf("mixed.HCC").c_str());
    EXPECT_EQ(doc.GetTitle(), "Mixed");
    EXPECT_EQ(doc.GetPathName(), CString(path));
}

TEST_F(CSorvikDocTest, AfterLoadPutsGroupOriginsOnTheirContents)
{
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->GetTransform().SetTranslation(TPoint3D{10.0, 0.0, 0.0});
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    ASSERT_TRUE(block);
    block->SetSize(TPoint3D{1.0, 1.0, 1.0});
    // The block's position is relative to its group, so its place in the project is 10 + 2, 3 and
    // 4, that is 12, 3, 4. Moving the group's origin must not change that sum.
    block->GetTransform().SetTranslation(TPoint3D{2.0, 3.0, 4.0});
    group->AddChild(block.Get());
    ObjRefHolder<CGroupObj> locked(new CGroupObj);
    ObjRefHolder<CCompObj> other = CreateComponent(0, 1);
    other->GetTransform().SetTranslation(TPoint3D{5.0, 5.0, 5.0});
    locked->AddChild(other.Get());
    // A locked group keeps its own origin, so its child stays at 5, 5, 5 although the origin is
    // not on the contents.
    locked->ModifyFlags(NODE_POS_LOCKED, 0);
    doc.GetComponentsRoot()->AddChild(group.Get());
    doc.GetComponentsRoot()->AddChild(locked.Get());

    doc.AfterLoad();
    // The group takes over the block's offset of 2, 3, 4 and the block goes to zero. Its place in
    // the project is the same as before.
    EXPECT_EQ(group->GetTransform().GetTranslation(), (TPoint3D{12.0, 3.0, 4.0}));
    EXPECT_EQ(block->GetTransform().GetTranslation(), (TPoint3D{0.0, 0.0, 0.0}));
    EXPECT_EQ(other->GetTransform().GetTranslation(), (TPoint3D{5.0, 5.0, 5.0}));
    // A second pass finds nothing to move: files stay stable across saves.
    doc.AfterLoad();
    EXPECT_EQ(group->GetTransform().GetTranslation(), (TPoint3D{12.0, 3.0, 4.0}));
}

// ---- Update hints ---------------------------------------------------------------------------

TEST_F(CSorvikDocTest, BatchesGatherBitsUntilTheOutermostLevelCloses)
{
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    RecordingListener listener;
    doc.AddListener(&listener);

    doc.BeginUpdateBatch();
    doc.NotifyUpdate(nullptr, 0x400, nullptr);
    doc.BeginUpdateBatch();
    doc.NotifyUpdate(nullptr, 0x800, nullptr);
    // Closing an inner level passes its bits on to the level around it and tells nobody. The outer
    // close then sends 0x400 and 0x800 as one hint, 0xC00.
    doc.EndUpdateBatch(true);
    EXPECT_TRUE(listener.hints.empty());
    doc.EndUpdateBatch(true);
    ASSERT_EQ(listener.hints.size(), 1u);
    EXPECT_EQ(listener.hints[0], 0xC00u);

    // Dropped bits, and an empty outermost level still notifies with 0.
    listener.hints.clear();
    doc.BeginUpdateBatch();
    doc.BeginUpdateBatch();
    doc.NotifyUpdate(nullptr, 0x1000, nullptr);
    // false throws away the bits gathered in this level alone. The outer level has none of its
    // own, so the listener is called with 0: closing the outermost level always shows itself here.
    doc.EndUpdateBatch(false);
    doc.EndUpdateBatch(true);
    ASSERT_EQ(listener.hints.size(), 1u);
    EXPECT_EQ(listener.hints[0], 0u);

    // Bit 31 is sign-extended when the level closes.
    listener.hints.clear();
    doc.BeginUpdateBatch();
    doc.NotifyUpdate(nullptr, 0x80000000u, nullptr);
    doc.EndUpdateBatch(true);
    ASSERT_EQ(listener.hints.size(), 1u);
    // The gathered bits pass through a signed 32-bit value, so bit 31 fills the upper half. A
    // listener that tests high bits will see them set after such a batch.
    EXPECT_EQ(listener.hints[0], 0xFFFFFFFF80000000ull);

    // Deleting the contents leaves no level open, whatever was open before.
    doc.BeginUpdateBatch();
    doc.BeginUpdateBatch();
    // Two levels are left open on purpose. If they survived, the next project's hints would be
    // gathered and not delivered.
    doc.DeleteContents();
    EXPECT_EQ(doc.GetOpenBatchLevels(), 0);
    doc.RemoveListener(&listener);
}

TEST_F(CSorvikDocTest, NodeDestroyedNoticeBypassesAnOpenBatch)
{
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    RecordingListener listener;
    doc.AddListener(&listener);
    CNodeObj* anchor = doc.GetComponentsRoot();
    doc.GetSelection().SetSelectionAnchor(anchor);

    doc.BeginUpdateBatch();
    // The notice cannot wait: by the time the batch closes the node would be gone, and listeners
    // would be handed a pointer to freed memory. The anchor, which named the node, falls back to
    // the current object.
    doc.NotifyUpdate(nullptr, kHintNodeDeleted | 0x400, anchor);
    // At once, and only the high bits; the low ones wait for the batch.
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), doc.GetCurrentObject());
    ASSERT_EQ(listener.hints.size(), 1u);
    EXPECT_EQ(listener.hints[0], kHintNodeDeleted);
    doc.EndUpdateBatch(true);
    ASSERT_EQ(listener.hints.size(), 2u);
    // The bit that was split off is not lost. It arrives when the batch closes, without the
    // deletion bits that were already sent.
    EXPECT_EQ(listener.hints[1], 0x400u);

    // While the trees are replaced the anchor is cleared and not set again.
    doc.GetSelection().SetSelectionAnchor(anchor);
    // During a replacement the current object is itself about to go, so the anchor must not fall
    // back to it and ends as null.
    doc.SetReplacingTrees(true);
    doc.NotifyUpdate(nullptr, kHintNodeDeleted, anchor);
    doc.SetReplacingTrees(false);
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), nullptr);

    // No pointer of the document outlives the node it names.
    CNodeObj* current = doc.GetCurrentObject();
    ASSERT_EQ(current, doc.GetShownRoot());
    // The notice alone clears the pointers; the node is not actually destroyed here. The current
    // object and the shown root name the same node, so both have to become null from one notice.
    doc.NotifyUpdate(nullptr, kHintNodeDeleted, current);
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
    EXPECT_EQ(doc.GetShownRoot(), nullptr);
    doc.RemoveListener(&listener);
}

TEST_F(CSorvikDocTest, TreeChangesRenewTheShownRootsId)
{
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    CNodeObj* shown = doc.GetShownRoot();
    for (std::uint64_t hint : {0x400ull, 0x800ull, 0x2000ull})
    {
        // The id is read again on each pass because the pass before has already changed it.
        const int before = shown->GetObjectId();
        doc.NotifyUpdate(nullptr, hint, nullptr);
        EXPECT_NE(shown->GetObjectId(), before) << hint;
    }
    const int before = shown->GetObjectId();
    // This hint is the counterexample: the id must not change with every update, or whoever
    // compares ids would see a changed tree where there is none.
    doc.NotifyUpdate(nullptr, 0x1000, nullptr);
    EXPECT_EQ(shown->GetObjectId(), before);
}

TEST_F(CSorvikDocTest, ApplicationListenerHearsAfterTheDocumentsOwn)
{
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    std::vector<int> order;
    struct Ordered : IUpdateListener
    {
        std::vector<int>* order;
        int id;
        void OnUpdate(const void*, std::uint64_t, CObject*) override { order->push_back(id); }
    };
    Ordered own;
    own.order = &order;
    own.id = 1;
    Ordered application;
    application.order = &order;
    application.id = 2;
    doc.AddListener(&own);
    // The application listener is shared by all documents, not held by this one. The previous one
    // is kept and put back before the local object goes, or later tests would call into a dead
    // listener.
    IUpdateListener* before = CSorvikDoc::SetApplicationListener(&application);
    doc.NotifyUpdate(nullptr, 0x1, nullptr);
    CSorvikDoc::SetApplicationListener(before);
    doc.RemoveListener(&own);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// ---- Automatic save -------------------------------------------------------------------------

TEST_F(CSorvikDocTest, AutoSaveFiresAfterTheIntervalAcrossTheTickWrap)
{
    struct Case
    {
        std::uint32_t lastSave;
        std::uint32_t now;
        bool modified;
        bool editOpen;
        bool manipulating;
        bool fires;
    };
    // The interval of a new document is 600000 ticks and has to be exceeded, not just reached. In
    // the third case the tick count has wrapped: 600256 minus 0xFFFFFF00 in unsigned 32-bit
    // arithmetic is 600512, which is past the interval.
    const Case cases[] = {
        {1000, 1000 + 600000, true, false, false, false},     // exactly the interval
        {1000, 1000 + 600001, true, false, false, true},      // past it
        {0xFFFFFF00u, 600000 + 0x100, true, false, false, true}, // across the wrap
        {1000, 1000 + 700000, false, false, false, false},    // not modified
        {1000, 1000 + 700000, true, true, false, false},      // property dialog open
        {1000, 1000 + 700000, true, false, true, false},      // manipulator active
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.now);
        TestDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        doc.SetLastSaveTick(test.lastSave);
        doc.SetModifiedFlag(test.modified ? TRUE : FALSE);
        doc.SetObjectEditOpen(test.editOpen);
        doc.SetManipulating(test.manipulating);
        doc.tick = test.now;
        doc.OnIdle();
        EXPECT_EQ(doc.postedSaves, test.fires ? 1 : 0);
        // When the save is posted the last-save tick moves to now at once, without waiting for the
        // save itself. Otherwise each idle pass until the save is done would post another one.
        EXPECT_EQ(doc.GetLastSaveTick(), test.fires ? test.now : test.lastSave);
        // A second pass at the same tick finds the interval not yet passed.
        doc.OnIdle();
        EXPECT_EQ(doc.postedSaves, test.fires ? 1 : 0);
    }
}

TEST_F(CSorvikDocTest, AutoSaveOffOrNotInitialisedNeverFires)
{
    TestDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    doc.SetModifiedFlag(TRUE);
    // Ten million ticks have passed since tick 0 and the document is modified, so nothing but the
    // switch can hold the save back.
    doc.SetLastSaveTick(0);
    doc.tick = 10000000;
    doc.SetAutoSave(false, 600);
    doc.OnIdle();
    EXPECT_EQ(doc.postedSaves, 0);
    doc.SetAutoSave(true, 5);
    // Nothing but the auto-save setting has changed since the last pass, and now the save is
    // posted.
    doc.OnIdle();
    EXPECT_EQ(doc.postedSaves, 1);
    doc.DeleteContents();
    doc.SetModifiedFlag(TRUE);
    // The deleted document is marked modified and the interval passes again, so all the other
    // conditions hold. Not being initialised is what has to stop the save, as there is no project
    // to write.
    doc.tick += 10000000;
    doc.OnIdle();
    EXPECT_EQ(doc.postedSaves, 1);
}
} // namespace
