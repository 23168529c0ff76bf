// CAppObj headless: start-up and shut-down (temporary folder, instance count, every seam's
// registration), the command-file mode's silent boxes, confirmations with the profile's
// options, the close question while a solver runs, change notification, idle listeners and the
// application commands' counting and update rules.
#include "AppTestSupport.h"

#include "app/IAppDialogs.h"

#include "views/base/IProjViewHost.h"

#include "solver/run/SolverServerSettings.h"

#include "document/CSorvikDoc.h"
#include "document/IDocumentHost.h"
#include "document/IMaterialNames.h"

#include "common/looks/IColorLookupTable.h"
#include "common/looks/ITextureLookup.h"
#include "model/ActiveDocument.h"
#include "model/IDefaultDocSettings.h"
#include "model/IObjectGrid.h"
#include "model/IPcbBoardAccess.h"
#include "model/IStudyConstraintTable.h"
#include "model/materials/MaterialNameLookup.h"

#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"
#include "platform/window/CWnd.h"
#include "ui/IDialogServices.h"

#include "foundation/CommandIds.h"

#include "tests/platform/TempFolder.h"

#include "platform/CScriptedUiService.h"
#include "platform/window/CWnd.h"
#include "platform/window/IPageSetup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Records notices and idle passes into one shared journal, by name.
class CRecorder : public IUpdateListener, public IIdleListener
{
public:
    // The journal is held by reference, so several recorders write into one vector and a test can
    // check the order between them. The vector must outlive each recorder that uses it.
    CRecorder(std::vector<std::string>& journal, std::string name)
        : m_journal(journal), m_name(std::move(name))
    {
    }
    void OnUpdate(const void*, std::uint64_t hints, CObject*) override
    {
        // The hints are written in decimal: a recorder named "first" that is told 0x40 adds
        // "first:64".
        m_journal.push_back(m_name + ":" + std::to_string(hints));
    }
    void OnIdle() override { m_journal.push_back(m_name + ":idle"); }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

// Dialogs the test says exist; records what ran.
class CFakeDialogs : public IAppDialogs
{
public:
    // Just these two dialogs exist here, so a probe of another dialog's command, such as the
    // materials library, shows how the application treats a missing one.
    bool HasDialog(EAppDialog dialog) const override
    {
        return dialog == EAppDialog::Parametrization || dialog == EAppDialog::OptCenter;
    }
    int RunModal(EAppDialog dialog, CSorvikDoc*, CWnd*) override
    {
        m_ran.push_back(dialog);
        // No message loop runs; the command gets IDOK at once, as if the user had accepted the
        // dialog.
        return IDOK;
    }
    CWnd* OpenOptCenter(CSorvikDoc&, CWnd*) override
    {
        // The window is a member, so the fake keeps owning it and must outlive the application's
        // use of the pointer. Null plays the window that could not be made.
        return m_optCenterOpens ? &m_sheet : nullptr;
    }

