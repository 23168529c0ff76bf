// The optimiser's Build Map and case runs in a saved project: the run folder beside the
// project file, the log of refused rows, the combinations with repeated parameters, the
// duplicates, the case-count question, the bound test, the objective request and answer, and
// the runs of a study's cases from start to end (local and on servers, stopped, unread).
#include "studies/CCmdParameter.h"
#include "studies/COptCenter.h"
#include "studies/IStudyRunHost.h"

#include "document/CSolverSettings.h"
#include "document/IDocumentHost.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CScriptedUiService.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// The tests expect this as the objective of a case without a usable answer. The lowest objective
// wins, so such a case can't beat a case that was read.
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr int kPositionX = 0;
constexpr int kPositionY = 1;
// Values of this quantity are held in metres but logged in millimetres: the Build Map log shows
// 0.2 as "200.000 mm".
constexpr int kLengthQuantity = 9;

/// A group whose X position is a plain value it refuses above its limit.
class TLimitedNode : public CGroupObj
{
public:
    bool IsParamSupported(int type) const override { return type == kPositionX; }
    bool GetParamValue(int type, double& out) const override
    {
        // The output is written for any type, even one the node doesn't support, so a caller must
        // go by the return value.
        out = value;
        return type == kPositionX;
    }
    bool SetParamValue(int type, double v) override
    {
        // The test is strict and has no lower end: with the limit at 5, the values 3 and 5 are
        // taken and 7 is refused. A refusal leaves the old value in place, which lets the bound
        // test check that the model was not changed.
        if (type != kPositionX || v > limit)
            return false;
        value = v;
        return true;
    }
    double value = 0.0;
    double limit = 5.0;
};

/// The application side of a study: the flag, the caption, a run folder of its own, the
/// residual, a few servers and the questions' answers.
class TStudyHost : public IStudyRunHost
{
public:
    void SetStudyRunning(bool flag) override { running = flag; }
    bool IsStudyRunning() const override { return running; }
    void SetStudyCaseName(const CString& name) override { caseName = name; }
    void SetMonitorCaption(const CString& text) override { caption = text; }
    CString GetRunFolder() const override { return runFolder; }
    double GetLastMaxResidual() const override { return residual; }
    void RefreshSolverServers() override { ++refreshes; }
    // Hands out idle servers from the lowest flag up until the wanted number is reached or the
    // flags run out. Flag i becomes slot i + 1, so slot 0 is never given and can mean "no server"
    // in a case. With three idle servers and two wanted, slots 1 and 2 go out and flag 2 stays
    // set.
    int AssignIdleServers(int wanted, std::vector<TStudyServer>& servers) override
    {
        servers.clear();
        for (std::size_t i = 0; i < free.size() && static_cast<int>(servers.size()) < wanted; ++i)
            if (free[i])
            {
                // Marked busy at once, so the next request can't get the same slot before
                // ReleaseServer is called for it.
                free[i] = false;
                servers.push_back({i + 1, FormatString("local:%d", static_cast<int>(i + 1))});
            }
        return static_cast<int>(servers.size());
    }
    // The slot must be one that AssignIdleServers gave: it is turned back into an index by taking
    // one off, and a 0 would wrap round to a huge unsigned number.
    void ReleaseServer(std::uint64_t slot) override { free[slot - 1] = true; }
    // Only counts the request. No case ends by it, so a test must report each end itself through
    // OnCaseFinished.
    int RequestSolverStop() override
    {
        ++stops;
        return 1;
    }
    int AskBuildCaseMap(bool useCurrentOffered) override
    {
        // One entry for each question, so the list shows both how often the study asked and
        // whether it offered to keep the current map.
        questions.push_back(useCurrentOffered);
        return answer;
    }

    bool running = false;
    CString caseName;
    CString caption;
    CString runFolder;
    double residual = 0.0;
    int refreshes = 0;
    int stops = 0;
    // The flag at index i belongs to slot i + 1. The list starts empty, so a test that wants
    // server runs must fill it before Start.
    std::vector<bool> free;
    std::vector<bool> questions;
    int answer = kProceedBuild;
};

/// Starts every run it is asked for and remembers which case it was.
class TRunHost : public CFakeDocumentHost
{
public:
    bool IsSilentRun() const override { return true; }
    // Nothing is solved here: the call notes the study's current case and returns. The case then
    // counts as running until the test calls OnCaseFinished or OnCaseStartFailed, which is how the
    // tests decide when and in what order the cases end.
    int StartSolver(CSorvikDoc& /*document*/) override
    {
        started.push_back(study ? study->GetCurrentCaseIndex() : -1);
        return start ? 1 : 0;
    }
    COptCenter* study = nullptr;
    std::vector<int> started;
    bool start = true;
};

