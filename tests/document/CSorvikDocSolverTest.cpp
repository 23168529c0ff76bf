// The solver commands and the preparation of a run on a document: the disk and memory checks
// and their questions, the run-check texts, the restart file, the stop of a running solver, the
// input set's failure, the running picture on the main toolbar and the update rule of the run
// commands.
#include "tests/check/SessionLogRecorder.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/LookTestHelpers.h"

#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/DocumentParts.h"

#include "solver/run/CRunPreparation.h"
#include "solver/run/CSolverCommands.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
/// The application side of the runs: message boxes answered from a list, the solver's state, the
/// runs started, and a main toolbar of command buttons with their pictures.
class CRunHost : public CFakeDocumentHost
{
public:
    // Each box is recorded before an answer is looked for, so a question that nobody answers still
    // counts in boxes. Answers are used up from the front, one for each box.
    int ShowMessageBox(const CString& text, UINT type) override
    {
        boxes.push_back({text.GetString(), type});
        // With the list empty the result is 0, which is none of IDOK, IDCANCEL, IDYES and IDNO.
        // The cases named "nobody to ask" rely on this: the caller must treat an unknown answer as
        // a refusal.
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    bool IsSolverRunning() const override { return running; }
    bool HasSolverPrograms() const override { return programs; }
    int StartSolver(CSorvikDoc&) override
    {
        ++starts;
        return 1;
    }
    bool IsSilentRun() const override { return silent; }
    // Keeps the names it was asked about, then returns those that are also in modified, in the
    // order they were asked. The texture test reads both sides: asked for what the document uses,
    // saved for what was written.
    std::vector<CString> GetModifiedTextureLibraries(const std::vector<CString>& names) override
    {
        asked = names;
        std::vector<CString> kept;
        for (const CString& name : names)
            if (modified.count(name.GetString()))
                kept.push_back(name);
        return kept;
    }
    // The name goes into saved before the outcome is decided, so a library whose save fails is
    // listed too. That is why the failing case expects {"Metal"} and not an empty list.
    bool SaveTextureLibrary(const CString& name) override
    {
        saved.push_back(name.GetString());
        return name != failing;
    }
    bool HasMainToolBar() const override { return toolBar; }
    // Without a toolbar, or for a command that has no button, this returns false and leaves image
    // untouched. The caller has to keep its own "no picture" value for that case.
    bool GetMainToolBarImage(UINT command, int& image) const override
    {
        const auto it = buttons.find(command);
        if (!toolBar || it == buttons.end())
            return false;
        image = it->second;
        return true;
    }
    // Indexing the map adds a button when the command has none, and toolBar is not looked at. A
    // picture set where none belongs would therefore show up in buttons.
    void SetMainToolBarImage(UINT command, int image) override { buttons[command] = image; }
    // The lookup is by exact text, so the caller must ask for "Q:/" with a forward slash although
    // the result files are named with backslashes. Another spelling returns false, as for a drive
    // whose free space is unknown.
    bool GetDiskFreeKB(const char* path, std::uint64_t& kb) const override
    {
        const auto it = freeKB.find(path);
        if (it == freeKB.end())
            return false;
        kb = it->second;
        return true;
    }
    long long GetTotalMemoryMiB() const override { return memoryMiB; }
    // An empty chosenPath plays the user's Cancel; any other text plays a chosen file. The restart
    // file question below shares the same field.
    bool ChooseSolverFilesPath(CSorvikDoc&, CString& path) override
    {
        path = chosenPath;
        return !path.IsEmpty();
    }
    bool ChooseRestartFile(CSorvikDoc&, CString& path) override
    {
        path = chosenPath;
        return !path.IsEmpty();
    }

    struct TBox
    {
        std::string text;
        UINT type;
    };
    std::vector<TBox> boxes;
    std::vector<int> answers;
    bool running = false;
    bool programs = true;
    bool silent = false;
    int starts = 0;
    bool toolBar = true;
    std::set<std::string> modified;
    std::vector<CString> asked;
    std::vector<std::string> saved;
    CString failing;
    // Start and restart get different pictures, 5 and 6, so a test can tell which one was given
    // back. ID_SOLVER_STOP is left out on purpose of the tests that need a command without a
    // button.
    std::map<UINT, int> buttons{{ID_SOLVER_START, 5}, {ID_SOLVER_RESTART, 6}};
    // The amount is in KB: 2^30 KB is 1 TiB, far above what the small estimates here need. Tests
    // that are not about the disk are thus not stopped by it.
    std::map<std::string, std::uint64_t> freeKB{{"Q:/", 1u << 30}};
    long long memoryMiB = 16384;
    CString chosenPath;
};

/// A document that keeps its messages and pictures.
class CRunDoc : public CQuietDoc
{
public:
    // Returning false says that no picture was drawn. The path is kept, so a test can prove that
    // no picture was even attempted.
    bool WriteViewPicture(const CString& path) override
    {
        pictures.push_back(path.GetString());
        return false;
    }