    // Filled by RunModal alone; opening the optimiser's sheet leaves no entry here.
    std::vector<EAppDialog> m_ran;
    bool m_optCenterOpens = true;
    /// Stands for the sheet's window; never made.
    CWnd m_sheet;
};

// Builds the application for each test but does not initialise it. Tests that need a running one
// call Start() and end with ExitInstance() themselves; others use the object just as constructed.
// The scripted UI service is registered throughout, so boxes land in m_ui instead of on a screen.
class CAppObjTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_testFolder.Path();
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
    }
    // Destroys the application while the UI service is still registered and the test folder still
    // exists, since those members go only after TearDown.
    void TearDown() override { m_app.reset(); }

    // A failed ASSERT leaves this helper only, not the calling test: the failure is recorded and
    // the test's next lines still run.
    void Start() { ASSERT_TRUE(m_app->InitInstance()); }

    // Folders named like the private temporary folder in the test's folder.
    std::vector<fs::path> PrivateFolders() const
    {
        std::vector<fs::path> found;
        // Looks one level deep only. rfind with position 0 is a prefix test: "~ctother" matches,
        // "my~ct" does not.
        for (const auto& entry : fs::directory_iterator(m_folder))
            if (entry.path().filename().string().rfind("~ct", 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    // Declared first and so destroyed last. Members go in reverse order: the application, the UI
    // registration, the UI service and then the folder, so nothing is taken away while a later
    // member still uses it.
    TempFolder m_testFolder{"app-obj"};
    fs::path m_folder;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    std::unique_ptr<CAppObj> m_app;
};

TEST_F(CAppObjTest, StartsAndShutsDownHeadless)
{
    Start();
    // An ASSERT, because the next line indexes the first folder found.
    ASSERT_EQ(PrivateFolders().size(), 1u);
    // The folder the application hands out lies one level inside the "~ct" folder, so it is the
    // parent that is compared.
    EXPECT_EQ(fs::path(m_app->GetTempFolder().GetString()).parent_path(), PrivateFolders()[0]);
    EXPECT_EQ(m_app->GetInstanceCounter().GetCount(), 1);
    EXPECT_EQ(GetAppObj(), m_app.get());
    ASSERT_NE(m_app->GetDocument(), nullptr);
    EXPECT_EQ(m_app->GetCurrentDocument(), m_app->GetDocument());
    EXPECT_FALSE(m_app->IsCommandFileMode());
    EXPECT_NE(m_app->GetUnitsTable(), nullptr);

    // Every seam the application implements is registered, and answers through it.
    EXPECT_TRUE(m_app->AreServicesRegistered());
    // The cast converts to the interface's pointer type before comparing; a base class can lie at
    // another address than the whole object.
    EXPECT_EQ(GetActiveSorvikDoc(), static_cast<IModelDocument*>(m_app->GetDocument()));
    // The const is part of the registry's key: TRegistry<const X> and TRegistry<X> are different
    // instantiations, so a lookup has to spell the type just as the registration did.
    EXPECT_EQ(&TRegistry<const IColorLookupTable>::Get(),
              static_cast<const IColorLookupTable*>(&m_app->GetColorTable()));
    EXPECT_EQ(&TRegistry<const IDefaultDocSettings>::Get(),
              static_cast<const IDefaultDocSettings*>(&m_app->GetProfile().m_defaults));
    EXPECT_EQ(&TRegistry<ITextureLookup>::Get(),
              static_cast<ITextureLookup*>(m_app->GetTextures().GetContainer()));
    EXPECT_EQ(&TRegistry<const IFontLookupTable>::Get(),
              static_cast<const IFontLookupTable*>(&m_app->GetFontTable()));
    EXPECT_NE(TRegistry<const IFontLookupTable>::Get().GetFont(1), nullptr);
    EXPECT_TRUE(TRegistry<IObjectGridFactory>::IsRegistered());
    EXPECT_TRUE(TRegistry<const IMaterialNames>::IsRegistered());
    // The free function leads to the application's own table while it runs; after ExitInstance it
    // answers with a different object, as checked below.
    EXPECT_EQ(&GetBuiltInMaterials(), &m_app->GetBuiltInMaterials());
    // A real lookup shows that the registered object does its work and is not merely present.
    EXPECT_EQ(TRegistry<const IMaterialNames>::Get().FindGasName(28.96, 1007, 0, 3.711, 78.6),
              "Air");
    EXPECT_TRUE(TRegistry<IPcbBoardAccess>::IsRegistered());
    EXPECT_TRUE(TRegistry<IStudyConstraintTable>::IsRegistered());
    EXPECT_TRUE(TRegistry<IDocumentHost>::IsRegistered());
    EXPECT_EQ(TRegistry<IDialogServices>::Get().GetUnitsTable(), m_app->GetUnitsTable());
    // The setter returns the listener it replaces, which is used here to read it. It has to be put
    // back at once, or the shut-down below would start without the application's listener.
    IUpdateListener* const ring = CSorvikDoc::SetApplicationListener(nullptr);
    EXPECT_NE(ring, nullptr);
    CSorvikDoc::SetApplicationListener(ring);

    // Shuts down without destroying the object, so its counter, tables and registration state can
    // still be read in the lines that follow.
    EXPECT_EQ(m_app->ExitInstance(), 0);
    EXPECT_EQ(m_app->GetInstanceCounter().GetCount(), 0);
    EXPECT_FALSE(m_app->AreServicesRegistered());
    EXPECT_FALSE(TRegistry<IActiveDocumentSource>::IsRegistered());
    EXPECT_FALSE(TRegistry<const IColorLookupTable>::IsRegistered());
    EXPECT_FALSE(TRegistry<const IFontLookupTable>::IsRegistered());
    EXPECT_FALSE(TRegistry<ITextureLookup>::IsRegistered());
    EXPECT_FALSE(TRegistry<IObjectGridFactory>::IsRegistered());
    EXPECT_FALSE(TRegistry<const IMaterialNames>::IsRegistered());
    EXPECT_FALSE(TRegistry<IDocumentHost>::IsRegistered());
    EXPECT_FALSE(TRegistry<IDialogServices>::IsRegistered());
    EXPECT_NE(&GetBuiltInMaterials(), &m_app->GetBuiltInMaterials());
    // Null as the former listener shows that shut-down had already taken the application's own
    // listener out.
    EXPECT_EQ(CSorvikDoc::SetApplicationListener(nullptr), nullptr);
    // The profile was written where the options said.
    EXPECT_TRUE(fs::exists(m_folder / "config"));

    // The folder is looked for only after the object is gone, so the check holds whether
    // ExitInstance or the destructor removes it.
    m_app.reset();
    EXPECT_TRUE(PrivateFolders().empty());
}

TEST_F(CAppObjTest, SecondInstanceSeesTwo)
{
    Start();
    TAppObjOptions options = TestAppOptions(m_folder);
    // Both sets of options come from the same test folder and lead to one shared counter, which is
    // why each object reads 2 below.
    CAppObj second(options);
    ASSERT_TRUE(second.InitInstance());
    EXPECT_EQ(m_app->GetInstanceCounter().GetCount(), 2);
    EXPECT_EQ(second.GetInstanceCounter().GetCount(), 2);
    // Each copy has its own private folder.
    EXPECT_NE(second.GetTempFolder(), m_app->GetTempFolder());
    EXPECT_EQ(PrivateFolders().size(), 2u);
    // The first copy sees the count fall through the shared counter, without doing anything
    // itself.
    second.ExitInstance();
    EXPECT_EQ(m_app->GetInstanceCounter().GetCount(), 1);
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, StaleCountRepairedAtStart)
{
    TAppObjOptions options = TestAppOptions(m_folder);
    CSharedCounter crashed;
    // Opened with the application's own block name and size so that both work on the same counter.
    // The object lives until the test ends, so the block is already there, with its wrong count,
    // when the application starts.
    ASSERT_TRUE(crashed.Open(options.sharedBlockName, kSorvikSharedBlockSize));
    crashed.Add(0, 4); // five counted, none running but the one starting now
    // Replaces the real count of running copies. With the answer 1, the four extra counts added
    // above must be gone after start-up, leaving 1.
    options.countRunningCopies = [] { return std::optional<int>(1); };
    CAppObj app(options);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.GetInstanceCounter().GetCount(), 1);
    app.ExitInstance();
}

TEST_F(CAppObjTest, NoPrivateFolderMeansNothingRemoved)
{
    TAppObjOptions options = TestAppOptions(m_folder);
    // A parent that does not exist makes creating the private folder fail. Start-up still
    // succeeds, and the empty path tells that there is no such folder.
    options.tempParent = (m_folder / "missing").c_str();
    // A bystander with the private folders' prefix: clean-up must go by the folder the application
    // made, not by the name pattern.
    fs::create_directories(m_folder / "~ctother");
    {
        // The inner scope destroys the application before the last check, so both ExitInstance and
        // the destructor have had their chance to remove folders.
        CAppObj app(options);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.GetTempFolder().IsEmpty());
        app.ExitInstance();
    }
    EXPECT_TRUE(fs::exists(m_folder / "~ctother"));
}

