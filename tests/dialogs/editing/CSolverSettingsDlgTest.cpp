// The solver settings sheet on the headless host, run modally through the document's command:
// the fields of every page with their refusals, OK over the pages that were shown, Cancel and
// the multigrid defaults, Ctrl+Shift+H, the output-time list and its grid, the coupling of
// interval, step and number of steps, the result-file pages and the listing planes.
#include "dialogs/editing/CSolverSettingsDlg.h"

#include "dialogs/editing/CSSAMGPage.h"
#include "dialogs/editing/CSSListingPage.h"
#include "dialogs/editing/CSSPage_Steady.h"
#include "dialogs/editing/CSSPage_Transient.h"
#include "dialogs/editing/CSSPlotPage.h"
#include "dialogs/editing/CSSRestartPage.h"
#include "dialogs/editing/CSSSolMethodPage.h"
#include "dialogs/editing/CSSSteadyPage.h"
#include "dialogs/editing/CSettingsCommands.h"
#include "dialogs/editing/SolverSettingsIds.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/DocumentParts.h"
#include "document/ISolverSettingsSheet.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CTabCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// A namespace of its own: the test programs build in unity batches with the global settings
// tests, whose page ids and messages have the same names.
namespace solver_settings_test
{
using namespace ss;
// Declared again in this namespace so that the plain names mean these constants. They hide both
// the ones the using directive brings in and any of the same name at global scope, which would
// otherwise be ambiguous in a unity batch.
constexpr int kUnitTime = ss::kUnitTime;
constexpr int kUnitTemperature = ss::kUnitTemperature;
// Positions of the four pages that are there from the start. The hidden pages are appended behind
// them, at 4 for "p AMG", 5 for "T AMG" and 6 for "Listing File", so these numbers hold in both
// cases.
constexpr int kSteadyPage = 0;
constexpr int kSolMethodPage = 1;
constexpr int kPlotPage = 2;
constexpr int kRestartPage = 3;

// The "%g" takes the limit in the unit shown in the field. The refusal test also looks for it to
// tell a format from a finished message, so a fixed text must not contain it.
const char* const kGreaterOrEqual = "Please enter a number greater than or equal to %g.";
const char* const kGreater = "Please enter a number greater than %g.";
const char* const kLessOrEqual = "Please enter a number less than or equal to %g.";

// Preprocessor data that does nothing and reports no conflicts, so the document can work without a
// real preprocessor model.
class CNoPreprocData : public IPreprocModelData
{
public:
    void Rebuild(CNodeObj*) override {}
    void Update() override {}
    int CountConflicts() override { return 0; }
};

class CNoPreprocFactory : public IPreprocModelDataFactory
{
public:
    std::unique_ptr<IPreprocModelData> Create(CSorvikDoc*) const override
    {
        return std::make_unique<CNoPreprocData>();
    }
};

using TScript = std::function<void(CSolverSettingsDlg&)>;

// Holds a new document and the services the sheet needs. A test prepares the settings, opens the
// sheet with Run, works on it in the script and checks the settings and the modified flag
// afterwards.
class CSolverSettingsDlgTest : public CDialogTest
{
protected:
    // The last page is static and would carry over from an earlier test, so it is set to the first
    // one. The selected units are saved before a test can change them, and the modified flag is
    // cleared last, after the document has been set up and switched to steady mode.
    void SetUp() override
    {
        CDialogTest::SetUp();
        CSolverSettingsDlg::SetLastPage(0);
        for (int q : {kUnitTime, kUnitTemperature})
            m_savedUnits.push_back(m_units->GetQuantity(q)->GetSelectedIndex());
        doc.SetUnitsTable(m_units);
        doc.InitNewDocument();
        settings = doc.GetSolverSettings();
        settings->nTemporalMode = 0;
        doc.SetModifiedFlag(FALSE);
    }
    // The units table outlives the test, so the selections are put back. The loop has to visit the
    // quantities in the same order as SetUp, because the saved indices are matched by position.
    void TearDown() override
    {
        int i = 0;
        for (int q : {kUnitTime, kUnitTemperature})
            (void)m_units->GetQuantity(q)->SetSelectedIndex(m_savedUnits[i++]);
        CDialogTest::TearDown();
    }