// Gives each test a saved project in a temporary folder, a study attached to it, and fakes for the
// message boxes, the study host and the solver. A test defines rows, calls Setup to build the map,
// calls Start, then plays the solver by writing an answer file and reporting the end of the case.
class COptCenterRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        block = AddBlock(interior, "Block", 0.3);
        other = AddBlock(interior, "Other Block", 0.6);
        limited = new TLimitedNode;
        limited->SetName("Limited");
        interior->AddChild(limited);
        // The folder name has a dot of its own, so a run folder name cut at the first dot of the
        // whole path would come out wrong.
        const fs::path folder = temp.Path() / "v1.2";
        fs::create_directories(folder);
        project = folder / "study.hcc";
        // The project has to exist on disk because the run folder is made beside it. If the save
        // fails, the fatal assertion ends SetUp and the test body is not run.
        ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
        doc.SetPathName(project.c_str(), FALSE);
        study.SetDocument(&doc);
        runs.study = &study;
        fs::create_directories(temp.Path() / "run");
        host.runFolder = (temp.Path() / "run").string().c_str();
        // The closing slash is needed because WriteAnswer and the tests append the file name
        // straight to this text.
        host.runFolder += "/";
    }
    void TearDown() override
    {
        // Gives back the one reference that Parameter took for each entry.
        for (CCmdParameter* parameter : parameters)
            parameter->Release();
    }

    CCompObj* AddBlock(CGroupObj* parent, const char* name, double x)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(PROPS_SBL, GEOM_BOX);
        component->SetName(name);
        component->GetGeometry()->SetSize({0.1, 0.1, 0.1});
        // The blocks differ only in x: at 0.3 and 0.6 with a size of 0.1 they stand clear of each
        // other.
        component->SetTransform(CTransform({x, 0.4, 0.4}, {}));
        parent->AddChild(component.Get());
        // The holder lets go when the function returns, so the component must already be in the
        // tree, and the pointer is good only while it stays there.
        return component.Get();
    }

    CCmdParameter* Parameter(const char* name, std::initializer_list<double> values,
                             int kind = CCmdParameter::kIndependent)
    {
        auto* parameter = new CCmdParameter;
        // The fixture's own reference keeps the parameter usable for the whole test, also after
        // the rows that name it are cleared.
        parameter->AddRef();
        parameter->name = name;
        parameter->type = kLengthQuantity;
        parameter->dependencyKind = kind;
        for (const double value : values)
            parameter->AddValue(value);
        parameters.push_back(parameter);
        return parameter;
    }
    COptCaseInstance* Define(CNodeObj* object, int property, CCmdParameter* parameter)
    {
        // Index -1 appends the row. The order of the Define calls therefore sets the row numbers
        // in the log and the order of the parts in every case.
        COptCaseInstance* row = study.InsertCaseDefinition(-1, nullptr);
        row->SetObject(object);
        row->SetProperty(property);
        row->SetParameter(parameter);
        return row;
    }
    /// The lines of the log, without their "\r\n".
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        const std::string text = log.text.str();
        for (std::size_t start = 0; start < text.size();)
        {
            const std::size_t end = text.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "a line without its end";
            // EXPECT_NE records the failure but goes on. Without this break, adding 2 to npos
            // would wrap round to 1 and the loop would never end.
            if (end == std::string::npos)
                break;
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    std::vector<double> PartValues(int index) const
    {
        // The values come in the order of the valid rows, so comparing the whole vector checks the
        // order of the parts as well as their values.
        std::vector<double> values;
        for (const auto& part : study.GetCase(index)->parts)
            values.push_back(part->value);
        return values;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.GetBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }
    // Spelled out here and not taken from the study's GetRunFolder, so that the file checks also
    // prove where the study puts its folder.
    fs::path RunFolder() const { return project.parent_path() / "study-Optimization"; }
    /// The solver's answer for case `index`: one value per function part.
    void WriteAnswer(int index, std::initializer_list<double> values) const
    {
        // The answer goes into the host's run folder, not the study's folder beside the project.
        // Opening it replaces the answer of an earlier case.
        std::ofstream out(std::string(host.runFolder.GetString()) + "objfunc.dat");
        out << "    " << values.size() << "\n";
        int id = 0;
        // The ids only count up from 0. Scientific format keeps six decimals, so 310 is written as
        // 3.100000e+02 and values near 300 are rounded to steps of 0.0001.
        for (const double value : values)
            out << "    " << id++ << " " << std::scientific << value << "\n";
        // The closing line names the case the answer belongs to. ReadObjFuncFile refuses a file
        // where this index is missing or is that of another case.
        out << "    " << index << "\n";
    }

    // Members are destroyed in reverse order, which this order relies on: each registration goes
    // before the object it registers, the document goes before the source that points to it is out
    // of use, and the temporary folder goes last.
    TempFolder temp;
    CQuietDoc doc;
    CFakeDocumentSource source{&doc};
    TScopedRegistration<IActiveDocumentSource> sourceRegistration{source};
    CCompObj* block = nullptr;
    CCompObj* other = nullptr;
    TLimitedNode* limited = nullptr;
    fs::path project;
    COptCenter study;
    COptSetupTextLog log;
    CScriptedUiService boxes;
    TScopedRegistration<IUiService> uiRegistration{boxes};
    TStudyHost host;
    TScopedRegistration<IStudyRunHost> hostRegistration{host};
    TRunHost runs;
    TScopedRegistration<IDocumentHost> runsRegistration{runs};
    std::vector<CCmdParameter*> parameters;
};