TEST_F(CAppObjTest, CommandFileModeShowsNoBoxes)
{
    TAppObjOptions options = TestAppOptions(m_folder);
    options.arguments = {"/c", "run.txt"};
    CAppObj app(options);
    // The mode writes its outputs into the folder it starts in.
    const fs::path start = fs::current_path();
    // The current folder belongs to the whole process, so it is put back straight after the call.
    // EXPECT does not leave the test on failure, so a wrong result still reaches the restoring
    // line.
    fs::current_path(m_folder);
    EXPECT_FALSE(app.InitInstance());
    fs::current_path(start);
    EXPECT_TRUE(app.IsCommandFileMode());
    // A UI service is registered here, so the answer 0 comes from the mode itself and not from a
    // missing service.
    EXPECT_EQ(app.DoMessageBox("asked", MB_YESNO), 0);
    EXPECT_TRUE(m_ui.GetBoxes().empty());
    EXPECT_EQ(app.GetUiMainWnd(), nullptr);
}

TEST_F(CAppObjTest, WithoutUserInterfaceBoxesAnswerZero)
{
    // Takes the fixture's service away for one call and then puts it back, because the fixture's
    // registration is still alive and tear-down follows. The application has not been started:
    // boxes can be asked for before InitInstance.
    TRegistry<IUiService>::Set(nullptr);
    EXPECT_EQ(m_app->DoMessageBox("asked", MB_OKCANCEL), 0);
    TRegistry<IUiService>::Set(&m_ui);
}