    /// Runs the sheet through the command with the script while it is open; the sheet ends
    /// with Cancel when the script leaves it open.
    void Run(const TScript& script)
    {
        // Without this flag a command that opened nothing would pass unnoticed, since the checks
        // inside the script would not run at all.
        bool ran = false;
        m_host.OnModal(
            [&](CDialog& dialog)
            {
                ran = true;
                auto* sheet = dynamic_cast<CSolverSettingsDlg*>(&dialog);
                ASSERT_NE(sheet, nullptr);
                EXPECT_EQ(doc.GetWindows().GetSolverSettingsDlg(), sheet);
                script(*sheet);
            });
        EXPECT_TRUE(doc.OnCmdMsg(32875, CN_COMMAND, nullptr, nullptr));
        EXPECT_TRUE(ran) << "the sheet did not run";
        EXPECT_EQ(doc.GetWindows().GetSolverSettingsDlg(), nullptr);
    }
    // Looks the unit up by its name, so the tests don't depend on the order of the table. An
    // unknown name fails. The selection affects later dialogs too, until it is changed again or
    // TearDown restores it.
    void SelectUnit(int quantity, const char* name)
    {
        TQuantityDef* q = m_units->GetQuantity(quantity);
        for (int i = 0; i < q->GetUnitCount(); ++i)
            if (q->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(q->SetSelectedIndex(i));
                return;
            }
        FAIL() << name;
    }
    /// Ctrl+Shift+H in the window that has the focus.
    void ExpertKey(CWnd& wnd, int focusId)
    {
        EXPECT_TRUE(CHeadlessHost::Focus(wnd, focusId));
        m_host.SetMouseKeyFlags(MK_SHIFT | MK_CONTROL);
        m_host.KeyDown('H');
        m_host.SetMouseKeyFlags(0);
    }
    /// Types a time into the output-time grid's current row and ends with Enter.
    void TypeTime(CSSPage_Transient& panel, const char* text)
    {
        ASSERT_TRUE(CHeadlessHost::Focus(panel, IDC_TIMES_GRID));
        ASSERT_TRUE(m_host.Char(static_cast<unsigned char>(text[0])));
        ASSERT_NE(panel.GetEditor(), nullptr) << "a typed character starts the edit";
        panel.GetEditor()->SetWindowText(text);
        ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
    }
    static std::vector<double> Times(const CSSPage_Transient& panel)
    {
        return {panel.GetTimes().begin(), panel.GetTimes().end()};
    }
    // Reads what the grid displays, whereas Times reads the panel's values. The result has one
    // more entry than there are times, because the empty last row is included.
    static std::vector<std::string> GridTexts(CSSPage_Transient& panel)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < panel.GetGrid().GetNumberRows(); ++row)
            texts.emplace_back(panel.GetGrid().QuickGetText(0, row).GetString());
        return texts;
    }
    // This also changes the sheet: it clicks the transient radio button, so a following OK stores
    // mode 1. A test that must stay in steady mode takes the panel from the steady page directly.
    static CSSPage_Transient& Transient(CSolverSettingsDlg& sheet)
    {
        CheckDlgRadio(sheet.GetSteadyPage(), IDC_TRANSIENT);
        return sheet.GetSteadyPage().GetTransientPanel();
    }
    static void CheckDlgRadio(CWnd& page, int id) { CHeadlessHost::Click(page, id); }
    /// Whether the control is shown (the modal sheet itself has no screen here).
    static bool Shown(CWnd& dialog, int id)
    {
        const CWnd* item = dialog.GetDlgItem(id);
        return item && (item->GetStyle() & WS_VISIBLE) != 0;
    }

    // The order of the members matters: the services and their registrations come before the
    // document, so they are in place when it is constructed and still there when it is destroyed.
    CNoPreprocFactory preproc;
    TScopedRegistration<const IPreprocModelDataFactory> preprocRegistration{preproc};
    CFakeDocumentHost docHost;
    TScopedRegistration<IDocumentHost> docRegistration{docHost};
    CFolderUndoHost undoHost;
    TScopedRegistration<const IUndoHost> undoRegistration{undoHost};
    CSolverSettingsOpener opener;
    TScopedRegistration<ISolverSettingsSheet> sheetRegistration{opener};
    CSettingsCommands commands;
    CDocCommandSetScope commandsScope{EDocFeature::settings, commands};
    CQuietDoc doc;
    // Points into the document and is valid as long as the document is.
    CSolverSettings* settings = nullptr;
    // Index 0 is the time unit and index 1 the temperature unit.
    std::vector<int> m_savedUnits;
};

TEST_F(CSolverSettingsDlgTest, RefusedFieldsKeepTheSheetAndWriteNothing)
{
    struct TCase
    {
        const char* name;
        int page;
        /// Which window holds the field: 0 the page, 1 the steady panel, 2 the transient one.
        int holder;
        std::function<void(CWnd&)> prepare;
        int id;
        const char* text;
        /// The expected message: a format with its limit, or a text as it stands.
        const char* format;
        double limit;
        std::vector<std::pair<int, const char*>> units;
    };
    auto nothing = [](CWnd&) {};
    // The frequency is automatic at first; the click turns that off so that the field can be
    // edited.
    auto manualFrequency = [](CWnd& p) { CHeadlessHost::Click(p, IDC_AUTO_FREQUENCY); };
    // The reference temperature belongs to the variable h, and its field is disabled until h is
    // checked.
    auto checkH = [](CWnd& p) { CHeadlessHost::Click(p, IDC_PLOT_H); };
    const TCase cases[] = {
        {"no iterations", kSteadyPage, 1, nothing, IDC_MAX_ITERATIONS, "0", kGreater, 0, {}},
        {"negative precision", kSteadyPage, 1, nothing, IDC_CONVERGENCE, "-1e-3", kGreaterOrEqual,
         0, {}},
        {"precision no number", kSteadyPage, 1, nothing, IDC_CONVERGENCE, "1,5",
         "Please enter a number", 0, {}},
        {"fan relaxation 0", kSteadyPage, 1, nothing, IDC_FAN_URELAX, "0", kGreater, 0, {}},
        {"fan relaxation above 1", kSteadyPage, 1, nothing, IDC_FAN_URELAX, "1.5", kLessOrEqual, 1,
         {}},
        {"heat relaxation above 1", kSteadyPage, 1, nothing, IDC_HEAT_URELAX, "2", kLessOrEqual, 1,
         {}},
        // Steady mode still checks the transient panel: OK writes it too.
        {"interval 0 in minutes", kSteadyPage, 2, nothing, IDC_INTERVAL, "0", kGreater, 0,
         {{kUnitTime, "min"}}},
        {"time step 0", kSteadyPage, 2, nothing, IDC_TIME_STEP, "0", kGreater, 0, {}},
        {"reference below 0 K in C", kPlotPage, 0, checkH, IDC_HTC_TREF, "-300", kGreater, -273.15,
         {{kUnitTemperature, "C"}}},
        {"reference below 0 K in F", kPlotPage, 0, checkH, IDC_HTC_TREF, "-500", kGreater, -459.67,
         {{kUnitTemperature, "F"}}},
        {"plot file in a missing folder", kPlotPage, 0, nothing, IDC_FILE_PATH,
         "/no/such/folder/run.plt", "The folder of the file\n/no/such/folder/run.plt\ndoes not exist.",
         0, {}},
        {"restart file in a missing folder", kRestartPage, 0, nothing, IDC_FILE_PATH,
         "/no/such/folder/run.fld", "The folder of the file\n/no/such/folder/run.fld\ndoes not exist.",
         0, {}},
        {"save frequency 0", kRestartPage, 0, manualFrequency, IDC_FREQUENCY, "0", kGreater, 0, {}},
        {"momentum iterations 0", kSolMethodPage, 0, nothing, IDC_MOMENTUM_ITERATIONS, "0",
         kGreaterOrEqual, 1, {}},
        {"momentum precision 0", kSolMethodPage, 0, nothing, IDC_MOMENTUM_PRECISION, "0", kGreater,
         0, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& [quantity, unit] : c.units)
            SelectUnit(quantity, unit);
        // A full copy taken before the sheet opens; it is what the settings are compared with
        // after the refused OK.
        const CSolverSettings before(*settings);
        m_host.ClearMessageBoxes();
        Run(
            [&](CSolverSettingsDlg& sheet)
            {
                // The page is activated before its field is used. The panels inside the first page
                // are windows of their own, so the control has to be looked up in the panel and
                // not in the page.
                ASSERT_TRUE(sheet.SetActivePage(c.page));
                CWnd* holder = sheet.GetPage(c.page);
                if (c.holder == 1)
                    holder = &sheet.GetSteadyPage().GetSteadyPanel();
                else if (c.holder == 2)
                    holder = &sheet.GetSteadyPage().GetTransientPanel();
                c.prepare(*holder);
                ASSERT_TRUE(CHeadlessHost::Type(*holder, c.id, c.text));
                CHeadlessHost::Click(sheet, IDOK);
                // The window still exists, so the click on OK did not end the sheet.
                EXPECT_NE(sheet.GetSafeHwnd(), nullptr);
                // Absolute zero shows why the limit is formatted: it is 0 K in the settings, but
                // the user reads -273.15 with Celsius and -459.67 with Fahrenheit.
                const std::string expected = std::string(c.format).find("%g") != std::string::npos
                                                 ? LimitMessage(c.format, c.limit)
                                                 : c.format;
                ASSERT_FALSE(Messages().empty());
                EXPECT_EQ(Messages().back(), expected);
                EXPECT_EQ(CWnd::GetFocus(), holder->GetDlgItem(c.id)) << "the field is focused";
            });
        // The script leaves the sheet open after the refusal and Run ends it with Cancel. An
        // unmodified document and equal settings therefore show that the pages before the refusing
        // one wrote nothing either.
        EXPECT_FALSE(doc.IsModified()) << "the sheet ended with Cancel";
        EXPECT_TRUE(settings->IsEqual(before));
        (void)m_units->GetQuantity(kUnitTime)->SetSelectedIndex(m_savedUnits[0]);
        (void)m_units->GetQuantity(kUnitTemperature)->SetSelectedIndex(m_savedUnits[1]);
    }
}