// Only the last extension of the file name may be cut. "x.y.hcc" keeps "x.y", and "study" without
// an extension in the folder "v1.2" must not be cut at the folder's dot.
TEST(COptCenterRunFolderTest, TheFolderComesFromTheProjectFilesOwnExtension)
{
    struct TCase
    {
        const char* project;
        const char* folder;
    };
    const TCase cases[] = {
        {"/data/v1.2/study.hcc", "/data/v1.2/study-Optimization/"},
        {"/data/v1.2/study", "/data/v1.2/study-Optimization/"},
        {"/data/a.b.c/x.y.hcc", "/data/a.b.c/x.y-Optimization/"},
        // A project never saved has none: never a folder relative to the current one.
        {"", ""},
    };
    CSorvikDoc doc;
    COptCenter study;
    study.SetDocument(&doc);
    for (const TCase& item : cases)
    {
        doc.SetPathName(item.project, FALSE);
        EXPECT_EQ(study.GetRunFolder(), item.folder) << item.project;
        EXPECT_EQ(study.GetStoredRunFolder(), item.folder);
    }
    // The loop ends with the empty path, so there is no folder to prepare and the call must report
    // failure.
    EXPECT_EQ(study.PrepareRunFolder(true, true), 0);
}

TEST(COptCenterRunFolderTest, CaseNamesBecomeFileNamesThatStayInTheFolder)
{
    // Each ".." and each separator becomes one underscore, so "../../etc/passwd" starts with four
    // of them. A name with nothing usable left, such as one of blanks and a single dot, falls back
    // to "Case".
    const std::pair<const char*, const char*> cases[] = {
        {"Case-1", "Case-1"},       {"../../etc/passwd", "____etc_passwd"},
        {"a\\b/c", "a_b_c"},        {"x:y*z?\"<>|", "x_y_z_____"},
        {"..", "_"},                {"", "Case"},
        {" . ", "Case"},            {"tab\there", "tab_here"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(COptCenter::MakeCaseFileName(name), file) << name;
}

TEST_F(COptCenterRunTest, AnUnsavedProjectIsAskedToBeSavedAndNothingIsBuilt)
{
    doc.SetPathName("", FALSE);
    CCmdParameter* p = Parameter("P", {0.1, 0.2});
    Define(block, kPositionX, p);
    study.Setup(log);
    EXPECT_EQ(study.GetCaseCount(), 0);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("Save it before"), std::string::npos);
    // An empty project path with the usual suffix would name a folder in the current directory, so
    // this checks that none was made there.
    EXPECT_FALSE(fs::exists("-Optimization"));
}

TEST_F(COptCenterRunTest, BuildMapEmptiesOnlyAFolderItMade)
{
    CCmdParameter* p = Parameter("P", {0.1, 0.2});
    Define(block, kPositionX, p);
    // Somebody's folder of that name keeps what it holds.
    fs::create_directories(RunFolder());
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // Setup looks at the folder.
    std::ofstream(RunFolder() / "notes.txt") << "mine";
    study.Setup(log);
    EXPECT_TRUE(fs::exists(RunFolder() / "notes.txt"));
    // The folder has to go first, so that the next Setup makes it itself and may empty it on the
    // build after that.
    fs::remove_all(RunFolder());

    study.Setup(log);
    ASSERT_EQ(study.GetCaseCount(), 2);
    EXPECT_TRUE(fs::exists(RunFolder() / "Case-1.hcc"));
    // Stands for a result left from an earlier run. The next build must remove it while it writes
    // the case projects anew.
    std::ofstream(RunFolder() / "Case-1.fld") << "results";
    // The study's own folder is emptied by the next build.
    study.Setup(log);
    EXPECT_FALSE(fs::exists(RunFolder() / "Case-1.fld"));
    EXPECT_TRUE(fs::exists(RunFolder() / "Case-2.hcc"));
    // The map built into the other folder is there: the next builds ask before erasing it.
    EXPECT_EQ(host.questions, std::vector<bool>({false, false}));
}

TEST_F(COptCenterRunTest, RefusedRowsAreLoggedAndTheRestBuilt)
{
    CCmdParameter* p = Parameter("P", {0.1, 0.2, 0.3});
    CCmdParameter* empty = Parameter("Empty", {});
    CCmdParameter* linked = Parameter("L", {0.5}, CCmdParameter::kLinked);
    CCmdParameter* lonely = Parameter("Lonely", {0.5, 0.6}, CCmdParameter::kLinked);
    CCmdParameter* function = Parameter("F", {}, CCmdParameter::kFunction);
    CCmdParameter* q = Parameter("Q", {1.0});
    linked->AddMaster(p);
    function->AddMaster(q);
    function->formula = "Q*2";
    Define(nullptr, kPositionX, p);                        // #1 no object
    Define(block, kPositionX, empty);                      // #2 no values
    Define(other, kPositionX, p);                          // #3 valid
    Define(other, kPositionY, linked);                     // #4 linked, one value of three
    Define(block, kPositionY, lonely);                     // #5 linked, master not varied
    Define(block, kPositionX, function);                   // #6 function of a Q not varied
    study.InsertObjFunc(-1, nullptr);                      // objective #1 without object
    study.Setup(log);

    // Rows 3, 4 and 5 are valid and give 3 values of P times 2 of Lonely, 6 combinations. L has a
    // value for the first P only, so the 4 combinations with the second and third P are removed,
    // leaving 2. The log has one removal line for each value of P, not one for each case.
    const std::vector<std::string> expected = {
        "Processing Case Definitions...",
        "Case Definition #1 invalid - Parameterized Object not selected",
        "Case Definition #2 invalid - parameter Empty has no values",
        "Case Definition #5 - parameter Lonely treated as independent",
        "Case Definition #6 invalid - function Q in parameter F cannot be evaluated",
        "3 Case Definition(s) valid",
        "Processing Objective Functions...",
        "Objective Function #1 invalid - Parameterized Object not selected",
        "0 Objective Function(s) valid",
        "Removing Invalid Cases...",
        "Linked parameter L undefined when parameter P =  200.000 mm; case removed",
        "Linked parameter L undefined when parameter P =  300.000 mm; case removed",
        "2 Case(s) valid",
    };
    const std::vector<std::string> lines = LogLines();
    // The objective's text is the row's own; compare the rest exactly.
    ASSERT_EQ(lines.size(), expected.size()) << log.text.GetString();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i != 7)
        {
            EXPECT_EQ(lines[i], expected[i]) << i;
        }
    EXPECT_EQ(lines[7].rfind("Objective Function #1 invalid - ", 0), 0u);
    ASSERT_EQ(study.GetCaseCount(), 2);
    // The parts are P, L and Lonely. Only Lonely differs between the two cases, since both use the
    // first value of P and the one value of L linked to it.
    EXPECT_EQ(PartValues(0), std::vector<double>({0.1, 0.5, 0.5}));
    EXPECT_EQ(PartValues(1), std::vector<double>({0.1, 0.5, 0.6}));
}