    std::vector<std::string> pictures;
};

/// A new project whose only result file, the field file, goes to drive Q:, whose free space
/// the host gives.
void SetUpRunDoc(CRunDoc& doc)
{
    doc.InitNewDocument();
    CSolverSettings& settings = *doc.GetSolverSettings();
    settings.SetFieldFile("Q:\\run\\a.fld");
    settings.SetPlotFile("Q:\\run\\a.plt");
    settings.SetListingFile("Q:\\run\\a.lst");
    // The three flags decide which result files count in the disk estimate. With the plot and
    // listing files off, the space needed comes from the field file alone, which keeps the
    // expected numbers simple.
    settings.bSaveRestart = 1;
    settings.bSavePlot = 0;
    settings.bSaveListing = 0;
}

class CSorvikDocSolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        SetUpRunDoc(doc);
    }

    // The order of these members matters. They are destroyed in reverse, so doc goes first, while
    // the host, the command set and the undo host it may call are still registered.
    CRunHost host;
    TScopedRegistration<IDocumentHost> registration{host};
    CSolverCommands solverCommands;
    CDocCommandSetScope solverScope{EDocFeature::solverRun, solverCommands};
    CFolderUndoHost undoHost;
    TScopedRegistration<const IUndoHost> undoRegistration{undoHost};
    CSessionLogRecorder log;
    CRunDoc doc;
};

// Builds an estimate by hand so that the checks can be tried without a grid. Cells and nodes get
// the same number, and the element memory is passed in MiB.
TSolverElementsEstimate Estimate(long long cells, long long elementMemory)
{
    TSolverElementsEstimate estimate;
    estimate.hasElements = true;
    estimate.nodes = cells;
    estimate.cells = cells;
    estimate.elementMemoryMiB = elementMemory;
    return estimate;
}
} // namespace