TEST_F(CSolverSettingsDlgTest, OkWritesTheShownPagesInDisplayUnits)
{
    SelectUnit(kUnitTime, "min");
    // A Courant number of -1 stands for "automatic": the box is checked and the field disabled.
    // Clearing the box enables the field, and the typed 4 replaces the -1.
    settings->fCourantNumber = -1.0;
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            CSSPage_Steady& steady = sheet.GetSteadyPage().GetSteadyPanel();
            EXPECT_EQ(steady.IsDlgButtonChecked(IDC_COURANT_AUTO), static_cast<UINT>(BST_CHECKED));
            EXPECT_FALSE(steady.GetDlgItem(IDC_COURANT)->IsWindowEnabled());
            CHeadlessHost::Click(steady, IDC_COURANT_AUTO);
            EXPECT_TRUE(steady.GetDlgItem(IDC_COURANT)->IsWindowEnabled());
            EXPECT_TRUE(CHeadlessHost::Type(steady, IDC_COURANT, "4"));
            EXPECT_TRUE(CHeadlessHost::Type(steady, IDC_MAX_ITERATIONS, "7"));
            // 1 is the largest relaxation accepted, while 0 and 1.5 are refused in the test above.
            EXPECT_TRUE(CHeadlessHost::Type(steady, IDC_FAN_URELAX, "1"));
            CSSPage_Transient& transient = Transient(sheet);
            EXPECT_TRUE(CHeadlessHost::Type(transient, IDC_INTERVAL, "2"));
            ASSERT_TRUE(sheet.SetActivePage(kSolMethodPage));
            CSSSolMethodPage& method = sheet.GetSolMethodPage();
            // The field shows a word while all cores are used and a number once the box is
            // cleared. It starts at 1, which is the value stored below.
            EXPECT_EQ(method.GetDlgItemText(IDC_CPU_CORES), "All");
            CHeadlessHost::Click(method, IDC_ALL_CORES);
            EXPECT_EQ(method.GetDlgItemText(IDC_CPU_CORES), "1");
            CHeadlessHost::Click(method, IDC_P_FAST);
            CHeadlessHost::Click(method, IDC_64BIT);
            CHeadlessHost::Click(sheet, IDOK);
        });
    EXPECT_TRUE(doc.IsModified());
    // The mode comes from the Transient helper, which clicked the radio button.
    EXPECT_EQ(settings->nTemporalMode, 1);
    EXPECT_EQ(settings->nMaxIterations, 7);
    EXPECT_EQ(settings->fCourantNumber, 4.0);
    EXPECT_EQ(settings->fFanUrelax, 1.0);
    // The field shows minutes and the settings hold seconds: 2 * 60 = 120.
    EXPECT_DOUBLE_EQ(settings->fTimeInterval, 120.0) << "2 min";
    EXPECT_EQ(settings->nCpuCores, 1);
    // Index 0 is the pressure equation and index 1 the temperature equation. Just the pressure box
    // was clicked, so the second entry stays 0.
    EXPECT_EQ(settings->AmgParams.nUseAmg[0], 1);
    EXPECT_EQ(settings->AmgParams.nUseAmg[1], 0);
    EXPECT_EQ(settings->bDoublePrecision, 1);
}

