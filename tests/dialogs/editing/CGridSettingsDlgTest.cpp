// The grid settings sheet on the headless host, opened through the grid-editing command on a
// real document with two grid zones: the fields of both pages with their ranges, the slider
// scale, the generation type OK leaves, Reset, Apply with the regenerated grid and the band's
// counts, the zone switch, and the undo steps that OK, Apply, Reset and Cancel leave.
#include "dialogs/editing/CGridSettingsDlg.h"

#include "dialogs/editing/CGRSDistribPage.h"
#include "dialogs/editing/CGRSParamsPage.h"
#include "dialogs/editing/GridSettingsIds.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/grid/GridTreeTestSupport.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include "grid/CGridAndElements.h"
#include "grid/edit/CGridUi.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CSolverGrid.h"

#include "document/CDocUndo.h"
#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/IUserNumberFormat.h"
#include "model/tree/CInteriorObj.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CSliderCtrl.h"
#include "views/base/IProjViewHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace grs;

namespace
{
/// Groups digits in threes with a dot, as a German user's locale does.
class CGermanNumbers : public IUserNumberFormat
{
public:
    char GetDecimalSeparator() const override { return ','; }
    CString FormatInteger(std::int64_t value) const override
    {
        // The grouping string holds group sizes as character codes, and the last size repeats, so
        // "\3" makes 1234567 into 1.234.567.
        return GroupDigits(value, ".", "\3");
    }
};

// Page indices as SetActivePage takes them and GetActiveIndex returns them. A control id has to be
// looked up on the page it belongs to.
constexpr int kSize = 0;
constexpr int kParams = 1;

/// The application's side of the views as far as the status line goes: what the grid showed
/// each time the status was asked for again.
class CStatusProbe : public IProjViewHost
{
public:
    // Only a reference is kept, so the grid UI has to outlive the probe.
    explicit CStatusProbe(CGridUi& ui) : m_ui(ui) {}
    void RefreshActiveViewStatus() override
    {
        int cells[3] = {};
        seen.push_back(m_ui.GetCellCounts(cells));
    }
    // One entry for each refresh, holding the product of the cell counts. Comparing the whole
    // vector therefore checks both how often the status was asked for and what it would have
    // shown.
    std::vector<std::int64_t> seen;

private:
    CGridUi& m_ui;
};

// Each test gets a fresh document in grid mode with two zones. Tests hand a script to Run, which
// drives the sheet while it is open, and afterwards read the stored settings through Current() and
// the undo steps through UndoIndex().
class CGridSettingsDlgTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        // The sheet remembers its last page beyond its own lifetime, so a test that closed on
        // Parameters would otherwise make the next one start there. Many scripts take the active
        // page to be Grid Size without choosing it.
        CGridSettingsDlg::SetLastPage(0);
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        // Two zones are needed so that the combo box has something to switch to, and so that
        // settings applied to one can be told from those of the other.
        zoneA = &AddGridZone(*interior, "Zone A", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
        zoneB = &AddGridZone(*interior, "Zone B", {0.6, 0.6, 0.6}, {0.2, 0.2, 0.2});
        ui = dynamic_cast<CGridUi*>(doc.GetGridUi());
        ASSERT_NE(ui, nullptr);
        // The sheet has its Apply button in grid mode only, so the mode has to be set before any
        // sheet opens.
        ASSERT_TRUE(doc.SetDocumentMode(kModeGrid));
        (void)ui->GetGrids();
        doc.SetModifiedFlag(FALSE);
    }