TEST_F(CAppObjTest, ConfirmationsFollowTheProfile)
{
    Start();
    TMiscSettings& misc = m_app->GetProfile().m_misc;
    // Each row pairs a profile option with the question it governs. The two delete questions share
    // one option, so switching it silences both.
    const struct
    {
        const char* name;
        int* option;
        BOOL (CAppObj::*confirm)();
        const char* text;
    } cases[] = {
        {"delete object", &misc.bConfirmDelete, &CAppObj::ConfirmDeleteObject,
         "Are you sure you want to delete this object?"},
        {"delete selected", &misc.bConfirmDelete, &CAppObj::ConfirmDeleteSelected,
         "Are you sure you want to delete selected objects?"},
        {"disable selected", &misc.bConfirmDisable, &CAppObj::ConfirmDisableSelected,
         "Are you sure you want to disable selected objects?"},
        {"change object", &misc.bConfirmMoveSize, &CAppObj::ConfirmChangeObject,
         "Are you sure you want to change this object?"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the boxes of the row before, so the count of 3 and the box at index 0 below
        // belong to this row.
        m_ui.Reset();
        *c.option = 0;
        // unique_ptr has no ->* operator, so the member pointer is applied to the raw pointer from
        // get().
        EXPECT_TRUE((m_app.get()->*c.confirm)());
        EXPECT_TRUE(m_ui.GetBoxes().empty());

        *c.option = 1;
        // Answers are used up in order, one for each call below. Only IDYES confirms; IDCANCEL
        // counts as a refusal just like IDNO.
        m_ui.QueueAnswers({IDYES, IDNO, IDCANCEL});
        EXPECT_TRUE((m_app.get()->*c.confirm)());
        EXPECT_FALSE((m_app.get()->*c.confirm)());
        EXPECT_FALSE((m_app.get()->*c.confirm)());
        ASSERT_EQ(m_ui.GetBoxes().size(), 3u);
        EXPECT_EQ(m_ui.GetBoxes()[0].text, c.text);
        EXPECT_EQ(m_ui.GetBoxes()[0].caption, "Sorvik");
        EXPECT_EQ(m_ui.GetBoxes()[0].type, MB_YESNO | MB_ICONWARNING);
    }
    m_app->ExitInstance();
}

// Pretends that a solver run is always going on and counts the requests to stop it, so the close
// question can be tested without a solver.
class CSolverRunningApp : public CAppObj
{
public:
    using CAppObj::CAppObj;
    BOOL IsSolverRunning() const override { return TRUE; }
    int RequestSolverStop() override
    {
        ++m_stops;
        return 1;
    }
    int m_stops = 0;
};

TEST_F(CAppObjTest, CanCloseAllAsksWhileSolverRuns)
{
    CSolverRunningApp app(TestAppOptions(m_folder));
    m_ui.QueueAnswers({IDOK, IDCANCEL});
    // The argument picks the wording: TRUE asks about closing the program, FALSE about opening a
    // new case. Accepting requests one stop; the cancelled second call leaves the count at 1.
    EXPECT_TRUE(app.CanCloseAll(TRUE));
    EXPECT_EQ(app.m_stops, 1);
    EXPECT_FALSE(app.CanCloseAll(FALSE));
    EXPECT_EQ(app.m_stops, 1);
    ASSERT_EQ(m_ui.GetBoxes().size(), 2u);
    EXPECT_EQ(m_ui.GetBoxes()[0].text, "The Solver will stop if you close Sorvik");
    EXPECT_EQ(m_ui.GetBoxes()[0].type, MB_OKCANCEL | MB_ICONWARNING);
    EXPECT_EQ(m_ui.GetBoxes()[1].text, "The Solver will stop if you open a new case now");

    // Without a solver run nothing is asked.
    m_ui.Reset();
    // The fixture's plain application has no run going, so it agrees without a box.
    EXPECT_TRUE(m_app->CanCloseAll(TRUE));
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

TEST_F(CAppObjTest, UpdatesReachDocumentThenListenersInOrder)
{
    Start();
    std::vector<std::string> journal;
    CRecorder document(journal, "doc");
    CRecorder first(journal, "first");
    CRecorder second(journal, "second");
    // This recorder sits in the document's own list, the other two in the application's, so the
    // journal shows which of the lists a call reaches and in what order.
    m_app->GetDocument()->AddListener(&document);
    m_app->AddUpdateListener(&first);
    m_app->AddUpdateListener(&second);
    EXPECT_FALSE(m_app->AddUpdateListener(&first)); // no duplicates

    // Set so that its clearing can be seen later: hint 0x4 leaves the run's document alone, hint
    // 0x40 forgets it.
    m_app->SetRunDocument(m_app->GetDocument());
    m_app->UpdateAll(nullptr, 0x4, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"doc:4", "first:4", "second:4"}));
    EXPECT_EQ(m_app->GetRunDocument(), m_app->GetDocument());

    // Hint 0x40: a new project forgets the document of the solver run.
    journal.clear();
    // Unlike UpdateAll, this call goes past the document: no "doc" entry appears in the journal.
    m_app->BroadcastUpdate(nullptr, 0x40, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:64", "second:64"}));
    EXPECT_EQ(m_app->GetRunDocument(), nullptr);

    // Units: hint 2 to the document and then everyone.
    journal.clear();
    m_app->OnUnitsChanged();
    EXPECT_EQ(journal, (std::vector<std::string>{"doc:2", "first:2", "second:2"}));

    // Without a current document only the listeners hear of it.
    journal.clear();
    // Only the current document is cleared. GetDocument() still returns the application's
    // document, which the clean-up below relies on.
    m_app->SetCurrentDocument(nullptr);
    m_app->UpdateAll(nullptr, 0x1, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:1", "second:1"}));

    // The recorders are locals registered by address, so they are taken out before shut-down and
    // before they go out of scope.
    m_app->RemoveUpdateListener(&first);
    m_app->RemoveUpdateListener(&second);
    m_app->GetDocument()->RemoveListener(&document);
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, TextureNoticesBecomeHints)
{
    Start();
    std::vector<std::string> journal;
    CRecorder listener(journal, "l");
    m_app->AddUpdateListener(&listener);
    // Starts from an unmodified project, so a set flag further down can only come from the texture
    // notices.
    m_app->GetDocument()->SetModifiedFlag(FALSE);
    m_app->GetTextures().OnTexturesResolved();
    m_app->GetTextures().OnTexturesLost();
    m_app->GetTextures().OnTextureMappingChanged();
    EXPECT_FALSE(m_app->GetDocument()->IsModified());
    // The project stores its textures by name.
    m_app->GetTextures().OnTextureNamesChanged();
    EXPECT_TRUE(m_app->GetDocument()->IsModified());
    // The entries follow the order of the calls: resolved gives bit 34, lost bit 32, and mapping
    // and names both give bit 33, written as 8589934592. The ull suffix is needed because these
    // shifts do not fit a 32-bit int.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "l:" + std::to_string(1ull << 34), "l:" + std::to_string(1ull << 32),
                           "l:" + std::to_string(1ull << 33), "l:" + std::to_string(1ull << 33)}));
    m_app->RemoveUpdateListener(&listener);
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, StartUpOpensTheStandardTexturesBesideTheProgram)
{
    Start();
    const CTexturesLibsContainer* const textures = m_app->GetTextures().GetContainer();
    ASSERT_NE(textures, nullptr);
    // An ASSERT, since the lines below index the first library. One entry also means that a fresh
    // profile adds no libraries of its own.
    ASSERT_EQ(textures->GetLibraries().size(), 1u);
    EXPECT_TRUE(textures->GetLibraries()[0]->IsStandard());
    EXPECT_EQ(textures->GetLibraries()[0]->GetName(), "Standard");
    // The standard library is not in the stored list.
    EXPECT_TRUE(m_app->GetProfile().GetTextureLibraries().empty());
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, IdleListenersInRegistrationOrder)
{
    std::vector<std::string> journal;
    CRecorder first(journal, "a");
    CRecorder second(journal, "b");
    // Registered in the opposite order to their names and declarations, so "b" before "a" can only
    // come from the order of registration.
    m_app->AddIdleListener(&second);
    m_app->AddIdleListener(&first);
    EXPECT_FALSE(m_app->OnIdle(0));
    EXPECT_EQ(journal, (std::vector<std::string>{"b:idle", "a:idle"}));
    m_app->RemoveIdleListener(&second);
    m_app->RemoveIdleListener(&first);
}