TEST_F(CSolverSettingsDlgTest, PagesNeverShownWriteNothingAndCancelWritesNothing)
{
    // Values a shown page would change on OK: no plot variable (the page checks "P"), an
    // automatic reference temperature and a stale automatic frequency.
    for (int& v : settings->PlotVars)
        v = 0;
    settings->nSaveFrequency = 7;
    settings->AmgParams.fTolerance[0] = 0.5;
    const CSolverSettings before(*settings);
    // OK is pressed at once, so the sheet has shown its first page and no other. The values
    // prepared above would change if the remaining pages wrote their controls.
    Run([&](CSolverSettingsDlg& sheet) { CHeadlessHost::Click(sheet, IDOK); });
    // OK marks the document as modified even when the values stay the same, so the flag can't be
    // used to tell whether a setting changed.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(settings->IsEqual(before)) << "only the unchanged first page was shown";

    doc.SetModifiedFlag(FALSE);
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            // Visiting each page first makes the Cancel check meaningful, because a page that was
            // not shown would write nothing anyway.
            for (int page = 0; page < sheet.GetPageCount(); ++page)
                ASSERT_TRUE(sheet.SetActivePage(page));
            CHeadlessHost::Type(sheet.GetSteadyPage().GetSteadyPanel(), IDC_MAX_ITERATIONS, "9");
            CHeadlessHost::Click(sheet, IDCANCEL);
        });
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(settings->IsEqual(before));

    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            ASSERT_TRUE(sheet.SetActivePage(kPlotPage));
            CHeadlessHost::Click(sheet, IDOK);
        });
    // No variable was set, but a shown plot page has at least P checked, and OK writes that to
    // entry 0.
    EXPECT_EQ(settings->PlotVars[0], 1) << "the shown plot page checked P";
    // -1 marks the automatic reference temperature. The page shows a number in its place, and that
    // number is stored only if the user edits the field.
    EXPECT_EQ(settings->fRefTempForHTC, -1.0) << "an untouched automatic value stays automatic";
}

TEST_F(CSolverSettingsDlgTest, ExpertKeyAddsTheHiddenPagesOnce)
{
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            EXPECT_EQ(sheet.GetPageCount(), 4);
            ASSERT_TRUE(sheet.SetActivePage(kSolMethodPage));
            CSSSolMethodPage& method = sheet.GetSolMethodPage();
            EXPECT_FALSE(Shown(method, IDC_ADVANCED_OUTLET));
            // The second press must find the pages already there: the count goes from 4 to 7 once
            // and not on to 10.
            for (int press = 0; press < 2; ++press)
            {
                // The focus is in a field of the page, so the key combination has to work from
                // inside a child control and not just from the sheet.
                ExpertKey(method, IDC_MOMENTUM_PRECISION);
                EXPECT_EQ(sheet.GetPageCount(), 7);
                EXPECT_EQ(sheet.GetActiveIndex(), kSolMethodPage) << "the page stays";
                EXPECT_TRUE(Shown(method, IDC_ADVANCED_OUTLET));
            }
            // The tab control is checked separately from the page count, since its items are what
            // the user sees: number, order, captions and the selected tab must agree with the
            // pages.
            auto* tabs = static_cast<CTabCtrl*>(sheet.GetDlgItem(AFX_IDC_TAB_CONTROL));
            ASSERT_NE(tabs, nullptr);
            EXPECT_EQ(tabs->GetItemCount(), 7);
            const char* const captions[] = {"Steady/Transient", "Solver Selection", "Plot File",
                                            "Restart File", "p AMG", "T AMG", "Listing File"};
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(tabs->GetItemText(i), captions[i]);
            EXPECT_EQ(tabs->GetCurSel(), kSolMethodPage);
        });
}

TEST_F(CSolverSettingsDlgTest, AmgPagesFollowTheSolverAndResetToTheirDefaults)
{
    CSolverSettings defaults;
    // Gives the expected pressure values without repeating the numbers here; the argument 0 picks
    // the equation by the same index as the arrays.
    defaults.SetAmgDefaults(0);
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            // Adds the hidden pages directly, without the key combination that another test
            // covers.
            ASSERT_TRUE(sheet.AddHiddenPages());
            CSSAMGPage& pressure = sheet.GetAmgPage(0);
            ASSERT_TRUE(sheet.SetActivePage(4));
            EXPECT_FALSE(pressure.GetDlgItem(IDC_AMG_TOLERANCE)->IsWindowEnabled());
            ASSERT_TRUE(sheet.SetActivePage(kSolMethodPage));
            // The use of the multigrid solver is shown on two pages. The click here has to reach
            // the pressure page at once, before any OK, and enable its fields.
            CHeadlessHost::Click(sheet.GetSolMethodPage(), IDC_P_FAST);
            EXPECT_EQ(pressure.IsDlgButtonChecked(IDC_USE_AMG), static_cast<UINT>(BST_CHECKED));
            EXPECT_TRUE(pressure.GetDlgItem(IDC_AMG_TOLERANCE)->IsWindowEnabled());
            CSSAMGPage& temperature = sheet.GetAmgPage(1);
            ASSERT_TRUE(sheet.SetActivePage(5));
            // The same link in the other direction: the box on the temperature page checks its
            // counterpart on the solver page.
            CHeadlessHost::Click(temperature, IDC_USE_AMG);
            EXPECT_EQ(sheet.GetSolMethodPage().IsDlgButtonChecked(IDC_T_FAST),
                      static_cast<UINT>(BST_CHECKED));

            // "Reset" brings back the temperature defaults but keeps the use.
            CHeadlessHost::Type(temperature, IDC_AMG_MAX_ROW_SUM, "0.7");
            // Both controls are moved away from their defaults first, so the values read after the
            // reset can't be ones that were there all along.
            CHeadlessHost::Select(temperature, IDC_AMG_INTERP_TYPE, 2);
            CHeadlessHost::Click(temperature, IDC_AMG_RESET);
            EXPECT_EQ(temperature.GetDlgItemText(IDC_AMG_MAX_ROW_SUM), "0.45");
            EXPECT_EQ(temperature.m_nInterpType, 10);
            EXPECT_EQ(temperature.IsDlgButtonChecked(IDC_USE_AMG), static_cast<UINT>(BST_CHECKED));

            // Cancel resets every shown page through OnReset: the pressure page shows its
            // defaults again, and nothing reaches the settings.
            ASSERT_TRUE(sheet.SetActivePage(4));
            CHeadlessHost::Type(pressure, IDC_AMG_TOLERANCE, "0.5");
            CHeadlessHost::Type(pressure, IDC_AMG_MAX_LEVELS, "3");
            // Carries the typed texts into the page's members. Without this step the members would
            // still hold their defaults, and the comparison after Cancel would prove nothing.
            ASSERT_TRUE(pressure.UpdateData(TRUE));
            CHeadlessHost::Click(sheet, IDCANCEL);
            EXPECT_EQ(pressure.m_fTolerance, defaults.AmgParams.fTolerance[0]);
            EXPECT_EQ(pressure.m_nMaxLevels, defaults.AmgParams.nMaxLevels[0]);
            EXPECT_EQ(pressure.GetDlgItemText(IDC_AMG_TOLERANCE), "0.0001");
        });
    EXPECT_FALSE(doc.IsModified());
    // The pressure solver was switched on in the sheet, yet the stored value is still 0.
    EXPECT_EQ(settings->AmgParams.nUseAmg[0], 0);
}