TEST_F(CSorvikDocSolverTest, ResourceChecksAskStopAndSetTheirCodes)
{
    // 1e6 cells: a field file of 70 MiB. Element memory 1000 MiB, economy single precision.
    const struct
    {
        // Both limits are tried at the edge. 70 * 1024 KB free for a need of 70 MiB is enough, and
        // so is 1000 MiB of memory for a need of 1000; 999 is not. In the second case 60 * 1024 +
        // 512 KB is 60.5 MiB, which the text must show as 60.
        const char* name;
        std::uint64_t freeKB;
        long long memory;
        // Silence works differently for the two checks. A short disk stops a silent run with code
        // 2 and no box, while short memory lets it go on with code 0, as if nothing had been
        // found.
        bool silent;
        std::vector<int> answers;
        int result;
        // The code records the finding and not the decision: a user who accepts a short disk gets
        // result 1 but the code stays 2, and with short memory it stays 3.
        int code;
        std::vector<std::string> asked;
    } cases[] = {
        {"enough of both", 70 * 1024, 1000, false, {}, 1, 0, {}},
        {"disk short, cancelled", 60 * 1024 + 512, 1000, false, {IDCANCEL}, 0, 2,
         {"Disk space may be insufficient to write result files.\nDisk 'Q:/' :\tRequired "
          "(estimate): 70 Mb\tAvailable: 60 Mb"}},
        {"disk short, accepted", 60 * 1024, 1000, false, {IDOK}, 1, 2, {"Disk space"}},
        {"disk short, nobody to ask", 60 * 1024, 1000, false, {}, 0, 2, {"Disk space"}},
        {"disk short, silent", 60 * 1024, 1000, true, {}, 0, 2, {}},
        {"memory short, declined", 70 * 1024, 999, false, {IDNO}, 0, 3,
         {"The available RAM may be insufficient to run this case:\n\n\tRequired RAM "
          "(estimate): 1000 Mb \n\tAvailable RAM: 999 Mb\n\nDo you wish to continue?"}},
        {"memory short, accepted", 70 * 1024, 999, false, {IDYES}, 1, 3, {"The available RAM"}},
        {"memory short, silent: the run goes on", 70 * 1024, 999, true, {}, 1, 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.boxes.clear();
        host.answers = c.answers;
        // A new document for each case, so that the run-check code of one case cannot pass for the
        // result of the next.
        CRunDoc fresh;
        SetUpRunDoc(fresh);
        host.freeKB = {{"Q:/", c.freeKB}};
        host.memoryMiB = c.memory;
        EXPECT_EQ(
            CRunPreparation::CheckRunResources(fresh, Estimate(1000000, 1000), c.silent ? 1 : 0),
            c.result);
        EXPECT_EQ(fresh.GetRunState().GetRunCheckResult(), c.code);
        ASSERT_EQ(host.boxes.size(), c.asked.size());
        // rfind with position 0 can match at the start only, so this compares a prefix. The table
        // can give a whole text where the wording matters and a few words elsewhere.
        for (std::size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(host.boxes[i].text.rfind(c.asked[i], 0), 0u) << host.boxes[i].text;
        // The text starts with a marker because with code 0 the function must return FALSE and
        // leave the caller's string as it was, not empty it.
        CString text = "kept";
        EXPECT_EQ(CRunPreparation::GetRunFailureText(fresh, text) != FALSE, c.code != 0);
        EXPECT_EQ(text, c.code == 2   ? "Insufficient amount of disk space."
                        : c.code == 3 ? "Insufficient amount of RAM."
                                      : "kept");
    }
}

TEST_F(CSorvikDocSolverTest, MemoryRequirementUsesTheSolversAndPrecision)
{
    // 4000 MiB lies between the two needs, 4540 and 3470, so the precision alone decides whether
    // the question is asked.
    host.memoryMiB = 4000;
    // 1000 MiB of elements: 4540 MiB with fast solvers in double precision, 3470 in single.
    CSolverSettings& settings = *doc.GetSolverSettings();
    settings.AmgParams.nUseAmg[0] = 1;
    settings.AmgParams.nUseAmg[1] = 1;
    settings.bDoublePrecision = 1;
    host.answers = {IDNO};
    // Ten cells need next to no disk space, so the box that appears can only be the one about
    // memory.
    EXPECT_EQ(CRunPreparation::CheckRunResources(doc, Estimate(10, 1000), 0), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("Required RAM (estimate): 4540 Mb"), std::string::npos);
    settings.bDoublePrecision = 0;
    host.boxes.clear();
    // The one answer was used up by the first call. If a box did appear here it would get 0, the
    // run would be refused, and the result 1 would not come.
    EXPECT_EQ(CRunPreparation::CheckRunResources(doc, Estimate(10, 1000), 0), 1);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CSorvikDocSolverTest, ANewModelPassesTheResourceCheck)
{
    // The grids of the real grid layer, on a model with nothing in it.
    EXPECT_EQ(CRunPreparation::CheckResourcesBeforeRun(doc, 0), 1);
    EXPECT_EQ(doc.GetRunState().GetRunCheckResult(), 0);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CSorvikDocSolverTest, ConflictsStopTheRunAndANewRunClearsTheCode)
{
    struct CConflicts : IPreprocModelData
    {
        void Rebuild(CNodeObj*) override {}
        void Update() override {}
        // The count stays at 1 until the test sets conflicts to 0, which lets one document go from
        // refused to accepted.
        int CountConflicts() override { return conflicts; }
        int conflicts = 1;
    };
    struct CFactory : IPreprocModelDataFactory
    {
        std::unique_ptr<IPreprocModelData> Create(CSorvikDoc*) const override
        {
            return std::make_unique<CConflicts>();
        }
    } factory;
    const TScopedRegistration<const IPreprocModelDataFactory> registration(factory);
    // The fixture's doc was made before this factory was registered. The test therefore uses a
    // document created after the registration, whose preprocessing data is a CConflicts.
    CRunDoc conflicting;
    SetUpRunDoc(conflicting);
    EXPECT_EQ(CRunPreparation::RunSolver(conflicting, 0, nullptr), 0);
    EXPECT_EQ(host.starts, 0);
    EXPECT_EQ(conflicting.GetRunState().GetRunCheckResult(), 4);
    CString text;
    EXPECT_TRUE(CRunPreparation::GetRunFailureText(conflicting, text));
    EXPECT_EQ(text, "Project has conflicts between components.");
    ASSERT_EQ(conflicting.messages.size(), 1u);
    EXPECT_EQ(conflicting.messages[0], "This model contains conflicts.");
    // Silent runs stop with the same code and no message.
    host.silent = true;
    // The count of messages is still 1 after this call: the message left from the first run is the
    // only one. Writing the input files goes through the same conflict check as a run does.
    EXPECT_EQ(CRunPreparation::WriteSolverInputFiles(conflicting, nullptr), 0);
    EXPECT_EQ(conflicting.messages.size(), 1u);

    // The next run starts from code 0.
    static_cast<CConflicts*>(conflicting.GetPackagePreproc())->conflicts = 0;
    // The document still carries code 4 from the refused runs. A run that did not reset it would
    // start the solver and yet go on reporting the conflict text.
    EXPECT_EQ(CRunPreparation::RunSolver(conflicting, 0, nullptr), 1);
    EXPECT_EQ(conflicting.GetRunState().GetRunCheckResult(), 0);
    EXPECT_FALSE(CRunPreparation::GetRunFailureText(conflicting, text));
}

TEST_F(CSorvikDocSolverTest, RestartNeedsAnExistingRestartFile)
{
    const std::string missing = (undoHost.folder.Path() / "missing.fld").string();
    // A file that does not exist must stop the run before the solver is started, and bRestartRun
    // has to read 0 afterwards, so that a later plain run is not taken for a restart.
    EXPECT_EQ(CRunPreparation::RunSolver(doc, 1, missing.c_str()), 0);
    EXPECT_EQ(host.starts, 0);
    EXPECT_EQ(doc.GetSolverSettings()->bRestartRun, 0);

    const std::string field = (undoHost.folder.Path() / "last.fld").string();
    // The temporary stream is closed at the end of this statement, so the file is on disk when the
    // run looks for it. Its five letters are no real field data: being there is enough for the run
    // to start.
    std::ofstream(field) << "field";
    EXPECT_EQ(CRunPreparation::RunSolver(doc, 1, field.c_str()), 1);
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(doc.GetSolverSettings()->bRestartRun, 1);
    CString stored;
    doc.GetSolverSettings()->GetRestartFilePath(stored);
    EXPECT_EQ(std::string(stored.GetString()), field);

    // Without a file the user picks one; Cancel stops the run.
    host.chosenPath.Empty();
    // bRestartRun is still 1 from the run before. Cancelling has to set it back to 0, not merely
    // leave the solver unstarted.
    EXPECT_EQ(CRunPreparation::RunSolver(doc, 1, nullptr), 0);
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(doc.GetSolverSettings()->bRestartRun, 0);
}

TEST_F(CSorvikDocSolverTest, StartWhileASolverRunsAsksToStopInstead)
{
    host.running = true;
    // While a solver runs, the start command posts ID_SOLVER_STOP and returns. Nothing is started
    // and no button picture is touched, so the slot keeps its empty value -1.
    CSolverCommands::StartOrStop(doc, ID_SOLVER_START);
    EXPECT_EQ(host.starts, 0);
    EXPECT_EQ(host.posted, std::vector<UINT>{ID_SOLVER_STOP});
    EXPECT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot), -1);

    host.running = false;
    // chosenPath is empty, so the restart is refused. The picture is put on the button before the
    // run is tried, which is why button and slot show a running restart although starts is still
    // 0.
    CSolverCommands::StartOrStop(doc, ID_SOLVER_RESTART);
    // Restart without a restart file chosen: no run, the running picture stays for now.
    EXPECT_EQ(host.starts, 0);
    EXPECT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot),
              static_cast<int>(ID_SOLVER_RESTART));
    EXPECT_EQ(host.buttons[ID_SOLVER_RESTART], 21);
    // The slot still names the restart command at this point. That must not keep the next start
    // from going ahead.
    CSolverCommands::StartOrStop(doc, ID_SOLVER_START);
    EXPECT_EQ(host.starts, 1);
}