    /// Runs the settings command with `script` driving the open sheet; the command's result.
    void Run(const std::function<void(CGridSettingsDlg&)>& script)
    {
        // Without this flag a command that opened nothing would pass unnoticed, because the
        // expectations inside the script would not run at all.
        bool ran = false;
        m_host.OnModal(
            [&](CDialog& dialog)
            {
                auto* sheet = dynamic_cast<CGridSettingsDlg*>(&dialog);
                ASSERT_NE(sheet, nullptr);
                // Set before the script runs, so that a failed ASSERT in the script is not
                // reported as a sheet that did not open. Such an ASSERT leaves only the script's
                // lambda, not the test.
                ran = true;
                // Opening may have asked about the document's radiation model.
                m_host.ClearMessageBoxes();
                script(*sheet);
            });
        // The handler above has to be in place first: the command runs the sheet modally, so the
        // script is called from inside this call.
        EXPECT_TRUE(ui->OnCmdMsg(CGridUi::ID_GRID_SETTINGS_SHEET, CN_COMMAND, nullptr, nullptr));
        EXPECT_TRUE(ran) << "the sheet did not open";
    }
    static void Ok(CGridSettingsDlg& sheet) { sheet.PressButton(PSBTN_OK); }
    static void Command(CGridSettingsDlg& sheet, int id)
    {
        // SendMessage returns only after the sheet has handled the command, so a script can check
        // the result on its next line. The id goes in the low word and the notification code in
        // the high word.
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    /// Whether the sheet shows a button with the id (the framework's own hidden ones aside).
    static bool ShowsButton(CWnd& sheet, int id)
    {
        for (const HWND control : sheet.GetControls())
        {
            const CWnd* wnd = CWnd::FromHandle(control);
            // The control's own style bit is tested, not IsWindowVisible, which would also depend
            // on whether the parent windows are visible.
            if (wnd && wnd->GetDlgCtrlID() == id && (wnd->GetStyle() & WS_VISIBLE))
                return true;
        }
        return false;
    }
    static CString Text(CWnd& page, int id)
    {
        CString text;
        page.GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    static int SliderPos(CWnd& page, int id)
    {
        return static_cast<CSliderCtrl*>(page.GetDlgItem(id))->GetPos();
    }
    /// Ctrl+Shift+H on the page, with the focus on its control `focusId`.
    void ExpertKey(CWnd& page, int focusId)
    {
        // The key press goes to the focused control, so the focus has to be on the page whose
        // hidden fields are wanted.
        CHeadlessHost::Focus(page, focusId);
        m_host.SetMouseKeyFlags(MK_SHIFT | MK_CONTROL);
        EXPECT_TRUE(m_host.KeyDown('H'));
        // The modifiers stay set until they are changed, so they are cleared here to keep Ctrl and
        // Shift out of the input that follows.
        m_host.SetMouseKeyFlags(0);
    }
    /// Chooses a zone in the band's combo box as the user does.
    static bool ChooseZone(CGridSettingsDlg& sheet, const CGroupObj* zone)
    {
        auto* combo = static_cast<CComboBox*>(sheet.GetDlgItem(IDC_GRID_ZONES));
        for (int i = 0; i < combo->GetCount(); ++i)
        {
            // Each entry carries its zone's pointer as item data, so the choice does not depend on
            // names or on their order in the list. A zone that is not listed gives false.
            if (combo->GetItemData(i) == reinterpret_cast<DWORD_PTR>(zone))
                return CHeadlessHost::Select(sheet, IDC_GRID_ZONES, i);
        }
        return false;
    }
    /// The band's zone text for the grid UI's counts.
    CString ExpectedZoneText() const
    {
        // The counts are read at the time of the call, so after Apply or a zone switch this has to
        // be called again. With 20 cells on each axis and no digit grouping it gives "8000 (X:20;
        // Y:20; Z:20)".
        int cells[3] = {};
        const std::int64_t product = ui->GetCellCounts(cells);
        return FormatString("%s (X:%d; Y:%d; Z:%d)", FormatUserInteger(product).GetString(),
                            cells[0], cells[1], cells[2]);
    }
    // Looked up anew on each call, because a zone switch changes which grid is current. A
    // reference kept from before the switch would still mean the old zone's settings.
    CGridGenSettings& Current() const { return *ui->GetGrids()->m_pSettings; }
    // Tests compare two readings of this index; the difference is the number of undo steps added
    // between them.
    int UndoIndex() const { return doc.GetUndo().GetIndex(); }

    // The order of these members matters. Each object comes before the registration that points to
    // it, and all of them come before the document, so the document is destroyed first, while
    // everything registered is still alive.
    CGridFactoryScope grids;
    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc{preprocFactory};
    CFolderUndoHost undo;
    TScopedRegistration<const IUndoHost> undoRegistration{undo};
    CGridSettingsSheets sheets;
    TScopedRegistration<IGridSettingsSheetFactory> sheetRegistration{sheets};
    CSorvikDoc doc;
    // This pointer and the two zone pointers are filled in by SetUp and refer to objects inside
    // the document; the fixture does not delete them.
    CGridUi* ui = nullptr;
    CGroupObj* zoneA = nullptr;
    CGroupObj* zoneB = nullptr;
};

TEST(CGridSettingsSliderScale, MapsCellsAndPositionsLogarithmically)
{
    // The rows agree with max * (e^(pos/1000) - 1) / (e - 1), rounded. For position 693 of 1000
    // cells, e^0.693 is about 2, and 1000 * 1 / 1.718 gives 582. Position 1 of 500 comes to about
    // 0.3 and rounds to 0.
    struct
    {
        int pos;
        int maxCells;
        int cells;
    } const cases[] = {
        {1, 500, 0},      {66, 500, 20},  {500, 500, 189},
        {1000, 500, 500}, {1000, 50, 50}, {693, 1000, 582},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.pos << " of " << c.maxCells);
        EXPECT_EQ(SliderPosToCells(c.pos, c.maxCells), c.cells);
    }
    // The inverse of the second row above: 1000 * ln(1 + 20/500 * 1.718) is about 66.5, which
    // becomes 66.
    EXPECT_EQ(CellsToSliderPos(20, 500), 66);
    EXPECT_EQ(CellsToSliderPos(0, 500), 1) << "no position below the range";
    EXPECT_EQ(CellsToSliderPos(5000, 500), 1000) << "no position above the range";
}

TEST(CGridSettingsDigitGrouping, GroupsAsTheLocaleSays)
{
    // Sizes count from the right: "\3\2" takes 678 first and then pairs, giving 1,23,45,678. The
    // code \177 (127) ends the grouping. An empty separator or an empty grouping leaves the digits
    // plain. INT64_MIN is included because its magnitude does not fit into a signed 64-bit
    // integer.
    struct
    {
        std::int64_t value;
        const char* separator;
        const char* grouping;
        const char* text;
    } const cases[] = {
        {0, ",", "\3", "0"},
        {999, ",", "\3", "999"},
        {1000000, ",", "\3", "1,000,000"},
        {-1234567, ".", "\3", "-1.234.567"},
        {12345678, ",", "\3\2", "1,23,45,678"},
        {3000000000LL, "", "\3", "3000000000"},
        {3000000000LL, ",", "", "3000000000"},
        {123456, ",", "\3\177", "123,456"},
        {INT64_MIN, ",", "\3", "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::string(GroupDigits(c.value, c.separator, c.grouping).GetString()), c.text);
    }
}

TEST_F(CGridSettingsDlgTest, FieldsOfBothPagesKeepTheSheetOpenOutsideTheirRanges)
{
    // Most limits are tried from both sides, for example 2.01 refused and 2 taken for the factor.
    // The rows share one document, so a value that was taken is still there when the next row
    // opens its sheet.
    struct
    {
        int page;
        int id;
        const char* text;
        /// Empty when the value is taken; otherwise the start of the message.
        std::string message;
    } const cases[] = {
        {kSize, IDC_FACTOR_X, "0.99", "Please enter a number between"},
        {kSize, IDC_FACTOR_X, "2.01", "Please enter a number between"},
        {kSize, IDC_FACTOR_X, "abc", "Please enter a number"},
        {kSize, IDC_FACTOR_X, "2", ""},
        {kSize, IDC_MAX_CELLS_X, "1", "Please enter an integer between"},
        {kSize, IDC_MAX_CELLS_X, "2", ""},
        // Lengths in millimetres, the built-in table's display unit; the model is 1 m.
        {kParams, IDC_ANCHOR_X, "1e-6",
         LimitMessage("Please enter a number greater than or "
                      "equal to %g.",
                      1e-5)},
        {kParams, IDC_ANCHOR_X, "1e-5", ""},
        {kParams, IDC_ANCHOR_X, "100.1",
         LimitMessage("Please enter a number less than or "
                      "equal to %g.",
                      100)},
        {kParams, IDC_ANCHOR_X, "100", ""},
        {kParams, IDC_EDITABLE_X, "0", ""},
        {kParams, IDC_EDITABLE_X, "100.1", "Please enter a number less than or equal to"},
        {kParams, IDC_MIN_CELLS_CHANNELS, "0", "Please enter an integer between"},
        {kParams, IDC_MIN_CELLS_SOLIDS, "101", "Please enter an integer between"},
        {kParams, IDC_MIN_CELLS_SOLIDS, "100", ""},
        {kParams, IDC_ZONE_RATIO, "15.5",
         LimitMessage("Please enter a number less than or "
                      "equal to %g.",
                      15)},
        {kParams, IDC_ZONE_RATIO, "0.5",
         LimitMessage("Please enter a number greater than or "
                      "equal to %g.",
                      1)},
        {kParams, IDC_ZONE_RATIO, "15", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "control " << c.id << " \"" << c.text << "\"");
        // Has to be recorded inside the script, since the sheet is gone once Run returns.
        bool stayed = false;
        Run(
            [&](CGridSettingsDlg& sheet)
            {
                ASSERT_TRUE(sheet.SetActivePage(c.page));
                CWnd& page = *sheet.GetActivePage();
                // Some fields are hidden until the expert key is pressed. The focus control is
                // picked from the same page as the field, and the key is sent only when the field
                // is not showing yet.
                if (!page.GetDlgItem(c.id)->IsWindowVisible())
                    ExpertKey(page, c.page == kSize ? IDC_FACTOR_X : IDC_ANCHOR_X);
                ASSERT_TRUE(CHeadlessHost::Type(page, c.id, c.text));
                Ok(sheet);
                // A refused OK leaves the modal loop running, the window alive and a message
                // shown. All three are required, so a sheet that closed after complaining would
                // fail.
                stayed = m_host.GetModalDepth() > 0 && sheet.GetSafeHwnd() &&
                         !m_host.GetMessageBoxes().empty();
            });
        const std::vector<std::string> messages = Messages();
        if (c.message.empty())
        {
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_FALSE(stayed);
        }
        else
        {
            ASSERT_EQ(messages.size(), 1u) << messages[0] << " / " << messages.back();
            // rfind with position 0 can match only at the very start, which makes this a test for
            // a prefix; the limits that follow in the message are not compared.
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
            EXPECT_TRUE(stayed);
        }
    }
    // The zone ratio lives in the solver settings, not in the grid settings. 15 and 100 were the
    // last values taken for their fields, so the refused 15.5, 0.5 and 101 left nothing behind.
    EXPECT_EQ(doc.GetSolverSettings()->fGridZoneRatio, 15.0);
    EXPECT_EQ(Current().MinCellsInSolids, 100);
}

TEST_F(CGridSettingsDlgTest, AnIsotropicOkKeepsAPresetUntilItsCountOrFactorChanges)
{
    struct
    {
        const char* what;
        std::function<void(CWnd& page)> act;
        // Type 1 is what SetDefaults leaves and stands for the preset here; type 3 is the custom
        // grid that OK stores after a change.
        int genType;
        double cells;
        double factor;
        int isotropic;
    } const cases[] = {
        {"nothing changed", [](CWnd&) {}, 1, 20, 1.2, 1},
        {"the X slider moved", [](CWnd& page) { CHeadlessHost::Slide(page, IDC_CELLS_X, 500); }, 3,
         189, 1.2, 1},
        {"another factor", [](CWnd& page) { CHeadlessHost::Type(page, IDC_FACTOR_X, "1.5"); }, 3,
         20, 1.5, 1},
        {"not isotropic", [](CWnd& page) { CHeadlessHost::Click(page, IDC_ISOTROPIC); }, 3, 20, 1.2,
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous row's OK may have left a custom grid, so each row starts again from 20
        // cells, factor 1.2 and isotropic.
        Current().SetDefaults();
        Run(
            [&](CGridSettingsDlg& sheet)
            {
                c.act(*sheet.GetActivePage());
                Ok(sheet);
            });
        const CGridGenSettings& s = Current();
        EXPECT_EQ(s.GenType, c.genType);
        EXPECT_EQ(s.NodesDistrib.Isotropic, c.isotropic);
        // All three axes are checked although the rows change X only: an isotropic grid takes Y
        // and Z from X, so slider position 500 gives 189 cells on each of them.
        for (const TGridAxisDistrib& d : s.NodesDistrib.Data)
        {
            EXPECT_EQ(d.CellSize, c.cells);
            EXPECT_DOUBLE_EQ(d.ChangeFactor, c.factor);
            EXPECT_EQ(d.MaxNumCells, 500);
        }
        if (c.isotropic)
        {
            EXPECT_EQ(s.NodesDistrib.Data[2].ContextSensitivity, 0.5)
                << "the preset's sensitivity is kept for an isotropic custom grid";
        }
    }

    // Reset takes the custom grid back to the preset, which OK then keeps.
    Run(
        [&](CGridSettingsDlg& sheet)
        {
            // The last row above left type 3 with the isotropic box cleared, so Reset really has
            // something to take back.
            Command(sheet, ID_GRID_RESET);
            EXPECT_EQ(Current().GenType, 1) << "Reset writes at once";
            // Back at 20 of 500 cells. The Y slider being disabled again shows that the isotropic
            // setting has returned too.
            EXPECT_EQ(SliderPos(*sheet.GetActivePage(), IDC_CELLS_Y), 66);
            EXPECT_TRUE(sheet.GetActivePage()->GetDlgItem(IDC_CELLS_Y)->IsWindowEnabled() == FALSE);
            Ok(sheet);
        });
    // After Reset the fields equal the preset, so OK finds neither count nor factor changed and
    // does not turn the grid into a custom one.
    EXPECT_EQ(Current().GenType, 1);
    EXPECT_EQ(Current().NodesDistrib.Data[0].CellSize, 20);
}

TEST_F(CGridSettingsDlgTest, SlidersAndMaximaStayInStep)
{
    Run(
        [&](CGridSettingsDlg& sheet)
        {
            CWnd& page = *sheet.GetActivePage();
            for (int id : {IDC_CELLS_X, IDC_CELLS_Y, IDC_CELLS_Z})
            {
                EXPECT_EQ(SliderPos(page, id), 66) << "20 of 500 cells";
                // Ticks and page keys go a tenth of the scale.
                const CWndPeer* slider = page.GetDlgItem(id)->GetPeer();
                EXPECT_EQ(slider->GetTickFrequency(), 100);
                EXPECT_EQ(slider->GetPageSize(), 100);
            }
            // Isotropic: the X slider takes Y and Z along.
            ASSERT_TRUE(CHeadlessHost::Slide(page, IDC_CELLS_X, 500));
            EXPECT_EQ(SliderPos(page, IDC_CELLS_Y), 500);
            EXPECT_EQ(SliderPos(page, IDC_CELLS_Z), 500);
            // A new maximum keeps the count and moves the slider to it; Y and Z follow X.
            ExpertKey(page, IDC_FACTOR_X);
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_MAX_CELLS_X, "1000"));
            // The count stays at 189 while the scale doubles, so the slider moves back from 500 to
            // 1000 * ln(1 + 0.189 * 1.718), about 281.
            EXPECT_EQ(SliderPos(page, IDC_CELLS_X), CellsToSliderPos(189, 1000));
            EXPECT_EQ(SliderPos(page, IDC_CELLS_Z), CellsToSliderPos(189, 1000));
            EXPECT_EQ(std::string(Text(page, IDC_MAX_CELLS_Y).GetString()), "1000");
            // A maximum below 3 is ignored while typed.
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_MAX_CELLS_X, "2"));
            // OK does take a maximum of 2, but while it is typed the slider is not rescaled to it
            // and stays where 189 of 1000 put it.
            EXPECT_EQ(SliderPos(page, IDC_CELLS_X), CellsToSliderPos(189, 1000));
            // Puts the maximum back, because OK would otherwise store the 2 that is still in the
            // field.
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_MAX_CELLS_X, "1000"));
            // The factor of X is every axis's while isotropic.
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_FACTOR_X, "1.3"));
            EXPECT_EQ(std::string(Text(page, IDC_FACTOR_Z).GetString()), "1.3");
            // Each axis on its own.
            ASSERT_TRUE(CHeadlessHost::Click(page, IDC_ISOTROPIC));
            ASSERT_TRUE(CHeadlessHost::Slide(page, IDC_CELLS_Y, 1000));
            // With the isotropic box cleared, moving Y must no longer move X.
            EXPECT_EQ(SliderPos(page, IDC_CELLS_X), CellsToSliderPos(189, 1000));
            ASSERT_TRUE(CHeadlessHost::Slide(page, IDC_CELLS_Z, 1));
            Ok(sheet);
        });
    const TGridAxisValues<TGridAxisDistrib>& d = Current().NodesDistrib;
    EXPECT_EQ(d.Isotropic, 0);
    EXPECT_EQ(d.Data[0].CellSize, 189);
    EXPECT_EQ(d.Data[1].CellSize, 1000);
    // By the scale, position 1 of 1000 comes to only about 0.6 of a cell, so the stored count is
    // raised to 2.
    EXPECT_EQ(d.Data[2].CellSize, 2) << "a slider at its start stores the least count";
    for (const TGridAxisDistrib& axis : d.Data)
    {
        // The maximum and the factor were set while X still led the other axes, and clearing the
        // isotropic box afterwards does not take them back.
        EXPECT_EQ(axis.MaxNumCells, 1000);
        EXPECT_DOUBLE_EQ(axis.ChangeFactor, 1.3);
    }
}