TEST_F(CSolverSettingsDlgTest, AmgPageWritesItsEquationOnOk)
{
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            ASSERT_TRUE(sheet.AddHiddenPages());
            ASSERT_TRUE(sheet.SetActivePage(5));
            // Index 1 is the temperature equation here as well as in the arrays checked below.
            CSSAMGPage& temperature = sheet.GetAmgPage(1);
            CHeadlessHost::Click(temperature, IDC_USE_AMG);
            CHeadlessHost::Type(temperature, IDC_AMG_AGG_NUM_PATHS, "4");
            CHeadlessHost::Select(temperature, IDC_AMG_CYCLE_TYPE, 1);
            CHeadlessHost::Click(sheet, IDOK);
        });
    EXPECT_EQ(settings->AmgParams.nUseAmg[1], 1);
    EXPECT_EQ(settings->AmgParams.nAggNumPaths[1], 4);
    EXPECT_EQ(settings->AmgParams.nCycleType[1], 1);
    // The pages share one class and differ in the equation they write, so a value stored under the
    // wrong index would show up here.
    EXPECT_EQ(settings->AmgParams.nAggNumPaths[0], 1) << "the other equation is untouched";
}

TEST_F(CSolverSettingsDlgTest, OutputTimesAreTypedInOrderAndRefusedWhenTheyRepeat)
{
    settings->OutputTimes.Add(10.0);
    settings->OutputTimes.Add(30.0);
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            CSSPage_Transient& panel = Transient(sheet);
            EXPECT_EQ(GridTexts(panel), (std::vector<std::string>{"10", "30", ""}));
            CMyUG& grid = panel.GetGrid();
            // The empty last row adds; the time goes to its sorted place.
            ASSERT_TRUE(grid.GotoCell(0, 2));
            TypeTime(panel, "20");
            EXPECT_EQ(Times(panel), (std::vector<double>{10, 20, 30}));
            // 20 is sorted in at row 1, between 10 and 30, and Enter moves on from there, not from
            // row 2 where it was typed.
            EXPECT_EQ(grid.GetCurrentRow(), 2) << "Enter moves one row on from the new row";
            ASSERT_TRUE(grid.GotoCell(0, 3));
            TypeTime(panel, "5");
            EXPECT_EQ(Times(panel), (std::vector<double>{5, 10, 20, 30}));
            // Within 1e-7 s of another time: refused, the editor stays open and empty.
            ASSERT_TRUE(grid.GotoCell(0, 4));
            m_host.ClearMessageBoxes();
            // The difference to 20 is 5e-8, which lies below the limit of 1e-7.
            TypeTime(panel, "20.00000005");
            EXPECT_EQ(Messages(), (std::vector<std::string>{
                                      "The specified time is already on the list."}));
            // A refused entry leaves the editor open so that the user can try again. Escape then
            // closes it without adding a time.
            ASSERT_NE(panel.GetEditor(), nullptr);
            EXPECT_EQ(panel.GetEditor()->GetWindowText(), "");
            panel.GetEditor()->SetWindowText("abc");
            ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
            EXPECT_EQ(Messages().back(), "Please enter a valid number.");
            ASSERT_TRUE(m_host.KeyDown(VK_ESCAPE));
            EXPECT_EQ(panel.GetEditor(), nullptr);
            // Editing a row moves it to its new place; F2 starts with the cell's text.
            ASSERT_TRUE(grid.GotoCell(0, 0));
            ASSERT_TRUE(CHeadlessHost::Focus(panel, IDC_TIMES_GRID));
            // F2 opens the editor with the existing text, unlike a typed character, which replaces
            // it.
            ASSERT_TRUE(m_host.KeyDown(VK_F2));
            ASSERT_NE(panel.GetEditor(), nullptr);
            EXPECT_EQ(panel.GetEditor()->GetWindowText(), "5");
            panel.GetEditor()->SetWindowText("25");
            ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
            // The edited 5 leaves row 0 and returns as 25 at row 2, so the list stays sorted and
            // has no leftover of the old value.
            EXPECT_EQ(Times(panel), (std::vector<double>{10, 20, 25, 30}));
            // Delete removes the current row's time; on the empty row it does nothing.
            ASSERT_TRUE(grid.GotoCell(0, 1));
            // Row 1 holds 20 at this point. Three times remain, which makes row 3 the empty one
            // for the second Delete.
            ASSERT_TRUE(m_host.KeyDown(VK_DELETE));
            ASSERT_TRUE(grid.GotoCell(0, 3));
            ASSERT_TRUE(m_host.KeyDown(VK_DELETE));
            EXPECT_EQ(Times(panel), (std::vector<double>{10, 25, 30}));
            EXPECT_EQ(GridTexts(panel), (std::vector<std::string>{"10", "25", "30", ""}));
            // Tab and Shift+Tab leave the grid for the next and the previous control.
            ASSERT_TRUE(CHeadlessHost::Focus(panel, IDC_TIMES_GRID));
            ASSERT_TRUE(CHeadlessHost::Focus(panel, IDC_TIMES_GRID));
            ASSERT_TRUE(m_host.KeyDown(VK_TAB));
            EXPECT_EQ(CWnd::GetFocus(), panel.GetDlgItem(IDC_REMOVE_ALL_TIMES));
            ASSERT_TRUE(CHeadlessHost::Focus(panel, IDC_TIMES_GRID));
            m_host.SetMouseKeyFlags(MK_SHIFT);
            ASSERT_TRUE(m_host.KeyDown(VK_TAB));
            m_host.SetMouseKeyFlags(0);
            EXPECT_EQ(CWnd::GetFocus(), panel.GetDlgItem(IDC_RESET_HISTORY));
            CHeadlessHost::Click(sheet, IDOK);
        });
    // The grid works on the panel's own list; the settings receive it on OK.
    EXPECT_EQ(std::vector<double>(settings->OutputTimes.begin(), settings->OutputTimes.end()),
              (std::vector<double>{10, 25, 30}));
}

