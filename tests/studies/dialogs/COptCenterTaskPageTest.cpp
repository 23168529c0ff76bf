// The optimiser sheet's Case Map page on the headless host: the table built from a hand-made
// case map (titles, units, the enable switch, values not computed yet, the best case's
// colours), the copied text, sorting, the status icon's clicks, the cases' progress, the view
// buttons following the case files, and View Case handing the project's path over whole.
#include "studies/dialogs/COptCenterDlg.h"

#include "studies/dialogs/COptCenterTaskPage.h"

#include "studies/COptCenter.h"
#include "studies/COptCenterCase.h"
#include "studies/StudyTables.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/platform/TempFolder.h"

#include "platform/CProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Task = COptCenterTaskPage;
// Property kinds as column sources: the position is shown as a number with a unit, while the
// enable switch is shown as "Enabled" or "Disabled" and has none.
constexpr int kMapPositionX = 0;
constexpr int kMapEnable = 6;

// Sets up a document with one box, a temperature objective and fixed units, so that expected cell
// texts can be written out literally. AddCase fills the study's case map by hand, without any
// solver run, and Open shows it. Later changes reach the page through NotifyDialog or through the
// page's own methods.
class COptCenterTaskPageTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        doc.InitNewDocument();
        doc.SetUnitsTable(m_units);
        ObjRefHolder<CCompObj> component = CreateComponent(PROPS_SBL, GEOM_BOX);
        component->SetName("Block");
        doc.GetPackageRoot()->GetInterior()->AddChild(component.Get());
        block = component.Get();
        study = dynamic_cast<COptCenter*>(doc.GetOptCenter());
        ASSERT_NE(study, nullptr);
        // Takes the first objective function measured as a temperature, so the expected "(K)"
        // title and the values do not depend on a fixed table index.
        for (int f = 0; f < GetObjFuncCount() && function < 0; ++f)
            if (GetObjFuncQuantity(f) == kQuantityTemperature)
                function = f;
        ASSERT_GE(function, 0);
        SelectTemperatureUnit(0);
        // Lengths in metres, so that shown and stored numbers read alike.
        TQuantityDef& length = *m_units->GetQuantity(9);
        // The chosen unit belongs to m_units and not to the document, so the old index is kept for
        // TearDown to put back.
        m_lengthUnit = length.GetSelectedIndex();
        for (int i = 0; i < length.GetUnitCount(); ++i)
        {
            if (length.GetUnit(i)->GetName() == "m")
            {
                ASSERT_TRUE(length.SetSelectedIndex(i));
            }
        }
        // Only the path is given, inside the temporary folder; no project file is written here.
        doc.SetPathName((folder.Path() / "study.hcc").c_str(), FALSE);
        COptCenterDlg::SetLastPage(COptCenterDlg::kCaseMapPage);
    }
    void TearDown() override
    {
        if (sheet)
            sheet->OnClose();
        (void)m_units->GetQuantity(9)->SetSelectedIndex(m_lengthUnit);
        CDialogTest::TearDown();
    }
    /// A case with the position, the enable switch and the function.
    COptCenterCase& AddCase(const char* name, int status, double x, double on, double value)
    {
        // Each case gets the same parts in the same order: position, switch, function. They become
        // table columns 2, 3 and 4. A value of the lowest double stands for a result not computed
        // yet.
        auto item = std::make_unique<COptCenterCase>();
        item->name = name;
        item->status = status;
        for (const auto& [property, v] : {std::pair{kMapPositionX, x}, {kMapEnable, on}})
        {
            auto part = std::make_unique<COptCenterCasePart>();
            part->object = block;
            part->property = property;
            part->value = v;
            item->parts.push_back(std::move(part));
        }
        auto objective = std::make_unique<COptCenterFuncPart>();
        objective->object = block;
        objective->function = function;
        objective->value = value;
        item->functions.push_back(std::move(objective));
        // The study takes over the case; the returned reference is to the study's object, so a
        // test may keep editing it while the case stays in the map.
        return *study->AddCase(std::move(item));
    }
    Task& Open()
    {
        sheet = new COptCenterDlg(doc, nullptr);
        sheet->SetReleaseHandler([this] { sheet = nullptr; });
        EXPECT_TRUE(sheet->Create(nullptr));
        // Returned even when another page is active, which the progress test needs.
        return sheet->GetTaskPage();
    }
    std::vector<std::string> Column(Task& page, int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < page.GetList().GetItemCount(); ++row)
            texts.emplace_back(page.GetList().GetItemText(row, column).GetString());
        return texts;
    }
    void Touch(const CString& path)
    {
        // The folder may not exist yet, and the stream would not create it. The content does not
        // matter, only that the file is there.
        fs::create_directories(fs::path(path.GetString()).parent_path());
        std::ofstream(path.GetString()) << "x";
    }

    // Declared first, so it is destroyed last, after the document whose path lies in it.
    TempFolder folder{"opt-case-map"};
    CQuietDoc doc;
    CFakeDocumentSource source{&doc};
    TScopedRegistration<IActiveDocumentSource> sourceRegistration{source};
    CCompObj* block = nullptr;
    COptCenter* study = nullptr;
    COptCenterDlg* sheet = nullptr;
    int function = -1;
    int m_lengthUnit = 0;
};
} // namespace