TEST_F(CSorvikDocSolverTest, RunningPictureSwapsAndComesBack)
{
    doc.GetRunState().SetRunButtonImage(ID_SOLVER_START, CDocRunState::kRunSlot);
    EXPECT_EQ(host.buttons[ID_SOLVER_START], 21);
    EXPECT_EQ(doc.GetRunState().GetSwapSavedImage(CDocRunState::kRunSlot), 5);
    // The same command again keeps the picture it saved.
    doc.GetRunState().SetRunButtonImage(ID_SOLVER_START, CDocRunState::kRunSlot);
    EXPECT_EQ(doc.GetRunState().GetSwapSavedImage(CDocRunState::kRunSlot), 5);
    // The other slot has a picture of its own.
    host.buttons[33093] = 9;
    doc.GetRunState().SetRunButtonImage(33093, CDocRunState::kTEquationSlot);
    EXPECT_EQ(host.buttons[33093], 22);

    // Restoring puts 5 back and empties this slot, with -1 for both the command and the picture.
    // The other slot is independent and keeps its command.
    doc.GetRunState().RestoreRunButtonImage(CDocRunState::kRunSlot);
    EXPECT_EQ(host.buttons[ID_SOLVER_START], 5);
    EXPECT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot), -1);
    EXPECT_EQ(doc.GetRunState().GetSwapSavedImage(CDocRunState::kRunSlot), -1);
    EXPECT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kTEquationSlot), 33093);

    // A command without a button is remembered, with no picture to give back.
    doc.GetRunState().SetRunButtonImage(ID_SOLVER_STOP, CDocRunState::kRunSlot);
    EXPECT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot),
              static_cast<int>(ID_SOLVER_STOP));
    EXPECT_EQ(doc.GetRunState().GetSwapSavedImage(CDocRunState::kRunSlot), -1);
    // Without a main toolbar nothing is remembered.
    host.toolBar = false;
    // The call has to leave the slot as it was, so the stop command from the step before is still
    // there. An emptied slot would fail here too.
    doc.GetRunState().SetRunButtonImage(ID_SOLVER_RESTART, CDocRunState::kRunSlot);
    EXPECT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot),
              static_cast<int>(ID_SOLVER_STOP));
}