TEST_F(CSolverSettingsDlgTest, NegativeOutputTimeBlocksOkWithItsRowCurrent)
{
    // The negative times are put straight into the settings. The sheet is then confirmed in steady
    // mode, where the transient panel is still checked.
    settings->OutputTimes.Add(-2.0);
    settings->OutputTimes.Add(-1.0);
    settings->OutputTimes.Add(4.0);
    const CSolverSettings before(*settings);
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            CSSPage_Transient& panel = sheet.GetSteadyPage().GetTransientPanel();
            CHeadlessHost::Click(sheet, IDOK);
            EXPECT_EQ(Messages(),
                      (std::vector<std::string>{"Output time should be greater than 0."}));
            EXPECT_EQ(CWnd::GetFocus(), &panel.GetGrid());
            // The first wrong time becomes the current row and the grid gets the focus, so Delete
            // acts on it directly.
            EXPECT_EQ(panel.GetGrid().GetCurrentRow(), 0);
            ASSERT_TRUE(m_host.KeyDown(VK_DELETE));
            // After the first Delete the current row is still 0 and now holds -1, so the second
            // press removes that one. 4 is left and OK goes through.
            ASSERT_TRUE(m_host.KeyDown(VK_DELETE));
            CHeadlessHost::Click(sheet, IDOK);
        });
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(settings->OutputTimes.GetCount(), 1);
    EXPECT_EQ(settings->OutputTimes[0], 4.0);
    // The copy has a list of its own, which the changes to the settings don't shorten.
    EXPECT_EQ(before.OutputTimes.GetCount(), 3);
}

TEST_F(CSolverSettingsDlgTest, UniformDistributions)
{
    struct TCase
    {
        const char* name;
        // Chooses which of the two fields is filled in: with true the maximum ends the series,
        // with false the number of steps does.
        bool byMax;
        const char* min;
        const char* step;
        const char* max;
        const char* count;
        std::vector<double> existing;
        // Compared exactly, so the digits matter. Each time is min + i * step and not a running
        // sum: 6 * 0.1 gives 0.6000000000000001, where adding up would give 0.6. In the merged
        // case the new 2 takes the place of the existing 2.00000001.
        std::vector<double> times;
        // Null means that the distribution is accepted. With a text, exactly that one message is
        // expected.
        const char* message;
    };
    const TCase cases[] = {
        {"0 to 1 by 0.1 includes 1", true, "0", "0.1", "1", "10", {},
         {0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6000000000000001, 0.7000000000000001, 0.8,
          0.9, 1}, nullptr},
        // 0.3 / 0.1 lands a rounding error above 3 steps: the maximum still counts.
        {"rounding above the maximum", true, "0", "0.1", "0.3", "10", {},
         {0, 0.1, 0.2, 0.3}, nullptr},
        {"twice adds nothing new", true, "0", "0.5", "1", "10", {0, 0.5, 1}, {0, 0.5, 1}, nullptr},
        {"merged and sorted", true, "1", "1", "3", "10", {0.5, 2.00000001, 7}, {0.5, 1, 2, 3, 7},
         nullptr},
        {"min not below max", true, "2", "1", "2", "10", {}, {}, "Please specify Min < Max"},
        {"step 0", true, "0", "0", "1", "10", {}, {}, "Please specify Step Size greater than 0."},
        {"one step (spin minimum)", false, "1", "2", "", "1", {}, {1, 3}, nullptr},
        {"1000 steps (spin maximum)", false, "0", "1", "", "1000", {}, {}, nullptr},
        {"no steps", false, "0", "1", "", "0", {}, {},
         "Please specify Number of Steps greater than 0. "},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The times are written into the settings directly, so those of the previous case have to
        // be removed first. What a case adds in the sheet doesn't get there, because the script
        // doesn't press OK.
        settings->OutputTimes.RemoveAll();
        for (double t : c.existing)
            settings->OutputTimes.Add(t);
        m_host.ClearMessageBoxes();
        Run(
            [&](CSolverSettingsDlg& sheet)
            {
                CSSPage_Transient& panel = Transient(sheet);
                EXPECT_EQ(panel.GetDlgItemText(IDC_DIST_COUNT), "10") << "the default count";
                CHeadlessHost::Click(panel, c.byMax ? IDC_DIST_BY_MAX : IDC_DIST_BY_COUNT);
                // Just the field that belongs to the chosen way is enabled, so the other one can't
                // be mistaken for an input.
                EXPECT_EQ(panel.GetDlgItem(IDC_DIST_MAX)->IsWindowEnabled(), c.byMax);
                EXPECT_EQ(panel.GetDlgItem(IDC_DIST_COUNT)->IsWindowEnabled(), !c.byMax);
                CHeadlessHost::Type(panel, IDC_DIST_MIN, c.min);
                CHeadlessHost::Type(panel, IDC_DIST_STEP, c.step);
                if (c.byMax)
                    CHeadlessHost::Type(panel, IDC_DIST_MAX, c.max);
                else
                    CHeadlessHost::Type(panel, IDC_DIST_COUNT, c.count);
                CHeadlessHost::Click(panel, IDC_ADD_DISTRIBUTION);
                if (c.message)
                {
                    EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
                    // A refused distribution adds nothing, not even the part that would have been
                    // valid.
                    EXPECT_EQ(Times(panel), c.existing) << "the list is unchanged";
                }
                else if (!c.byMax && std::string(c.count) == "1000")
                {
                    // 1000 steps have 1001 times, as both ends count. The table leaves its list
                    // empty for this case, so the number and the last time are checked instead.
                    ASSERT_EQ(panel.GetTimes().GetCount(), 1001);
                    EXPECT_EQ(panel.GetTimes()[1000], 1000.0);
                }
                else
                {
                    EXPECT_EQ(Times(panel), c.times);
                }
                // Holds after success and refusal alike: one row for each time plus the empty row
                // for adding.
                EXPECT_EQ(panel.GetGrid().GetNumberRows(), panel.GetTimes().GetCount() + 1);
            });
    }
}