TEST_F(CGridSettingsDlgTest, ApplyRegeneratesTheGridAndTheBandFollows)
{
    const int undoBefore = UndoIndex();
    int cellsBefore[3] = {};
    const std::int64_t before = ui->GetCellCounts(cellsBefore);
    // An empty grid would make the later "more cells than before" check say nothing about
    // regeneration.
    ASSERT_GT(before, 0);
    // Registered after the set-up, so it records only the refreshes the sheet causes. The probe is
    // declared before its registration and thus outlives it.
    CStatusProbe status(*ui);
    const TScopedRegistration<IProjViewHost> statusRegistration(status);
    Run(
        [&](CGridSettingsDlg& sheet)
        {
            ASSERT_TRUE(ShowsButton(sheet, ID_GRID_APPLY)) << "grid mode has Apply";
            EXPECT_EQ(sheet.GetZoneCountText(), ExpectedZoneText());
            const CString totalBefore = sheet.GetTotalCountText();
            EXPECT_FALSE(totalBefore.IsEmpty());
            ASSERT_TRUE(CHeadlessHost::Slide(*sheet.GetActivePage(), IDC_CELLS_X, 500));
            Command(sheet, ID_GRID_APPLY);
            // The expected text is worked out again from the new grid, so this fails if the band
            // still shows the counts from before Apply.
            EXPECT_EQ(sheet.GetZoneCountText(), ExpectedZoneText());
            EXPECT_NE(sheet.GetTotalCountText(), totalBefore);
            EXPECT_EQ(UndoIndex() - undoBefore, 1) << "Apply is one undo step";
            int cells[3] = {};
            // The vector must hold exactly one entry: one refresh for one Apply, made after the
            // grid was regenerated, since the old count would not match.
            EXPECT_EQ(status.seen, std::vector<std::int64_t>{ui->GetCellCounts(cells)})
                << "the status line shows the new grid";
            sheet.PressButton(PSBTN_CANCEL);
        });
    int cells[3] = {};
    EXPECT_GT(ui->GetCellCounts(cells), before) << "Cancel keeps what Apply did";
    EXPECT_EQ(Current().GenType, 3);
    // Still one step after Cancel, which neither takes back the applied step nor adds one of its
    // own.
    EXPECT_EQ(UndoIndex() - undoBefore, 1);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
}