TEST_F(CSorvikDocSolverTest, RunCommandsAreEnabledAsTheRunsAllow)
{
    // Asking whether a command is enabled is not free of effects: the update rule also gives the
    // running button its old picture back once the solver has stopped. The order of the questions
    // below therefore matters.
    const auto enabled = [&](UINT id) { return ProbeCommand(doc, id).m_enabled; };
    EXPECT_TRUE(enabled(ID_SOLVER_START));
    EXPECT_TRUE(enabled(ID_SOLVER_RESTART));
    // While a run goes, only the command that started it (it stops the run).
    doc.GetRunState().SetRunButtonImage(ID_SOLVER_RESTART, CDocRunState::kRunSlot);
    host.running = true;
    EXPECT_FALSE(enabled(ID_SOLVER_START));
    EXPECT_TRUE(enabled(ID_SOLVER_RESTART));
    EXPECT_EQ(host.buttons[ID_SOLVER_RESTART], 21);
    // The run is over: the button gets its own picture back as the rule is asked.
    host.running = false;
    // It is the start command that is asked, yet the restart button changes from 21 back to 6. The
    // clean-up depends on the slot and the solver's state, not on which command's rule is
    // evaluated.
    EXPECT_TRUE(enabled(ID_SOLVER_START));
    EXPECT_EQ(host.buttons[ID_SOLVER_RESTART], 6);
    EXPECT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot), -1);

    // A run no button started (a batch, a study) is stopped by either command.
    host.running = true;
    // The slot is empty here, so there is no starting command to single out. Disabling both would
    // leave the user no button to stop such a run.
    EXPECT_TRUE(enabled(ID_SOLVER_START));
    EXPECT_TRUE(enabled(ID_SOLVER_RESTART));
    // The comparison below is with the whole list, so anything posted earlier has to be cleared
    // first.
    host.posted.clear();
    CSolverCommands::StartOrStop(doc, ID_SOLVER_RESTART);
    EXPECT_EQ(host.posted, std::vector<UINT>{ID_SOLVER_STOP});
    EXPECT_EQ(doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot), -1);
    host.running = false;

    host.optCenterOpen = true;
    EXPECT_FALSE(enabled(ID_SOLVER_START));
    host.optCenterOpen = false;
    host.programs = false;
    EXPECT_FALSE(enabled(ID_SOLVER_RESTART));
    // Writing the solver files is always at hand; the settings while no optimiser dialog is
    // open (the rule: the settings sheets' command set is not registered here).
    const auto settingsRule = [&]
    {
        bool ruleEnabled = false;
        int check = -1;
        // The rule is evaluated directly, without the command routing that ProbeCommand goes
        // through, and its return value is checked to show that a rule exists for the command.
        EXPECT_TRUE(doc.EvaluateCommandRule(ID_SOLVER_SETTINGS, ruleEnabled, check));
        return ruleEnabled;
    };
    // The solver programs are still absent here, since programs stayed false after the last check.
    // Neither writing the files nor the settings may depend on them.
    EXPECT_TRUE(enabled(32878));
    EXPECT_TRUE(settingsRule());
    host.optCenterOpen = true;
    EXPECT_FALSE(settingsRule());
    host.optCenterOpen = false;
}