TEST_F(CSolverSettingsDlgTest, IntervalStepAndNumberOfStepsFollowEachOther)
{
    settings->fTimeInterval = 10.0;
    settings->depTimeStep.SetIndependentValue(0.5);
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            CSSPage_Transient& panel = Transient(sheet);
            // The number of steps is worked out when the panel is shown: 10 / 0.5 = 20.
            EXPECT_EQ(panel.GetDlgItemText(IDC_MAX_STEPS), "20");
            // Typing a step sets ceil(interval / step) steps.
            CHeadlessHost::Type(panel, IDC_TIME_STEP, "3");
            // 10 / 3 is 3.33, rounded up to 4 so that the steps cover the whole interval.
            EXPECT_EQ(panel.GetDlgItemText(IDC_MAX_STEPS), "4");
            // Typing a number of steps sets the step; the interval keeps the number of steps.
            CHeadlessHost::Type(panel, IDC_MAX_STEPS, "5");
            // The typed number of steps now leads: 10 / 5 = 2.
            EXPECT_EQ(panel.GetDlgItemText(IDC_TIME_STEP), "2");
            CHeadlessHost::Type(panel, IDC_INTERVAL, "20");
            // A longer interval keeps the 5 steps and stretches the step to 20 / 5 = 4.
            EXPECT_EQ(panel.GetDlgItemText(IDC_TIME_STEP), "4");
            EXPECT_EQ(panel.GetDlgItemText(IDC_MAX_STEPS), "5");
            // No number of steps above 0: the step is not derived (no inf, no negative step).
            for (const char* steps : {"0", "-2", ""})
            {
                SCOPED_TRACE(steps);
                CHeadlessHost::Type(panel, IDC_MAX_STEPS, steps);
                // With a usable number of steps this interval would change the step; here 4 must
                // stay. The interval is then set back to 20, so each round starts from the same
                // values.
                CHeadlessHost::Type(panel, IDC_INTERVAL, "30");
                EXPECT_EQ(panel.GetDlgItemText(IDC_TIME_STEP), "4");
                CHeadlessHost::Type(panel, IDC_INTERVAL, "20");
            }
            // The last round left the number of steps empty. OK still succeeds, and the interval
            // and the step are what the settings store.
            CHeadlessHost::Click(sheet, IDOK);
        });
    EXPECT_EQ(settings->fTimeInterval, 20.0);
    EXPECT_EQ(settings->depTimeStep.GetIndependentValue(), 4.0);
    EXPECT_TRUE(std::isfinite(settings->depTimeStep.GetIndependentValue()));
}

TEST_F(CSolverSettingsDlgTest, StopCriteria)
{
    struct TCase
    {
        int stored;
        // The list normally has two entries. The third is there only while criterion 2 is the
        // stored one.
        int items;
        bool fieldShown;
        const char* label;
        const char* value;
    };
    // A stored convergence criterion keeps a list entry of its own and survives OK.
    const TCase cases[] = {{0, 2, false, "", ""},
                           {1, 2, true, "Max Temperature (%s)", "373.15"},
                           {2, 3, true, "Convergence Precision", "0.002"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.stored);
        settings->nStopCriterion = c.stored;
        // This value is displayed for criterion 2 alone; criterion 1 shows the maximum temperature
        // in the same field and criterion 0 hides it.
        settings->fStopPrecision = 0.002;
        Run(
            [&](CSolverSettingsDlg& sheet)
            {
                CSSPage_Transient& panel = Transient(sheet);
                auto* list = panel.GetDlgItem(IDC_STOP_CRITERION);
                EXPECT_EQ(list->SendMessage(CB_GETCOUNT), c.items);
                // The position in the list equals the stored number, which is why the third entry
                // has to be added at the end.
                EXPECT_EQ(list->SendMessage(CB_GETCURSEL), c.stored);
                EXPECT_EQ(Shown(panel, IDC_CRITERION_VALUE), c.fieldShown);
                if (c.fieldShown)
                {
                    EXPECT_EQ(panel.GetDlgItemText(IDC_CRITERION_VALUE), c.value);
                }
                CHeadlessHost::Click(sheet, IDOK);
            });
        // Confirming the sheet without touching the list must not turn criterion 2 into one of the
        // two regular ones.
        EXPECT_EQ(settings->nStopCriterion, c.stored);
    }
    // Choosing the temperature criterion stores the typed temperature.
    settings->nStopCriterion = 0;
    SelectUnit(kUnitTemperature, "C");
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            CSSPage_Transient& panel = Transient(sheet);
            ASSERT_TRUE(CHeadlessHost::Select(panel, IDC_STOP_CRITERION, 1));
            EXPECT_TRUE(Shown(panel, IDC_CRITERION_VALUE));
            CHeadlessHost::Type(panel, IDC_CRITERION_VALUE, "80");
            CHeadlessHost::Click(sheet, IDOK);
        });
    EXPECT_EQ(settings->nStopCriterion, 1);
    // 80 + 273.15 = 353.15 K. The tolerance allows for the rounding of the conversion.
    EXPECT_NEAR(settings->fStopMaxTemperature, 353.15, 1e-9);
}