TEST_F(CAppObjTest, TheProjectViewsIdleListenersRunOnTheIdlePasses)
{
    Start();
    std::vector<std::string> journal;
    CRecorder view(journal, "view");
    // Goes through the registered seam as a view would; the listener must still be reached by the
    // application's own idle pass.
    IProjViewHost& host = TRegistry<IProjViewHost>::Get();
    EXPECT_TRUE(host.AddIdleListener(view));
    EXPECT_FALSE(host.AddIdleListener(view)) << "once only";
    m_app->OnIdle(0);
    // The pass after the removal must leave no trace. The single entry also proves that the
    // refused second registration did not make the first pass call the view twice.
    host.RemoveIdleListener(view);
    m_app->OnIdle(1);
    EXPECT_EQ(journal, std::vector<std::string>{"view:idle"});
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, TheViewsReadTheProfilesReverseWheelOption)
{
    Start();
    // The host is fetched once and the option changed afterwards, so it must read the profile at
    // each call and not keep a value from start-up.
    const IProjViewHost& host = TRegistry<IProjViewHost>::Get();
    for (const int option : {1, 0})
    {
        m_app->GetProfile().m_misc.bReverseMouseWheel = option;
        EXPECT_EQ(host.GetProfileViewOption(), option);
    }
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, LookupsAndTexts)
{
    EXPECT_EQ(m_app->GetFontTable().GetFont(1), nullptr); // fonts exist from start-up on
    Start();
    // Kinds 1 to 6 are the valid range; the neighbours 0 and 7 answer null instead of some default
    // font.
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_NE(m_app->GetFontTable().GetFont(kind), nullptr) << kind;
    EXPECT_EQ(m_app->GetFontTable().GetFont(0), nullptr);
    EXPECT_EQ(m_app->GetFontTable().GetFont(7), nullptr);
    EXPECT_NE(m_app->GetFontTable().GetFont(4), m_app->GetFontTable().GetFont(5));
    // The number of a colour is not its index in the profile's array: 15 reads element 12.
    EXPECT_EQ(m_app->GetColorTable().GetColor(15), m_app->GetProfile().m_viewColors[12]);
    EXPECT_EQ(m_app->GetSolverRunHost().GetStatusText(0), ">>>>>  Case converged");
    EXPECT_EQ(m_app->GetSolverRunHost().GetStatusText(9),
              "The specified Maximum Number of Iterations was reached. Case is not converged.");
    // One past the last text checked above: an unknown status gives an empty text, not an error.
    EXPECT_EQ(m_app->GetSolverRunHost().GetStatusText(10), "");
    EXPECT_EQ(m_app->GetOwnVersionText(), "21.00.0100");
    // The label takes 22 characters, the tab 1, the version 10 and the line end 2, which makes 35.
    // Whatever follows in the text is left open.
    EXPECT_EQ(CString(m_app->GetVersionInfoText()).Left(35),
              "Pre-processor version:\t21.00.0100\r\n");
    EXPECT_FALSE(m_app->GetIdfLoaderClsid(nullptr));
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, SessionLogFlushesToItsFile)
{
    // The application is not started here: the program log takes lines and writes them on a
    // freshly built object.
    const fs::path log = m_folder / "run.log";
    m_app->GetProgramLog().AppendSessionLog("started");
    // The file's folder does not exist, so the flush fails. The lines must then stay in memory,
    // and the next flush to a usable path writes them and empties the log.
    m_app->GetProgramLog().SetLogFilePath((m_folder / "missing" / "run.log").c_str());
    EXPECT_FALSE(m_app->GetProgramLog().FlushSessionLog());
    EXPECT_FALSE(m_app->GetProgramLog().GetSessionLog().GetText().IsEmpty());
    m_app->GetProgramLog().SetLogFilePath(log.c_str());
    EXPECT_TRUE(m_app->GetProgramLog().FlushSessionLog());
    EXPECT_TRUE(m_app->GetProgramLog().GetSessionLog().GetText().IsEmpty());
    // "started" and its line end make 8 bytes, so a larger file shows that the time stamp was
    // written too.
    EXPECT_GT(fs::file_size(log), 8u);
}