TEST_F(CSorvikDocSolverTest, UnwrittenInputSetIsNamedAndGetsNoReportOrPicture)
{
    doc.GetProjectSettings()->GetReportSettings()->m_bWriteWithSolverFiles = 1;
    // The folder in the middle of the path is never created, so writing the input set must fail.
    // The report, which is switched on above, would have taken the same base name with .rep.
    const std::string base = (undoHost.folder.Path() / "no-such-folder" / "case").string();
    host.chosenPath = (base + ".v2").c_str();
    CSolverCommands::WriteSolverFiles(doc);
    ASSERT_EQ(host.boxes.size(), 1u);
    const std::string& shown = host.boxes[0].text;
    const std::string prefix = "The solver input files were not written: ";
    EXPECT_EQ(shown.rfind(prefix, 0), 0u) << shown;
    // The text must be longer than the prefix, so a reason has to follow it. The same full line
    // must also be in the session log.
    EXPECT_GT(shown.size(), prefix.size());
    EXPECT_EQ(host.boxes[0].type, MB_OK | MB_ICONERROR);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), shown), log.lines.end());
    EXPECT_TRUE(doc.pictures.empty());
    EXPECT_FALSE(std::filesystem::exists(base + ".rep"));

    // Cancelled: nothing at all.
    host.boxes.clear();
    host.chosenPath.Empty();
    CSolverCommands::WriteSolverFiles(doc);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CSorvikDocSolverTest, TheModelCheckSaysWhatItDidNotCheck)
{
    EXPECT_EQ(CRunPreparation::CheckModelBeforeRun(doc, 0), 1);
    // back() on an empty list is undefined, so the test stops here when nothing was logged.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("not checked"), std::string::npos) << log.lines.back();
    EXPECT_FALSE(
        CRunPreparation::WriteProjectReport(doc, (undoHost.folder.Path() / "r.rep").c_str(), 0));
    EXPECT_FALSE(std::filesystem::exists(undoHost.folder.Path() / "r.rep"));
}