TEST_F(COptCenterTaskPageTest, TheTableShowsTheMapAndItsBestCase)
{
    Task& empty = Open();
    EXPECT_EQ(empty.GetCaption(), "Case Map");
    EXPECT_EQ(empty.GetColumnTitles(), (std::vector<CString>{"Status/File", "Runs"}));
    EXPECT_EQ(empty.GetCopyText(), "");
    // Closes the first sheet so that Open can build a new one with the added cases. The reference
    // to the empty page must not be used after this.
    sheet->OnClose();

    AddCase("Case-1", COptCenterCase::kFinished, 0.25, 1.0, 310.5);
    AddCase("Case-2", COptCenterCase::kWaiting, 0.5, 0.0, std::numeric_limits<double>::lowest());
    study->SetBest(0, 310.5, 0.0);
    Task& page = Open();
    const std::vector<CString> titles = page.GetColumnTitles();
    // Two fixed columns, two properties and one objective.
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[2], "Block\n" + GetParamTypeName(kMapPositionX) + "(m)");
    EXPECT_EQ(titles[3], "Block\n" + GetParamTypeName(kMapEnable)) << "no unit, no parentheses";
    EXPECT_EQ(titles[4], "Block\n" + GetObjFuncName(function) + "(K)");
    EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"Case-1", "Case-2"}));
    EXPECT_EQ(Column(page, 1), (std::vector<std::string>{"Locally", "Locally"}));
    // Positions are right-aligned to 8 characters, so "0.25" gets four spaces and "0.5" five.
    // Objectives take 15 characters with seven decimals: 310.5 becomes two spaces and
    // 3.1050000e+02.
    EXPECT_EQ(Column(page, 2), (std::vector<std::string>{"    0.25", "     0.5"}));
    EXPECT_EQ(Column(page, 3), (std::vector<std::string>{"Enabled", "Disabled"}));
    EXPECT_EQ(Column(page, 4), (std::vector<std::string>{"  3.1050000e+02", "(undefined)"}));
    // The status number itself serves as the image index.
    EXPECT_EQ(page.GetList().GetItemImage(1), COptCenterCase::kWaiting);
    COLORREF text = 0;
    COLORREF back = 0;
    ASSERT_TRUE(page.GetRowColours(0, text, back));
    EXPECT_EQ(text, RGB(255, 0, 0));
    EXPECT_EQ(back, RGB(255, 255, 0));
    EXPECT_FALSE(page.GetRowColours(1, text, back));
    // The list itself draws the rows so.
    EXPECT_EQ(page.GetList().GetItemTextColor(0), RGB(255, 0, 0));
    EXPECT_EQ(page.GetList().GetItemBkColor(0), RGB(255, 255, 0));
    EXPECT_EQ(page.GetList().GetItemTextColor(1), CLR_DEFAULT);
    EXPECT_EQ(page.GetList().GetItemBkColor(1), CLR_DEFAULT);

    const std::string x = GetParamTypeName(kMapPositionX).GetString();
    const std::string on = GetParamTypeName(kMapEnable).GetString();
    const std::string f = GetObjFuncName(function).GetString();
    // The copied text differs from the table in two ways: the line break in a title becomes a
    // hyphen, as a real one would split the header row, and the first cell spells out the status
    // that the table shows as an icon.
    const std::string expected =
        "Status/File\tRuns\tBlock-" + x + "(m)\tBlock-" + on + "\tBlock-" + f + "(K)\r\n" +
        "Successfully Solved( File : Case-1)\tLocally\t    0.25\tEnabled\t  3.1050000e+02\r\n" +
        "Waiting( File : Case-2)\tLocally\t     0.5\tDisabled\t(undefined)\r\n";
    EXPECT_EQ(page.GetCopyText(), expected);
}