TEST_F(CAppObjTest, UpdateRulesWithoutDocumentDisableAndUncheck)
{
    Start();
    // Switched on first, so that the command shows a check mark with a document. The option stays
    // on, and the missing mark later is due to the missing document alone.
    m_app->GetProfile().m_misc.bSnapToAnchorLines = 1;
    const UINT viewFlags[] = {ID_VIEW_SHOWANCHORLINES, ID_VIEW_SHOWSNAPGRID,
                              ID_VIEW_SNAPTOANCHORLINES, ID_VIEW_SNAPTOGRID};
    EXPECT_EQ(ProbeCommand(*m_app, ID_VIEW_SNAPTOANCHORLINES).m_check, 1);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_FILE_NEW).m_enabled);

    m_app->SetCurrentDocument(nullptr);
    for (UINT id : viewFlags)
    {
        SCOPED_TRACE(id);
        const CProbeCmdUI ui = ProbeCommand(*m_app, id);
        EXPECT_FALSE(ui.m_enabled);
        EXPECT_EQ(ui.m_check, 0);
    }
    // The first and the last of the sixteen recent-file commands stand for the whole range.
    for (UINT id :
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, ID_VIEW_OPTCENTER})
    {
        SCOPED_TRACE(id);
        EXPECT_FALSE(ProbeCommand(*m_app, id).m_enabled);
    }
    // Commands that need no document stay as they are.
    EXPECT_TRUE(ProbeCommand(*m_app, ID_SUPPORT).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_UNITS_SETUP).m_enabled);
    // The view commands do nothing harmful without a document.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_VIEW_OPTCENTER, CN_COMMAND, nullptr, nullptr));
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, DialogCommandsNeedTheirDialog)
{
    Start();
    // The program's table has Find Object, the materials, data-centre, IC packages and PCB
    // components libraries, the options, the parametric study and the optimiser only: every
    // other subsystem's dialog command is disabled, not faked, although the seam is registered.
    // There is no tip file beside the test program, so Tip of the Day is disabled too.
    // (Mardune's command is enabled: it tells when its program is missing.)
    EXPECT_TRUE(ProbeCommand(*m_app, ID_APP_ABOUT).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_TOOLS_FINDOBJECT).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_TOOLS_MATERIALS).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_APP_PREFERENCES).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_TOOLS_DCLIB).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_TOOLS_CHIPS).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_TOOLS_PCBCOMPLIB).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_VIEW_PARAMETRIZATION).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_VIEW_OPTCENTER).m_enabled);
    EXPECT_FALSE(ProbeCommand(*m_app, ID_HELP_TIP).m_enabled);
    // Select Servers is the solver servers' own dialog: no other subsystem's to wait for.
    EXPECT_TRUE(ProbeCommand(*m_app, ID_SOLVER_SELECT_SERVER).m_enabled);
    // From here the fake stands in for the program's own table. The materials command, enabled
    // above, turns disabled, so each probe asks the table registered at that moment. Declared
    // before its registration, the fake outlives it.
    CFakeDialogs dialogs;
    TScopedRegistration<IAppDialogs> registration(dialogs);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_VIEW_PARAMETRIZATION).m_enabled);
    EXPECT_FALSE(ProbeCommand(*m_app, ID_TOOLS_MATERIALS).m_enabled);
    EXPECT_TRUE(m_app->OnCmdMsg(ID_VIEW_PARAMETRIZATION, CN_COMMAND, nullptr, nullptr));
    // The exact list shows that the command ran its dialog once and that the probes ran none.
    EXPECT_EQ(dialogs.m_ran, std::vector<EAppDialog>{EAppDialog::Parametrization});
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, CommandsCountTheirUseExceptTheUncounted)
{
    Start();
    CAppProfile& profile = m_app->GetProfile();
    // Counts are compared with their value before the command, so the test does not depend on what
    // the profile already holds.
    const int before = profile.GetCommandCount(ID_VIEW_SNAPTOGRID);
    const int flag = profile.m_misc.bSnapToGrid;
    EXPECT_TRUE(m_app->OnCmdMsg(ID_VIEW_SNAPTOGRID, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(profile.GetCommandCount(ID_VIEW_SNAPTOGRID), before + 1);
    // The command flips the option between 0 and 1, so running it a second time restores the value
    // it started from.
    EXPECT_EQ(profile.m_misc.bSnapToGrid, !flag);
    EXPECT_TRUE(m_app->OnCmdMsg(ID_VIEW_SNAPTOGRID, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(profile.m_misc.bSnapToGrid, flag);

    // All sixteen recent files count as the first.
    const int recent = profile.GetCommandCount(ID_FILE_MRU_FILE1);
    EXPECT_TRUE(m_app->OnCmdMsg(ID_FILE_MRU_FILE1 + 5, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(profile.GetCommandCount(ID_FILE_MRU_FILE1), recent + 1);
    EXPECT_EQ(profile.GetCommandCount(ID_FILE_MRU_FILE1 + 5), 0);

    // Select Servers searches: nothing to search here, so no computer is asked.
    const TSolverServerSettings servers = GetSolverServerSettings();
    TSolverServerSettings noServers = servers;
    // Names a file the test never creates, so the search finds no servers listed.
    noServers.sshConfig = (m_folder / "no_ssh_config").c_str();
    SetSolverServerSettings(noServers);
    // These commands run and are handled, yet their counts stay at 0.
    for (UINT id : {ID_TOOLS_DCLIB, ID_TOOLS_PCBCOMPLIB, ID_SOLVER_SELECT_SERVER})
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(m_app->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(profile.GetCommandCount(static_cast<int>(id)), 0);
    }
    SetSolverServerSettings(servers);

    // The support text names the project.
    m_ui.Reset();
    EXPECT_TRUE(m_app->OnCmdMsg(ID_SUPPORT, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    // For a project titled Fan this would be 'Fan-support.zip', quotes included. It is searched
    // for anywhere in the message, so the wording around it may change.
    const CString expected = "'" + m_app->GetDocument()->GetTitle() + "-support.zip'";
    EXPECT_GE(m_ui.GetBoxes()[0].text.Find(expected.GetString()), 0);
    EXPECT_EQ(m_ui.GetBoxes()[0].type, MB_OK | MB_ICONINFORMATION);
    m_app->ExitInstance();
}

/// A page set-up that answers as its user would and counts its openings.
class CAnsweringPageSetup : public IPageSetup
{
public:
    bool RunPageSetup(CWndPeer* owner) override
    {
        owners.push_back(owner);
        return answer;
    }
    bool answer = false;
    // One entry for each opening, so the size is the count. The pointers are only compared and not
    // owned.
    std::vector<CWndPeer*> owners;
};

TEST_F(CAppObjTest, PrintSetupIsAlwaysEnabledAndOpensThePageSetup)
{
    Start();
    CAnsweringPageSetup setup;
    TScopedRegistration<IPageSetup> registration(setup);
    // With or without a document, the toolkit's page set-up opens over the main window.
    EXPECT_TRUE(ProbeCommand(*m_app, ID_FILE_PRINT_SETUP).m_enabled);
    EXPECT_TRUE(m_app->OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr));
    setup.answer = true;
    // Accepting and cancelling the page set-up both leave the command handled.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(setup.owners.size(), 2u);
    // A headless application may have no main window; the set-up is then opened with a null owner.
    EXPECT_EQ(setup.owners[0], m_app->m_pMainWnd ? m_app->m_pMainWnd->GetPeer() : nullptr);
    m_app->ExitInstance();
}

TEST_F(CAppObjTest, OptimiserHoldsTheDocumentOnlyWhileOpen)
{
    Start();
    CSorvikDoc& document = *m_app->GetDocument();
    CFakeDialogs dialogs;
    TScopedRegistration<IAppDialogs> registration(dialogs);

    // A window that cannot be made leaves the document free.
    dialogs.m_optCenterOpens = false;
    // The command counts as handled even when the window fails to open. What matters is that the
    // document is not left held, or New and Open would stay disabled.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_VIEW_OPTCENTER, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(document.IsObjectEditOpen());
    EXPECT_FALSE(m_app->IsOptCenterOpen());
    EXPECT_TRUE(ProbeCommand(*m_app, ID_FILE_NEW).m_enabled);

    dialogs.m_optCenterOpens = true;
    EXPECT_TRUE(m_app->OnCmdMsg(ID_VIEW_OPTCENTER, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(document.IsObjectEditOpen());
    EXPECT_TRUE(m_app->IsOptCenterOpen());
    // While the sheet holds the document, nothing may replace the project, and the optimiser
    // cannot be opened a second time.
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_MRU_FILE1, ID_VIEW_OPTCENTER})
        EXPECT_FALSE(ProbeCommand(*m_app, id).m_enabled) << id;

    // Gives the document back, after which the same commands are enabled again. It comes before
    // ExitInstance so that shut-down finds the document free.
    m_app->ReleaseOptCenterDlg();
    EXPECT_FALSE(document.IsObjectEditOpen());
    EXPECT_TRUE(ProbeCommand(*m_app, ID_FILE_NEW).m_enabled);
    EXPECT_TRUE(ProbeCommand(*m_app, ID_VIEW_OPTCENTER).m_enabled);
    m_app->ExitInstance();
}
} // namespace

// This test stands outside the unnamed namespace but can still name the fixture, as both are in
// one translation unit.
TEST_F(CAppObjTest, StartShowsTheReportOfAnEarlierCrash)
{
    // A report an earlier run left, dated today so that the purge keeps it.
    const std::string date = CrashReportDateText(std::time(nullptr));
    // This must be the folder where the application, started with the test's options, looks for
    // reports.
    const fs::path reports = m_folder / "data" / "Sorvik" / "reports";
    fs::create_directories(reports);
    // The stem is shared by the raw report written here and the readable .txt that start-up makes
    // from it.
    const std::string stem = "Sorvik_error_report_" + date + "-080000-1";
    // The temporary stream closes at the end of the statement, so the report is complete on disk
    // before Start() looks for it.
    std::ofstream(reports / (stem + ".raw")) << "Sorvik crash report 1\nCopy: \nFrames: 0\n";

    Start();
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    const CString& text = m_ui.GetBoxes()[0].text;
    // Position 0 requires the message to begin with these words, while the report's name below may
    // stand anywhere in it.
    EXPECT_EQ(text.Find("Sorvik ran into a problem"), 0) << text.GetString();
    EXPECT_GE(text.Find((stem + ".txt").c_str()), 0) << text.GetString();
    EXPECT_EQ(m_ui.GetBoxes()[0].type & MB_ICONERROR, MB_ICONERROR);
    // The test wrote only the .raw file, so the .txt can only have been made during start-up.
    EXPECT_TRUE(fs::exists(reports / (stem + ".txt")));
    m_app->ExitInstance();
}