TEST_F(CSorvikDocSolverTest, ModifiedTextureLibrariesAreOfferedForSaving)
{
    // Components textured from libraries "Metal" (uniformly and on one face) and "Wood"; one
    // untextured.
    CTestTextureLibrary textures;
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    // The returned pointer stays valid after the local holder is gone because the component has
    // been added to the interior, which keeps it.
    const auto add = [&](const char* name) -> CCompObj*
    {
        ObjRefHolder<CCompObj> component = CreateComponent(0, 1);
        component->SetName(name);
        interior->AddChild(component.Get());
        return component.Get();
    };
    const auto textured = [&](const char* name, const char* texture)
    {
        const ObjRefHolder<CVisualPropsSolid> look(new CVisualPropsSolid);
        look->SetTexture(textures.Add(texture), 0);
        add(name)->SetVisualProps(look.Get());
    };
    add("Plain");
    textured("Steel", "Metal/Steel");
    // The library is the part of the name before the first slash. "Wood/Grain/Oak" therefore
    // counts as "Wood", and the folder in the middle is not taken for a library.
    textured("Oak", "Wood/Grain/Oak");
    const ObjRefHolder<CVisualPropsFaced> faces(new CVisualPropsFaced);
    faces->SetFaceTexture(2, 1, textures.Add("Metal/Brass"), 0);
    add("Faced")->SetVisualProps(faces.Get());

    const struct
    {
        const char* name;
        std::set<std::string> modified;
        std::vector<int> answers;
        CString failing;
        bool result;
        std::vector<std::string> saved;
    } cases[] = {
        {"nothing modified: no question", {}, {}, "", true, {}},
        {"yes saves the modified ones", {"Wood"}, {IDYES}, "", true, {"Wood"}},
        {"no goes on unsaved", {"Metal", "Wood"}, {IDNO}, "", true, {}},
        {"cancel stops", {"Metal"}, {IDCANCEL}, "", false, {}},
        {"nobody to ask stops", {"Metal"}, {}, "", false, {}},
        {"the first failure stops", {"Metal", "Wood"}, {IDYES}, "Metal", false, {"Metal"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.modified = c.modified;
        host.answers = c.answers;
        host.failing = c.failing;
        host.saved.clear();
        host.boxes.clear();
        EXPECT_EQ(CRunPreparation::SaveModifiedTextureLibraries(doc), c.result);
        // Metal is used by two components and must still be asked about once. The untextured
        // component adds no name, not even an empty one.
        EXPECT_EQ(host.asked, (std::vector<CString>{"Metal", "Wood"}));
        EXPECT_EQ(host.saved, c.saved);
        // One question covers all the modified libraries together: two of them still give one box,
        // and none gives no box.
        ASSERT_EQ(host.boxes.size(), c.modified.empty() ? 0u : 1u);
        if (!host.boxes.empty())
        {
            EXPECT_EQ(host.boxes[0].text,
                      "Texture Libraries were modified.\nDo you want to save changes?");
            EXPECT_EQ(host.boxes[0].type, MB_YESNOCANCEL);
        }
    }
    // A run stops before anything else when the user cancels.
    host.modified = {"Wood"};
    host.answers = {IDCANCEL};
    // The texture question comes first in a run. Cancelling it must return 0 with the solver never
    // started.
    EXPECT_EQ(CRunPreparation::RunSolver(doc, 0, nullptr), 0);
    EXPECT_EQ(host.starts, 0);
}