TEST_F(COptCenterRunTest, CombinationsOfTwoAndThreeDefinitionsWithRepeatedParameters)
{
    CCmdParameter* p = Parameter("P", {0.1, 0.2, 0.3});
    CCmdParameter* q = Parameter("Q", {0.4, 0.5});
    Define(block, kPositionX, p);
    Define(block, kPositionY, q);
    // The same parameter again takes the same value in every case.
    Define(other, kPositionX, p);
    study.Setup(log);
    ASSERT_EQ(study.GetCaseCount(), 6);
    // The first definition changes slowest and the last independent one fastest. P counts once
    // although two rows use it, so there are 3 * 2 = 6 cases and not 18.
    const std::vector<std::vector<double>> two = {{0.1, 0.4, 0.1}, {0.1, 0.5, 0.1},
                                                  {0.2, 0.4, 0.2}, {0.2, 0.5, 0.2},
                                                  {0.3, 0.4, 0.3}, {0.3, 0.5, 0.3}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(PartValues(i), two[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(study.GetCase(i)->name, FormatString("Case-%d", i + 1));
        EXPECT_EQ(study.GetCase(i)->status, COptCenterCase::kWaiting);
        EXPECT_TRUE(fs::exists(RunFolder() / FormatString("Case-%d.hcc", i + 1).GetString()));
    }
    // The model is as it was; the case projects hold the case's values.
    double x = 0.0;
    ASSERT_TRUE(block->GetParamValue(kPositionX, x));
    EXPECT_NEAR(x, 0.3, 1e-12);

    CCmdParameter* r = Parameter("R", {0.7, 0.8});
    Define(other, kPositionY, r);
    study.Setup(log);
    EXPECT_EQ(study.GetCaseCount(), 12);
    // R doubles the map to 3 * 2 * 2 = 12 cases, and the last one holds the last value of every
    // parameter.
    EXPECT_EQ(PartValues(11), std::vector<double>({0.3, 0.5, 0.3, 0.8}));
    EXPECT_EQ(LogLines().back(), "12 Case(s) valid");
}

TEST_F(COptCenterRunTest, DuplicatesGoByTheRelativeTolerance)
{
    // The second value differs from the first by a relative 1e-6 and counts as the same; the third
    // differs by 1e-4 and is kept. The two zeros must also match, where a relative difference has
    // nothing to divide by. Five values give three cases.
    CCmdParameter* p = Parameter("P", {0.1, 0.1 * (1 + 1e-6), 0.1 * (1 + 1e-4), 0.0, 0.0});
    Define(block, kPositionX, p);
    study.Setup(log);
    ASSERT_EQ(study.GetCaseCount(), 3);
    EXPECT_EQ(PartValues(1), std::vector<double>({0.1 * (1 + 1e-4)}));
    EXPECT_EQ(PartValues(2), std::vector<double>({0.0}));
    // The cases are numbered after the duplicates are gone, so the names have no gaps.
    EXPECT_EQ(study.GetCase(2)->name, "Case-3");
}

TEST_F(COptCenterRunTest, TheCaseCountIsAskedJustAboveTheLimit)
{
    for (const int count : {100, 101})
    {
        SCOPED_TRACE(count);
        study.ClearCaseDefinitions();
        // Without this the second round would still hold the 100 cases of the first, and Setup
        // would ask the host about the existing map as well.
        study.ClearCaseMap();
        boxes.Reset();
        CCmdParameter* p = Parameter("P", {});
        // The steps of 0.001 keep even the last neighbours, 0.100 and 0.101, about one percent
        // apart, so none is dropped as a duplicate and the count stays exact.
        for (int i = 0; i < count; ++i)
            p->AddValue(0.001 * (i + 1));
        Define(block, kPositionX, p);
        // The answer is needed only in the round with 101 values, where No must leave the map
        // empty. With 100 values no box may appear at all.
        boxes.QueueAnswers({IDNO});
        study.Setup(log);
        if (count == 100)
        {
            EXPECT_TRUE(boxes.GetBoxes().empty());
            EXPECT_EQ(study.GetCaseCount(), 100);
        }
        else
        {
            ASSERT_EQ(boxes.GetBoxes().size(), 1u);
            EXPECT_EQ(Boxes()[0], "Case map contains 101 cases. Proceed?");
            EXPECT_EQ(study.GetCaseCount(), 0);
        }
    }
}

TEST_F(COptCenterRunTest, TheBoundTestStopsAtAValueTheModelRefuses)
{
    study.SetStudyType(COptCenter::kOptimizationStudy);
    // The node's limit is 5, so 7 is the value it refuses. The row on the other block is valid and
    // is there to show that the log names the whole combination, not only the refused part.
    CCmdParameter* p = Parameter("P", {1.0, 3.0, 7.0});
    CCmdParameter* q = Parameter("Q", {0.4, 0.5});
    Define(other, kPositionY, q);
    Define(limited, kPositionX, p);
    CObjFuncInstance* objective = study.InsertObjFunc(-1, nullptr);
    objective->object = block;
    objective->function = 1;
    study.Setup(log);
    const std::vector<std::string> lines = LogLines();
    // The checks below count back from the end, and with fewer than three lines the unsigned index
    // would wrap round.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Testing bounds...");
    EXPECT_EQ(lines[lines.size() - 2].rfind("Wrong Bound {Other Block:", 0), 0u) << lines[lines.size() - 2];
    EXPECT_NE(lines[lines.size() - 2].find("Limited:"), std::string::npos);
    EXPECT_NE(lines[lines.size() - 2].find("-7;}"), std::string::npos);
    EXPECT_EQ(lines.back(), "Incorrect bounds");
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Cannot start optimization. See Details\nsection for more information.");
    EXPECT_EQ(study.GetCaseCount(), 0);
    // The bound test writes trial values into the model, so this checks that the node's own value
    // is back afterwards.
    EXPECT_EQ(limited->value, 0.0);

    // Within the model's limits the map is built.
    limited->limit = 10.0;
    // An optimisation takes its map size from this number and not from the parameters' value
    // lists: two per parameter and two parameters give 2 * 2 = 4 cases, although P lists three
    // values.
    study.SetCasesPerParameter(2);
    log.Clear();
    study.Setup(log);
    EXPECT_EQ(study.GetCaseCount(), 4);
    EXPECT_EQ(study.GetMapCaseCount(), 4);
    EXPECT_EQ(LogLines().back(), "Estimated number of cases to reach optimum - 14");
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(study.GetCase(i)->functions.size(), 1u);
        EXPECT_EQ(study.GetCase(i)->inMap, 1);
    }
}

TEST_F(COptCenterRunTest, TheRequestNamesEveryObjectAndTheAnswerMustMatchIt)
{
    auto item = std::make_unique<COptCenterCase>();
    for (const int function : {1, 4})
    {
        auto part = std::make_unique<COptCenterFuncPart>();
        part->object = function == 1 ? static_cast<CNodeObj*>(block) : other;
        part->function = function;
        item->functions.push_back(std::move(part));
    }
    // Total mass, which the object gives, and the maximum temperature, which the solver does.
    for (const int function : {0, 2})
    {
        auto part = std::make_unique<COptCenterConstraintPart>();
        part->object = block;
        part->function = function;
        part->limit = 3.5;
        item->constraints.push_back(std::move(part));
    }
    // An empty case takes index 0, so the case under test is number 1 and a request or answer that
    // always used 0 would be noticed.
    study.AddCase(std::make_unique<COptCenterCase>());
    study.AddCase(std::move(item));
    study.SetCurrentCaseIndex(1);
    const fs::path request = temp.Path() / "objfunc.dat";
    ASSERT_TRUE(study.WriteObjFuncRequest(request.c_str()));
    std::stringstream text;
    text << std::ifstream(request).rdbuf();
    // Of the four entries, three are asked for: both objectives, then the second constraint. The
    // constraint on total mass is left out, and the other one's function 2 is written as 1. The
    // last line is the current case index.
    EXPECT_EQ(text.str(), "    3                  Number OF\n"
                          "1 /Interior/Block\n"
                          "4 /Interior/Other Block\n"
                          "1 /Interior/Block\n"
                          "    1                  Number Case\n");

    struct TAnswer
    {
        const char* text;
        int read;
    };
    // Only the first answer fits the request. The others have a count of 2 instead of 3, the index
    // of another case, no index at all, and no content.
    const TAnswer answers[] = {
        {"    3\n    1 3.500000E+02\n    4 3.25E+02\n    1 4.0E+02\n    1\n", 1},
        {"    2\n    1 3.500000E+02\n    4 3.25E+02\n    1\n", 0},
        {"    3\n    1 3.500000E+02\n    4 3.25E+02\n    1 4.0E+02\n    0\n", 0},
        {"    3\n    1 3.500000E+02\n    4 3.25E+02\n", 0},
        {"", 0},
    };
    for (const TAnswer& answer : answers)
    {
        SCOPED_TRACE(answer.text);
        // The mark of -1 shows that a refused answer changes nothing: even the values that stand
        // before the faulty line must not reach the parts.
        for (const auto& part : study.GetCase(1)->functions)
            part->value = -1.0;
        std::ofstream(request) << answer.text;
        EXPECT_EQ(study.ReadObjFuncFile(request.c_str(), 1), answer.read);
        const COptCenterCase& read = *study.GetCase(1);
        EXPECT_EQ(read.functions[0]->value, answer.read ? 350.0 : -1.0);
        EXPECT_EQ(read.functions[1]->value, answer.read ? 325.0 : -1.0);
        if (answer.read)
        {
            // The third value belongs to the second constraint, because the first was never asked
            // of the solver.
            EXPECT_EQ(read.constraints[1]->value, 400.0);
        }
    }
    EXPECT_EQ(study.ReadObjFuncFile((temp.Path() / "missing.dat").c_str(), 1), 0);
}

TEST_F(COptCenterRunTest, AParametricStudyRunsItsCasesLocallyToTheEnd)
{
    CCmdParameter* p = Parameter("P", {0.1, 0.2, 0.3});
    Define(block, kPositionX, p);
    CObjFuncInstance* objective = study.InsertObjFunc(-1, nullptr);
    objective->object = block;
    objective->function = 1;
    study.Setup(log);
    ASSERT_EQ(study.GetCaseCount(), 3);

    // The second case's solver ends normally without its answer.
    const std::vector<double> maxima = {310.0, 0.0, 305.0};
    study.Start();
    EXPECT_TRUE(host.running);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // OnCaseFinished starts the next case within the same call, so at the top of each round
        // exactly one more run has begun.
        ASSERT_EQ(runs.started.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(runs.started.back(), i);
        EXPECT_EQ(study.GetCase(i)->status, COptCenterCase::kStarted);
        EXPECT_EQ(host.caseName, FormatString("Case-%d", i + 1));
        EXPECT_EQ(host.caption, FormatString("Convergence Monitor - Case-%d", i + 1));
        // Takes away the answer of the case before, so that the second case really ends without
        // one. On the first round there is nothing to remove, which is no error.
        fs::remove(std::string(host.runFolder.GetString()) + "objfunc.dat");
        if (i != 1)
            WriteAnswer(i, {maxima[static_cast<std::size_t>(i)]});
        else
            std::ofstream(RunFolder() / "Case-2.fld") << "field";
        // The first argument is 1 for a normal end and 0 for an unconverged one. The last is the
        // case index for a server run and -1 for a local run, where the study goes by its current
        // case.
        study.OnCaseFinished(1, 0, 0, 0, -1);
    }
    EXPECT_FALSE(host.running);
    EXPECT_EQ(Boxes().back(), "Optimization completed");
    EXPECT_EQ(study.GetCase(0)->status, COptCenterCase::kFinished);
    EXPECT_EQ(study.GetCase(0)->functions[0]->value, 310.0);
    // A normal end without a usable answer is an invalid case, never the best one; its
    // field file lets it be resumed.
    EXPECT_EQ(study.GetCase(1)->status, COptCenterCase::kResultsOnly);
    EXPECT_EQ(study.GetCase(1)->objective, kLargest);
    EXPECT_EQ(study.GetCase(2)->status, COptCenterCase::kFinished);
    // The lower objective wins: 305 from the third case against 310 from the first. Once the
    // second case is resumed and answers 300, it becomes the best.
    EXPECT_EQ(study.GetBestCase(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fs::exists(RunFolder() / FormatString("Case-%d.hcc", i + 1).GetString()));

    // A second Start runs nothing that finished; the unread case resumes from its field.
    runs.started.clear();
    study.Start();
    EXPECT_EQ(runs.started, std::vector<int>({1}));
    WriteAnswer(1, {300.0});
    study.OnCaseFinished(1, 0, 0, 0, -1);
    EXPECT_EQ(study.GetCase(1)->status, COptCenterCase::kFinished);
    EXPECT_EQ(study.GetBestCase(), 1);
}

TEST_F(COptCenterRunTest, AnUnconvergedEndIsReadOnlyBelowTheResidualLimit)
{
    CCmdParameter* p = Parameter("P", {0.1, 0.2});
    Define(block, kPositionX, p);
    CObjFuncInstance* objective = study.InsertObjFunc(-1, nullptr);
    objective->object = block;
    objective->function = 1;
    study.Setup(log);
    // The residual of 0.5 lies above the unconverged limit of 0.01, so that answer is not used.
    // The residual of 0.005 lies below it and is accepted, although it misses the solver's own
    // stop precision of 0.001. Both answers hold 320, so only the residual makes the difference.
    doc.GetSolverSettings()->fStopPrecision = 0.001;
    study.SetUnconvergedPrecision(0.01);
    study.Start();
    host.residual = 0.5;
    WriteAnswer(0, {320.0});
    study.OnCaseFinished(0, 0, 0, 0, -1);
    EXPECT_EQ(study.GetCase(0)->objective, kLargest);
    EXPECT_NE(study.GetCase(0)->status, COptCenterCase::kFinished);
    host.residual = 0.005;
    WriteAnswer(1, {320.0});
    study.OnCaseFinished(0, 0, 0, 0, -1);
    EXPECT_EQ(study.GetCase(1)->status, COptCenterCase::kFinished);
    EXPECT_LT(study.GetCase(1)->objective, kLargest);
}

TEST_F(COptCenterRunTest, ServerCasesRunSideBySideAndStopEndsWithTheLastOfThem)
{
    CCmdParameter* p = Parameter("P", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    Define(block, kPositionX, p);
    study.Setup(log);
    ASSERT_EQ(study.GetCaseCount(), 6);
    study.SetUseServers(true);
    host.free = {true, true, true};
    study.Start();
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(runs.started, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(study.GetRunningCaseCount(), 3);
    EXPECT_EQ(study.GetCase(1)->runLocation, "local:2");

    // The end of case 1 frees its server for the next case.
    host.ReleaseServer(study.GetCase(1)->runSlot);
    // The study has no objectives, so the answer holds a count of 0 and the case index, which is
    // enough for the case to finish.
    WriteAnswer(1, {});
    study.OnCaseFinished(1, 0, 0, 0, 1);
    EXPECT_EQ(study.GetCase(1)->status, COptCenterCase::kFinished);
    EXPECT_EQ(runs.started, std::vector<int>({0, 1, 2, 3}));

    // Stop starts no further case but leaves the study running until cases 0, 2 and 3 have
    // reported their ends. Their servers are freed as before, yet cases 4 and 5 must not be
    // started on them.
    study.Stop();
    EXPECT_EQ(host.stops, 1);
    for (const int index : {0, 2})
    {
        host.ReleaseServer(study.GetCase(index)->runSlot);
        study.OnCaseFinished(1, 0, 0, 0, index);
        EXPECT_TRUE(host.running);
    }
    host.ReleaseServer(study.GetCase(3)->runSlot);
    study.OnCaseFinished(1, 0, 0, 0, 3);
    EXPECT_FALSE(host.running);
    EXPECT_EQ(runs.started.size(), 4u);
    EXPECT_EQ(study.GetCase(4)->status, COptCenterCase::kWaiting);
    EXPECT_EQ(Boxes().back(), "Optimization completed");
}

TEST_F(COptCenterRunTest, AServerCaseThatFailsAtItsStartFailsAndItsServerTakesTheNextCase)
{
    // The server took the case, but its files did not go up: the study hears it after the
    // case began, with the model already back at its own values.
    CCmdParameter* p = Parameter("P", {0.1, 0.2, 0.3});
    Define(block, kPositionX, p);
    study.Setup(log);
    ASSERT_EQ(study.GetCaseCount(), 3);
    study.SetUseServers(true);
    host.free = {true, true};
    // Kept from before Start, to show that the block's position is back both after the cases were
    // started and after the failed one was handled.
    const double x = block->GetTransform().GetTranslation()[0];
    study.Start();
    ASSERT_EQ(runs.started, std::vector<int>({0, 1}));
    ASSERT_EQ(block->GetTransform().GetTranslation()[0], x);

    // The slot is read from the case before the failure is reported, since the study sets it to 0
    // while handling the report.
    host.ReleaseServer(study.GetCase(0)->runSlot);
    study.OnCaseStartFailed(0);
    const COptCenterCase& failed = *study.GetCase(0);
    EXPECT_EQ(failed.status, COptCenterCase::kFailed);
    EXPECT_EQ(failed.runLocation, "Servers busy");
    EXPECT_EQ(failed.runSlot, 0u);
    EXPECT_EQ(failed.objective, kLargest);
    EXPECT_TRUE(fs::exists(RunFolder() / "Case-1.hcc"));
    // Its values were put in for its project only.
    EXPECT_EQ(block->GetTransform().GetTranslation()[0], x);
    // The freed server takes the next case; a second report of the same failure is no case.
    EXPECT_EQ(runs.started, std::vector<int>({0, 1, 2}));
    study.OnCaseStartFailed(0);
    EXPECT_EQ(runs.started, std::vector<int>({0, 1, 2}));
    // Case 1 still runs on its server and case 2 has taken the one that case 0 gave up.
    EXPECT_EQ(study.GetRunningCaseCount(), 2);
    EXPECT_TRUE(host.running);
}

TEST_F(COptCenterRunTest, ARunFolderThatCannotBeMadeEndsTheStudy)
{
    CCmdParameter* p = Parameter("P", {0.1});
    Define(block, kPositionX, p);
    // The parent folder "missing" doesn't exist, so the run folder can't be made beside the
    // project.
    doc.SetPathName((temp.Path() / "missing" / "study.hcc").c_str(), FALSE);
    study.Start();
    EXPECT_TRUE(runs.started.empty());
    EXPECT_FALSE(host.running);
    // The failure is told first, and the study then ends with its usual closing message.
    EXPECT_EQ(Boxes(), std::vector<std::string>({"Cannot create optimization directory,\npossibly "
                                                 "disk full",
                                                 "Optimization completed"}));
}
} // namespace

namespace
{
// Each round takes the next started case, answers it from its parameter value and reports its end,
// which lets the study start the next one. The map holds two cases, so the search has to add
// further ones to come near 2.2.
TEST_F(COptCenterRunTest, AnOptimisationSearchesFromItsMapToTheOptimum)
{
    // The "solver" answers a bowl whose bottom lies in the middle of the parameter's range.
    study.SetStudyType(COptCenter::kOptimizationStudy);
    study.SetCasesPerParameter(2);
    study.SetOptimizationPrecision(0.01);
    limited->limit = 10.0;
    CCmdParameter* p = Parameter("P", {1.0, 3.0});
    Define(limited, kPositionX, p);
    CObjFuncInstance* objective = study.InsertObjFunc(-1, nullptr);
    objective->object = limited;
    objective->function = 1;
    study.Setup(log);
    ASSERT_EQ(study.GetMapCaseCount(), 2) << log.text.GetString();

    study.Start();
    std::size_t handled = 0;
    // The loop ends when the study stops, when it has started nothing new, or after 400 cases, so
    // a search that never settles fails the test and doesn't hang it.
    while (host.running && handled < runs.started.size() && handled < 400)
    {
        const int index = runs.started[handled++];
        const double x = study.GetCase(index)->parts[0]->value;
        WriteAnswer(index, {300.0 + (x - 2.2) * (x - 2.2)});
        study.OnCaseFinished(1, 0, 0, 0, -1);
    }
    EXPECT_FALSE(host.running);
    EXPECT_LT(handled, 400u);
    // Without a best case the index would be negative, and the next line would use it to fetch a
    // case.
    ASSERT_GE(study.GetBestCase(), 0);
    const double best = study.GetCase(study.GetBestCase())->parts[0]->value;
    // Within the minimum step: the range times the precision.
    EXPECT_NEAR(best, 2.2, 2.0 * 0.01);
    EXPECT_EQ(Boxes().back(), "Optimization completed");
    EXPECT_FALSE(study.IsSearchThreadRunning());
}
} // namespace