TEST_F(COptCenterTaskPageTest, SortingByAnObjectiveReversesOnTheSecondClick)
{
    AddCase("A", COptCenterCase::kFinished, 0.1, 1, 300);
    AddCase("B", COptCenterCase::kFinished, 0.3, 1, 290);
    AddCase("C", COptCenterCase::kFinished, 0.2, 1, std::numeric_limits<double>::quiet_NaN());
    AddCase("D", COptCenterCase::kFinished, 0.4, 1, 295);
    study->SetBest(1, 290.0, 0.0);
    Task& page = Open();
    page.SortByColumn(2);
    EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"A", "B", "C", "D"}))
        << "a property column does not sort";
    EXPECT_EQ(page.GetSortColumn(), -1);
    // The values are A 300, B 290, D 295, with C not a number: ascending gives 290, 295, 300 and
    // then C. The second click reverses the whole order, so C comes first.
    page.SortByColumn(4);
    EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"B", "D", "A", "C"}))
        << "smaller first, what does not compare last";
    page.SortByColumn(4);
    EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"C", "A", "D", "B"}));
    EXPECT_FALSE(page.IsSortAscending());
    // The best case's colours went with its row.
    for (int row = 0; row < 4; ++row)
    {
        SCOPED_TRACE(row);
        // The best case is B, set as case index 1. After the reversal it is in row 3, so the
        // colours must follow the case and not the row number.
        EXPECT_EQ(page.GetList().GetItemBkColor(row),
                  row == 3 ? COptCenterTaskPage::kBestBack : CLR_DEFAULT);
    }
    // A click on another column starts ascending again, although the previous sort was descending.
    page.SortByColumn(0);
    EXPECT_EQ(Column(page, 0), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(page.IsSortAscending());
}

TEST_F(COptCenterTaskPageTest, TheStatusIconDecidesWhetherACaseRuns)
{
    // A waiting case with a result file steps to results-only before it is switched off; without
    // the file it goes straight to not runnable. A started case stays as it is. Each entry checks
    // a single click.
    const struct
    {
        int from;
        bool results;
        int to;
    } cases[] = {
        {COptCenterCase::kNotRunnable, false, COptCenterCase::kWaiting},
        {COptCenterCase::kFinished, false, COptCenterCase::kWaiting},
        {COptCenterCase::kFailed, false, COptCenterCase::kWaiting},
        {COptCenterCase::kWaiting, false, COptCenterCase::kNotRunnable},
        {COptCenterCase::kWaiting, true, COptCenterCase::kResultsOnly},
        {COptCenterCase::kResultsOnly, true, COptCenterCase::kNotRunnable},
        {COptCenterCase::kStarted, false, COptCenterCase::kStarted},
    };
    // Every case has a name of its own, so a result file made for one entry is not found for
    // another.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        AddCase(("Case " + std::to_string(i)).c_str(), cases[i].from, 0.1, 1, 300);
    Task& page = Open();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        const CString fld = page.GetCaseFile(static_cast<int>(i), ".fld");
        ASSERT_FALSE(fld.IsEmpty());
        if (cases[i].results)
            Touch(fld);
        page.ToggleCaseStatus(static_cast<int>(i));
        EXPECT_EQ(study->GetCase(static_cast<int>(i))->status, cases[i].to);
        EXPECT_EQ(page.GetList().GetItemImage(static_cast<int>(i)), cases[i].to);
    }
}

