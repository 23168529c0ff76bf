// Configuration files: eight view states and nothing else, the automatic copy beside the
// project (written on close and when another project replaces a titled one, read after an
// open), the name rule, and files that cannot be written or read in full.
#include "document/CDocConfigFile.h"

#include "document/CSorvikDoc.h"

#include "document/IViewStates.h"

#include "views/CViewUndoState.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Collects error texts in place of showing them, so a test can check both how many errors an
// operation raised and their exact wording.
class ConfigDoc : public CQuietDoc
{
public:
    std::vector<CString> errors;
    void ShowError(const CString& text) override { errors.push_back(text); }
};

/// The application's file dialog of the configuration-file commands, answered by the test.
class CConfigHost : public CFakeDocumentHost
{
public:
    int dialogs = 0;
    bool cancelDialog = false;
    CString dialogChoice;
    // Leaves name untouched while dialogChoice is empty, so the caller gets back the name it
    // offered; that is how a test reads the proposal. With a choice set, name is overwritten even
    // when the dialog is cancelled, so callers have to go by the result.
    bool ChooseConfigFile(bool, CString& name) override
    {
        ++dialogs;
        if (!dialogChoice.IsEmpty())
            name = dialogChoice;
        return !cancelDialog;
    }
};

/// Panels whose views have the given kinds; records what it is asked to apply.
class FakePanels : public IViewStates
{
public:
    std::vector<int> kinds;
    std::vector<std::vector<int>> restored;

    // Gives one state per kind with no limit of eight, so cutting or filling the list is left to
    // the code under test. The zoom follows the kind, for example 13.0 for kind 3.
    void SaveViewStates(const CSorvikDoc&, ViewStateList& states) override
    {
        for (const int kind : kinds)
        {
            auto state = std::make_unique<CViewUndoState>();
            state->m_nViewKind = kind;
            state->m_dZoom2D = 10.0 + kind;
            states.push_back(std::move(state));
        }
    }
    // Adds one entry per call, even for an empty list, so the size of restored counts how often
    // states were applied. The cast relies on each state being a CViewUndoState.
    void RestoreViewStates(CSorvikDoc&, const ViewStateList& states) override
    {
        std::vector<int> read;
        for (const auto& state : states)
            read.push_back(static_cast<const CViewUndoState&>(*state).m_nViewKind);
        restored.push_back(read);
    }
};

class CSorvikDocConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_testFolder.Path();
        // The view-states pointer is global to the tests. The former value goes back in TearDown,
        // which runs before m_panels is destroyed, so no pointer to a dead fixture stays
        // registered.
        m_before = SetViewStates(&m_panels);
    }
    void TearDown() override { SetViewStates(m_before); }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    /// The view kinds of the states in a file, as many as can be read.
    static std::vector<int> KindsIn(const std::string& path, bool& atEnd)
    {
        std::vector<int> kinds;
        CFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead));
        CArchive ar(&file, CArchive::load);
        try
        {
            // The loop has no count of its own: it ends when ReadObject throws, at the end of the
            // data or at a broken record. A file with a ninth state would therefore show up as a
            // ninth kind.
            for (;;)
            {
                std::unique_ptr<CObject> state(ar.ReadObject(RUNTIME_CLASS(CViewUndoState)));
                kinds.push_back(static_cast<CViewUndoState&>(*state).m_nViewKind);
            }
        }
        catch (const std::exception&)
        {
        }
        // Tells a file that was used up from one where reading stopped with bytes left over.
        atEnd = ar.GetRemainingLength() == 0;
        return kinds;
    }

    CConfigHost m_host;
    // Declared after m_host so that it is destroyed first and the registration ends while the host
    // still exists.
    TScopedRegistration<IDocumentHost> m_hostRegistration{m_host};
    TempFolder m_testFolder{"sorvik-docscf"};
    fs::path m_folder;
    FakePanels m_panels;
    IViewStates* m_before = nullptr;
};

TEST_F(CSorvikDocConfigTest, NamesCutTheExtensionOfTheFileNameOnly)
{
    struct Case
    {
        const char* project;
        const char* automatic;
        const char* offered;
    };
    // A dot counts as an extension after the last separator, slash or backslash. So a.b.hcc loses
    // just .hcc, while the dot in the folder x.y leaves proj whole.
    const Case cases[] = {
        {"/p/a.hcc", "/p/a.autosave.scf", "/p/a.scf"},
        {"/p/a.b.hcc", "/p/a.b.autosave.scf", "/p/a.b.scf"},
        {"/p/x.y/proj", "/p/x.y/proj.autosave.scf", "/p/x.y/proj.scf"},
        {"C:\\x.y\\proj", "C:\\x.y\\proj.autosave.scf", "C:\\x.y\\proj.scf"},
        {"C:\\x\\a.hcc", "C:\\x\\a.autosave.scf", "C:\\x\\a.scf"},
        {"proj", "proj.autosave.scf", "proj.scf"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.project);
        EXPECT_EQ(CDocConfigFile::MakeFileName(test.project, true), test.automatic);
        EXPECT_EQ(CDocConfigFile::MakeFileName(test.project, false), test.offered);
    }
}