TEST_F(CGridSettingsDlgTest, WithoutGridModeThereIsNoApply)
{
    ASSERT_TRUE(doc.SetDocumentMode(kModePackage));
    // The command stays available outside grid mode; only the Apply button goes.
    EXPECT_TRUE(ProbeCommand(*ui, CGridUi::ID_GRID_SETTINGS_SHEET).m_enabled);
    Run(
        [&](CGridSettingsDlg& sheet)
        {
            EXPECT_FALSE(ShowsButton(sheet, ID_GRID_APPLY));
            EXPECT_TRUE(ShowsButton(sheet, ID_GRID_RESET));
            EXPECT_TRUE(ShowsButton(sheet, IDOK));
        });
}

TEST_F(CGridSettingsDlgTest, UndoStepsOfOkCancelResetAndZoneSwitch)
{
    struct
    {
        const char* what;
        std::function<void(CGridSettingsDlg&)> script;
        // Reset and Apply write to the document at once, so each leaves its step even when Cancel
        // follows. Cancel alone leaves none.
        int steps;
    } const cases[] = {
        {"OK", [](CGridSettingsDlg& sheet) { Ok(sheet); }, 1},
        {"Cancel", [](CGridSettingsDlg& sheet) { sheet.PressButton(PSBTN_CANCEL); }, 0},
        {"Reset, then Cancel",
         [](CGridSettingsDlg& sheet)
         {
             Command(sheet, ID_GRID_RESET);
             sheet.PressButton(PSBTN_CANCEL);
         },
         1},
        {"Reset, another zone, then Cancel",
         [this](CGridSettingsDlg& sheet)
         {
             Command(sheet, ID_GRID_RESET);
             // Which zone is selected at first is not fixed here, so the script picks whichever is
             // not. The switch itself must add no step to the one from Reset.
             EXPECT_TRUE(ChooseZone(sheet, sheet.GetSelectedZone() == zoneA ? zoneB : zoneA));
             sheet.PressButton(PSBTN_CANCEL);
         },
         1},
        {"Apply, then Reset, then Cancel",
         [](CGridSettingsDlg& sheet)
         {
             Command(sheet, ID_GRID_APPLY);
             Command(sheet, ID_GRID_RESET);
             sheet.PressButton(PSBTN_CANCEL);
         },
         2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Differs from the default of 20, so Reset has something to change in every row. It is
        // written straight into the settings, before the index is read, and so is not counted as a
        // step.
        Current().NodesDistrib.Data[0].CellSize = 33;
        const int before = UndoIndex();
        Run(c.script);
        EXPECT_EQ(UndoIndex() - before, c.steps);
        EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    }
}

TEST_F(CGridSettingsDlgTest, ResetOnOnePageLeavesTheOtherNothingOldToWriteBack)
{
    // One value from each page is moved off its default, 5 instead of 1 and 1.7 instead of 1.2, so
    // that a page writing back old fields would show up.
    Current().MinCellsInChannels = 5;
    Current().NodesDistrib.Data[0].ChangeFactor = 1.7;
    Run(
        [&](CGridSettingsDlg& sheet)
        {
            // Visiting the page loads the 5 into its field. Without the visit there might be no
            // old value for OK to write back, and the test would prove little.
            ASSERT_TRUE(sheet.SetActivePage(kParams));
            EXPECT_EQ(std::string(Text(*sheet.GetActivePage(), IDC_MIN_CELLS_CHANNELS)), "5");
            ASSERT_TRUE(sheet.SetActivePage(kSize));
            Command(sheet, ID_GRID_RESET);
            Ok(sheet);
        });
    EXPECT_EQ(Current().MinCellsInChannels, 1);
    EXPECT_DOUBLE_EQ(Current().NodesDistrib.Data[0].ChangeFactor, 1.2);

    // And the other way round: Reset on Parameters, the factor typed on Grid Size is dropped.
    Current().MinCellsInChannels = 5;
    Run(
        [&](CGridSettingsDlg& sheet)
        {
            // The sheet opens on Grid Size again because the run above closed there, so the active
            // page has the factor field.
            ASSERT_TRUE(CHeadlessHost::Type(*sheet.GetActivePage(), IDC_FACTOR_X, "1.9"));
            ASSERT_TRUE(sheet.SetActivePage(kParams));
            Command(sheet, ID_GRID_RESET);
            EXPECT_EQ(std::string(Text(*sheet.GetActivePage(), IDC_MIN_CELLS_CHANNELS)), "1");
            Ok(sheet);
        });
    EXPECT_EQ(Current().MinCellsInChannels, 1);
    EXPECT_DOUBLE_EQ(Current().NodesDistrib.Data[0].ChangeFactor, 1.2);
}

TEST_F(CGridSettingsDlgTest, SwitchingZonesShowsTheirSettingsAndKeepsWhatWasApplied)
{
    // The current object decides whose grid the following GetGrids and Current calls work on.
    doc.SetCurrentObject(zoneA);
    (void)ui->GetGrids();
    Current().SetDefaults();
    CStatusProbe status(*ui);
    const TScopedRegistration<IProjViewHost> statusRegistration(status);
    Run(
        [&](CGridSettingsDlg& sheet)
        {
            ASSERT_EQ(sheet.GetSelectedZone(), zoneA);
            CWnd& page = *sheet.GetActivePage();
            ASSERT_TRUE(CHeadlessHost::Type(page, IDC_FACTOR_X, "1.6"));
            Command(sheet, ID_GRID_APPLY);
            const CString zoneAText = sheet.GetZoneCountText();
            // Drops the refresh that Apply caused, so that only those from the zone switch are
            // left to count.
            status.seen.clear();
            ASSERT_TRUE(ChooseZone(sheet, zoneB));
            EXPECT_EQ(sheet.GetSelectedZone(), zoneB);
            int cells[3] = {};
            EXPECT_EQ(status.seen, std::vector<std::int64_t>{ui->GetCellCounts(cells)})
                << "the status line shows zone B's grid";
            EXPECT_EQ(std::string(Text(page, IDC_FACTOR_X)), "1.2") << "zone B's own settings";
            // Compares addresses: the page has to edit zone B's own settings object, not a copy or
            // the one of zone A.
            EXPECT_EQ(sheet.GetSizePage().GetSettings(), &Current());
            EXPECT_EQ(sheet.GetZoneCountText(), ExpectedZoneText());
            // Choosing the zone already chosen changes nothing.
            ASSERT_TRUE(ChooseZone(sheet, zoneB));
            EXPECT_EQ(status.seen.size(), 1u);
            sheet.PressButton(PSBTN_CANCEL);
        });
    // Cancel does not switch back, so zone B is still current here and still has its own factor.
    EXPECT_DOUBLE_EQ(Current().NodesDistrib.Data[0].ChangeFactor, 1.2);
    doc.SetCurrentObject(zoneA);
    (void)ui->GetGrids();
    EXPECT_DOUBLE_EQ(Current().NodesDistrib.Data[0].ChangeFactor, 1.6) << "applied to zone A";
}

TEST_F(CGridSettingsDlgTest, TheBandGroupsDigitsAsTheUserDoes)
{
    Current().SetDefaults();
    for (const bool german : {false, true})
    {
        SCOPED_TRACE(german ? "German" : "C");
        CGermanNumbers numbers;
        // Declared after the number format, so the registration ends before the object it points
        // to. It stays null in the first round, which therefore runs with the default format.
        std::unique_ptr<TScopedRegistration<const IUserNumberFormat>> registration;
        if (german)
            registration = std::make_unique<TScopedRegistration<const IUserNumberFormat>>(numbers);
        Run(
            [&](CGridSettingsDlg& sheet)
            {
                int cells[3] = {};
                const std::int64_t product = ui->GetCellCounts(cells);
                // Below 1000 there is nothing to group, and the check for a dot could not tell the
                // two formats apart.
                ASSERT_GE(product, 1000);
                const std::string text = sheet.GetZoneCountText().GetString();
                EXPECT_EQ(text.find('.') != std::string::npos, german) << text;
                EXPECT_EQ(text.find(','), std::string::npos) << text;
                EXPECT_EQ(text, ExpectedZoneText().GetString());
            });
    }
}

TEST_F(CGridSettingsDlgTest, ANewSheetStartsOnThePageTheLastOneClosedOn)
{
    Run([](CGridSettingsDlg& sheet) { EXPECT_EQ(sheet.GetActiveIndex(), kSize); });
    Run(
        [](CGridSettingsDlg& sheet)
        {
            ASSERT_TRUE(sheet.SetActivePage(kParams));
            // Closed with Cancel on purpose: the page is remembered however the sheet ends, not
            // only after OK.
            sheet.PressButton(PSBTN_CANCEL);
        });
    Run([](CGridSettingsDlg& sheet) { EXPECT_EQ(sheet.GetActiveIndex(), kParams); });
}
} // namespace