TEST_F(COptCenterTaskPageTest, ProgressReachesItsRowAndTheEndFreesStart)
{
    AddCase("Case-1", COptCenterCase::kWaiting, 0.1, 1, std::numeric_limits<double>::lowest());
    AddCase("Case-2", COptCenterCase::kWaiting, 0.2, 1, std::numeric_limits<double>::lowest());
    study->SetDefinitionsChanged(false);
    // The sheet opens on a different page, so the check on the active page proves that the
    // notification switched to the case map.
    COptCenterDlg::SetLastPage(COptCenterDlg::kStudyTypePage);
    Task& page = Open();
    COptCenterCase& second = *study->GetCase(1);
    // The case is changed in the study first; the notification then tells the page which row to
    // read again. Row 0 must keep its "(undefined)".
    second.status = COptCenterCase::kFinished;
    second.runLocation = "node-2";
    second.functions[0]->value = 320.0;
    study->NotifyDialog(second.status, 1, false);
    EXPECT_EQ(sheet->GetActiveIndex(), COptCenterDlg::kCaseMapPage) << "brought forward";
    EXPECT_EQ(page.GetList().GetItemText(1, 1), "node-2");
    EXPECT_EQ(page.GetList().GetItemText(1, 4), "  3.2000000e+02");
    EXPECT_EQ(page.GetList().GetItemImage(1), COptCenterCase::kFinished);
    EXPECT_EQ(page.GetList().GetItemText(0, 4), "(undefined)");

    // Puts the buttons by hand into the state of a running study, as no run is started here. Case
    // index -1 announces the end of the run and not the progress of a case.
    page.GetDlgItem(Task::IDC_START)->EnableWindow(FALSE);
    page.GetDlgItem(Task::IDC_STOP)->EnableWindow(TRUE);
    study->NotifyDialog(0, -1, false);
    EXPECT_TRUE(page.GetDlgItem(Task::IDC_START)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(Task::IDC_STOP)->IsWindowEnabled());
}

TEST_F(COptCenterTaskPageTest, ViewButtonsFollowTheCaseFiles)
{
    AddCase("Case-1", COptCenterCase::kFinished, 0.1, 1, 300);
    Task& page = Open();
    // The view buttons depend on the selected case, so a row is clicked before they are checked.
    // With no files on disk, both are off.
    ASSERT_TRUE(CHeadlessHost::ClickItem(page, Task::IDC_LIST, 0));
    EXPECT_FALSE(page.GetDlgItem(Task::IDC_VIEW_CASE)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(Task::IDC_VIEW_PLOT)->IsWindowEnabled());
    Touch(page.GetCaseFile(0, ".hcc"));
    // The file appeared without the page being told, so the button state is worked out again by
    // hand.
    page.UpdateViewButtons();
    EXPECT_TRUE(page.GetDlgItem(Task::IDC_VIEW_CASE)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(Task::IDC_VIEW_PLOT)->IsWindowEnabled())
        << "no plot, and no viewer here";
}

TEST_F(COptCenterTaskPageTest, ViewCaseHandsThePathOverWhole)
{
    Task& page = Open();
    // Spaces, both kinds of quotes, a dollar sign and a semicolon are all characters a shell would
    // split on or expand. The path must remain a single argument.
    const fs::path project = folder.Path() / "run 'one'" / "Case \"1\" $HOME;x.hcc";
    TProcessStart start = page.MakeViewCaseStart(project.c_str());
    ASSERT_EQ(start.arguments.size(), 1u);
    EXPECT_EQ(start.arguments[0], project.c_str());
    EXPECT_EQ(fs::path(start.program.GetString()).filename(), "sorvik");
    EXPECT_EQ(fs::path(start.program.GetString()).parent_path(),
              fs::path(start.workingFolder.GetString()));
    // What a started program receives: the path as it stands.
    start.program = "/usr/bin/printf";
    start.arguments.insert(start.arguments.begin(), "%s");
    start.outputFile = (folder.Path() / "argument.txt").c_str();
    CProcess process;
    ASSERT_TRUE(process.Start(start)) << process.GetError().GetString();
    // The output file is complete only after the process has ended, so it is read after the wait,
    // which is limited to ten seconds.
    ASSERT_TRUE(process.Wait(10000));
    std::ifstream received(start.outputFile.GetString());
    const std::string text((std::istreambuf_iterator<char>(received)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text, project.string());
}