TEST_F(CSorvikDocConfigTest, FileHoldsEightStatesAndNoHeader)
{
    const std::string project = PathOf("a.hcc");
    ConfigDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(project.c_str()));
    // Ten kinds for eight places: the last two must be dropped, not written after the eighth.
    m_panels.kinds = {1, 2, 0, 1, 2, 2, 2, 2, 2, 2};
    ASSERT_TRUE(CDocConfigFile::Save(doc, true));
    bool atEnd = false;
    EXPECT_EQ(KindsIn(PathOf("a.autosave.scf"), atEnd), (std::vector<int>{1, 2, 0, 1, 2, 2, 2, 2}));
    EXPECT_TRUE(atEnd);

    // Fewer panels: empty states fill the eight places. The file starts with the first
    // object's class record.
    m_panels.kinds = {3};
    ASSERT_TRUE(CDocConfigFile::Save(doc, true));
    EXPECT_EQ(KindsIn(PathOf("a.autosave.scf"), atEnd),
              (std::vector<int>{3, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(atEnd);
    std::ifstream in(PathOf("a.autosave.scf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The class name ends at byte 6 + 14 = 20; a shorter file would make the substr calls below
    // fail or compare too little.
    ASSERT_GE(bytes.size(), 20u);
    // As in MFC archives, a new class is written as the tag FFFF, two bytes of schema, two of name
    // length, then the name at offset 6. Any header before the states would shift both checks.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFF");
    EXPECT_EQ(bytes.substr(6, 14), "CViewUndoState");
    EXPECT_TRUE(doc.errors.empty());
}

TEST_F(CSorvikDocConfigTest, OpeningAProjectAppliesItsCopyAndKeepsTheOneBefore)
{
    const std::string first = PathOf("first.hcc");
    const std::string second = PathOf("second.hcc");
    {
        // Creates both project files. Neither saving under a second name nor destroying the
        // document without closing it may leave a copy for the first, or the later checks would
        // start from a false state.
        ConfigDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_TRUE(doc.DoSave(first.c_str()));
        ASSERT_TRUE(doc.DoSave(second.c_str()));
    }
    ASSERT_FALSE(fs::exists(PathOf("first.autosave.scf")));
    ConfigDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    m_panels.kinds = {4, 5};
    // An untitled project leaves no copy when a file replaces it; no copy beside the file
    // changes no view.
    ASSERT_TRUE(doc.OpenDocumentFile(first.c_str()));
    EXPECT_FALSE(fs::exists(PathOf("Untitled.autosave.scf")));
    EXPECT_TRUE(m_panels.restored.empty());

    // A titled project keeps its panels beside it when another replaces it.
    ASSERT_TRUE(doc.OpenDocumentFile(second.c_str()));
    ASSERT_TRUE(fs::exists(PathOf("first.autosave.scf")));
    // Changed before reopening, so that getting 4 and 5 back proves they came from the first
    // project's file and not from the panels as they are now.
    m_panels.kinds = {6};
    ASSERT_TRUE(doc.OpenDocumentFile(first.c_str()));
    ASSERT_EQ(m_panels.restored.size(), 1u);
    EXPECT_EQ(m_panels.restored[0], (std::vector<int>{4, 5, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(doc.errors.empty());
}

TEST_F(CSorvikDocConfigTest, ClosingAnUntitledProjectWritesItsCopyInTheFolderItWasMadeIn)
{
    const fs::path before = fs::current_path();
    fs::current_path(m_folder);
    {
        ConfigDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        // Leaves the folder again before closing: the copy must go where the project was made, not
        // to the folder that is current at the close.
        fs::current_path(before);
        doc.OnCloseDocument();
        EXPECT_TRUE(doc.errors.empty());
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(m_folder / "Untitled.autosave.scf"));
}

TEST_F(CSorvikDocConfigTest, ShortFileGivesTheErrorAndAppliesWhatWasRead)
{
    const std::string project = PathOf("short.hcc");
    ConfigDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(project.c_str()));
    m_panels.kinds = {1, 2, 3};
    ASSERT_TRUE(CDocConfigFile::Save(doc, true));
    const std::string name = PathOf("short.autosave.scf");
    // Cut inside the fourth state: three are whole.
    const auto size = fs::file_size(name);
    // By the sum in StateNamedTwiceIsRefused the first state takes 444 bytes, 20 of them its class
    // record; later ones need a two-byte class tag instead, so 426. The file has 3426 bytes, an
    // eighth is 428, and the cut falls at 1324, 28 bytes past the third state's end at 1296.
    // Without the 40 it would fall at 1284, inside the third.
    fs::resize_file(name, 3 * (size / 8) + 40);
    EXPECT_FALSE(CDocConfigFile::Open(doc, true));
    ASSERT_EQ(doc.errors.size(), 1u);
    EXPECT_EQ(doc.errors[0], "Error loading configuration file!");
    ASSERT_EQ(m_panels.restored.size(), 1u);
    // A failed Open still changes the views, and a short list is passed on without the empty
    // states that Save adds.
    EXPECT_EQ(m_panels.restored[0], (std::vector<int>{1, 2, 3}));
}

TEST_F(CSorvikDocConfigTest, StateNamedTwiceIsRefused)
{
    const std::string project = PathOf("twice.hcc");
    ConfigDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(project.c_str()));
    m_panels.kinds = {1, 2};
    ASSERT_TRUE(CDocConfigFile::Save(doc, true));
    // The first state whole, then the tag that refers back to it (object index 2, after its
    // class at index 1).
    const std::string name = PathOf("twice.autosave.scf");
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // Comes to 444 bytes: the 20-byte class record, then the fields of one state. It must follow
    // the layout CViewUndoState writes; a wrong sum would put the tag in the middle of a state.
    const std::size_t first = 6 + 14 + 4 + 16 * 8 + 8 + 8 * 8 + 4 + 16 * 8 + 2 * 8 + 3 * 8 + 8 +
                              2 * 8 + 8 + 2 * 8;
    ASSERT_GT(bytes.size(), first);
    bytes.resize(first);
    // The length is given because the tag contains a zero byte, which would end a plain C string.
    // The low byte comes first.
    bytes += std::string("\x02\x00", 2);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Open reads them.
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(CDocConfigFile::Open(doc, true));
    ASSERT_EQ(doc.errors.size(), 1u);
    ASSERT_EQ(m_panels.restored.size(), 1u);
    EXPECT_EQ(m_panels.restored[0], (std::vector<int>{1}));
}

TEST_F(CSorvikDocConfigTest, FailedSaveKeepsTheFileAndShowsTheError)
{
    const std::string project = PathOf("keep.hcc");
    ConfigDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(project.c_str()));
    // A folder in the file's place cannot be replaced by the file.
    fs::create_directories(PathOf("keep.autosave.scf"));
    EXPECT_FALSE(CDocConfigFile::Save(doc, true));
    ASSERT_EQ(doc.errors.size(), 1u);
    EXPECT_EQ(doc.errors[0], "Error saving configuration file!");
    EXPECT_TRUE(fs::is_directory(PathOf("keep.autosave.scf")));
    // The failed save must not leave its ~write file beside the target.
    EXPECT_FALSE(fs::exists(PathOf("keep.autosave.scf.~write")));
}

TEST_F(CSorvikDocConfigTest, MenuCommandsAskForTheFile)
{
    const std::string project = PathOf("menu.hcc");
    ConfigDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave(project.c_str()));
    CString name;
    // The host has no choice set yet, so name comes back as the proposal, without the autosave
    // part.
    ASSERT_TRUE(CDocConfigFile::GetFileName(doc, name, true, false));
    EXPECT_EQ(name, PathOf("menu.scf"));
    EXPECT_EQ(m_host.dialogs, 1);

    m_host.dialogChoice = PathOf("chosen.scf");
    m_panels.kinds = {7};
    ASSERT_TRUE(CDocConfigFile::Save(doc, false));
    EXPECT_TRUE(fs::exists(PathOf("chosen.scf")));
    ASSERT_TRUE(CDocConfigFile::Open(doc, false));
    ASSERT_EQ(m_panels.restored.size(), 1u);
    EXPECT_EQ(m_panels.restored[0].front(), 7);

    m_host.cancelDialog = true;
    EXPECT_FALSE(CDocConfigFile::GetFileName(doc, name, false, false));

    // Without a document path the dialog still comes, but nothing is chosen.
    ConfigDoc empty;
    // The dialog now accepts and still answers chosen.scf, so the refusals below can come just
    // from the missing path.
    m_host.cancelDialog = false;
    m_host.dialogs = 0;
    CString none;
    EXPECT_FALSE(CDocConfigFile::GetFileName(empty, none, true, false));
    EXPECT_EQ(m_host.dialogs, 1);
    EXPECT_FALSE(CDocConfigFile::GetFileName(empty, none, true, true));
    EXPECT_FALSE(CDocConfigFile::Save(empty, true));
    // Having no path is a silent refusal, unlike a write that fails, which shows an error.
    EXPECT_TRUE(empty.errors.empty());
}
} // namespace