TEST_F(CSolverSettingsDlgTest, ResultFilePagesFollowTheModeAndTheirBoxes)
{
    Run(
        [&](CSolverSettingsDlg& sheet)
        {
            CSSRestartPage& restart = sheet.GetRestartPage();
            CSSPlotPage& plot = sheet.GetPlotPage();
            // These pages have not been activated yet, but their fields can be read and they
            // follow the mode all the same.
            EXPECT_EQ(restart.GetDlgItemText(IDC_FREQUENCY), "100");
            EXPECT_EQ(restart.GetDlgItemText(IDC_KEEP), "1");
            EXPECT_FALSE(plot.GetDlgItem(IDC_SINGLE_TIME_FILE)->IsWindowEnabled());
            CheckDlgRadio(sheet.GetSteadyPage(), IDC_TRANSIENT);
            // The automatic values depend on the mode: a frequency of 100 with 1 file kept in
            // steady mode, 10 with 3 files in transient mode. Switching back brings the steady
            // values again.
            EXPECT_EQ(restart.GetDlgItemText(IDC_FREQUENCY), "10");
            EXPECT_EQ(restart.GetDlgItemText(IDC_KEEP), "3");
            EXPECT_TRUE(plot.GetDlgItem(IDC_SINGLE_TIME_FILE)->IsWindowEnabled());
            CheckDlgRadio(sheet.GetSteadyPage(), IDC_STEADY);
            EXPECT_EQ(restart.GetDlgItemText(IDC_FREQUENCY), "100");

            // Unchecking the last variable stops the plot file; saving again checks P.
            ASSERT_TRUE(sheet.SetActivePage(kPlotPage));
            // A click toggles the box, so it is sent just to those that are checked; otherwise it
            // would switch a variable on.
            for (int id : {IDC_PLOT_P, IDC_PLOT_T, IDC_PLOT_V})
                if (plot.IsDlgButtonChecked(id) == BST_CHECKED)
                    CHeadlessHost::Click(plot, id);
            // A plot file without variables makes no sense to the page, so clearing the last one
            // also clears "save" and disables the boxes. Saving again needs at least one variable
            // and therefore brings P back.
            EXPECT_EQ(plot.IsDlgButtonChecked(IDC_SAVE_FILE), static_cast<UINT>(BST_UNCHECKED));
            EXPECT_FALSE(plot.GetDlgItem(IDC_PLOT_T)->IsWindowEnabled());
            CHeadlessHost::Click(plot, IDC_SAVE_FILE);
            EXPECT_EQ(plot.IsDlgButtonChecked(IDC_PLOT_P), static_cast<UINT>(BST_CHECKED));
            EXPECT_FALSE(plot.GetDlgItem(IDC_HTC_TREF)->IsWindowEnabled());
            CHeadlessHost::Click(plot, IDC_PLOT_H);
            EXPECT_TRUE(plot.GetDlgItem(IDC_HTC_TREF)->IsWindowEnabled());
            CHeadlessHost::Type(plot, IDC_HTC_TREF, "300");
            CHeadlessHost::Click(sheet, IDOK);
        });
    // The typed 300 replaces the -1 of the automatic value, in contrast to the untouched field in
    // the test of the pages never shown.
    EXPECT_EQ(settings->fRefTempForHTC, 300.0) << "an edited reference is stored";
    EXPECT_EQ(settings->PlotVars[6], 1) << "h";
    EXPECT_EQ(settings->PlotVars[1], 0) << "T";
}

TEST_F(CSolverSettingsDlgTest, SheetOpensOnTheLastOrTheRequestedPage)
{
    // The script doesn't press OK, so the sheet ends with Cancel. The last page is remembered even
    // then.
    Run([&](CSolverSettingsDlg& sheet) { ASSERT_TRUE(sheet.SetActivePage(kRestartPage)); });
    Run([&](CSolverSettingsDlg& sheet) { EXPECT_EQ(sheet.GetActiveIndex(), kRestartPage); });
    // The request wins over the remembered restart page. It is used up when the sheet opens and
    // reads -1 afterwards, so it doesn't affect the next opening.
    doc.GetWindows().SetSettingsPageRequest(kSolMethodPage);
    Run([&](CSolverSettingsDlg& sheet) { EXPECT_EQ(sheet.GetActiveIndex(), kSolMethodPage); });
    EXPECT_EQ(doc.GetWindows().GetSettingsPageRequest(), -1);
}

TEST_F(CSolverSettingsDlgTest, CommandIsDisabledWhileTheOptimiserDialogIsOpen)
{
    for (bool open : {false, true})
    {
        SCOPED_TRACE(open);
        docHost.optCenterOpen = open;
        // Asks for the state of the command without running it, so nothing opens here and no
        // script is needed.
        EXPECT_EQ(ProbeCommand(doc, 32875).m_enabled, !open);
    }
    docHost.optCenterOpen = false;
    Run([](CSolverSettingsDlg&) {});
    // The count is 1 after two probes and one run, so asking for the state is not counted as a
    // use.
    EXPECT_EQ(docHost.counts[32875], 1) << "the use is counted";
}
} // namespace solver_settings_test
