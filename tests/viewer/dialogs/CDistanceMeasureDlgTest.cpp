// Tests of the measure panel on the headless host over a plot file of the shared writer: the
// refresh with and without a file, a typed base point (expressions in millimetres, the domain
// box, invalid fields), the lock, tiny values, the hover tip and the place it keeps.
#include "viewer/dialogs/CDistanceMeasureDlg.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/settings/CFrameLayout.h"

#include "viewer/fields/CDistanceMeasure.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/MouseTracking.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>

using namespace plotfile_test;

namespace
{

// Drives the measure panel with typed text, clicks and hover messages, and checks its fields
// against the document's CDistanceMeasure and the hints sent to the views. The recorder is a view
// that keeps the hints in the order they arrive. Tests that need a domain call Open first; it
// loads the file, adds the recorder and then tells the panel. After a change to the measure a test
// passes the update to the panel itself before it reads the fields.
class CHintRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { hints.push_back(hint); }
    std::vector<std::uint32_t> hints;
};

class CDistanceMeasureDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        // After the host, which brings a message service of its own.
        m_uiRegistration.emplace(m_ui);
        m_units.SetDefaults(); // Length in mm
        m_folder = m_temp.Path();
        // The panel keeps working with the unit table and the placement of the fixture, so both
        // have to outlive it; TearDown destroys the panel while the members still exist.
        m_panel = new quenvale::CDistanceMeasureDlg(&m_units, &m_placement);
        ASSERT_TRUE(m_panel->CreatePanel(nullptr));
    }
    void TearDown() override
    {
        // The recorder is declared after the document and so dies first; removing it here keeps
        // the document from holding a dead view. This also runs for tests that never called Open
        // and so never added it.
        m_doc.RemoveView(&m_recorder);
        m_panel->DestroyWindow(); // deletes the panel
        // Undone in the reverse order of SetUp: the scripted service was registered on top of the
        // host's own.
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    /// The small sample: a domain of x 0..1, y 0..2, z 0..3 (metres).
    void Open()
    {
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, SmallModel(), cause)) << cause;
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        // Added after the file is open, so the hints of the opening itself are not recorded.
        m_doc.AddView(&m_recorder);
        m_panel->OnDocumentUpdate(&m_doc, CPlot3DDoc::hintDocument);
    }
    void Type(int id, const char* text) { CHeadlessHost::Type(*m_panel, id, text); }
    CString Text(int id) const { return m_panel->GetDlgItemText(id); }
    // Counts the recorded hints that have the bit 0x8000000 set, whatever other bits they carry.
    // The list is not cleared within a test, so the count is a running total.
    int MeasureHints() const
    {
        return static_cast<int>(std::count_if(m_recorder.hints.begin(), m_recorder.hints.end(),
                                              [](std::uint32_t h) { return h & 0x8000000; }));
    }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    // Optional, because the registration has to start after the host is installed and end before
    // it is uninstalled, not with the fixture's own lifetime.
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    CUnitsTable m_units;
    CWndPlacement m_placement;
    // Declared before the document, so the folder outlives it.
    TempFolder m_temp{"measure-dlg"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CHintRecorder m_recorder;
    quenvale::CDistanceMeasureDlg* m_panel = nullptr;
};

TEST_F(CDistanceMeasureDlgTest, WithoutAFileTheBaseIsDisabled)
{
    // CreatePanel makes the window but leaves it hidden; tests that need it visible call
    // ShowWindow.
    EXPECT_FALSE(m_panel->IsWindowVisible());
    for (const int id :
         {quenvale::CDistanceMeasureDlg::kBaseX, quenvale::CDistanceMeasureDlg::kBaseY,
          quenvale::CDistanceMeasureDlg::kBaseZ, quenvale::CDistanceMeasureDlg::kLock})
        EXPECT_FALSE(m_panel->GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kObjectText), "Object: Not Selected");
    EXPECT_EQ(m_panel->IsDlgButtonChecked(quenvale::CDistanceMeasureDlg::kLock), 0u);
    EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kLength), "0");
}

TEST_F(CDistanceMeasureDlgTest, TypedBasePointIsAnExpressionInTheDisplayUnitAndStaysInside)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(m_panel->GetDlgItem(quenvale::CDistanceMeasureDlg::kBaseX)->IsWindowEnabled());
    // Opening a file turns the lock on without a click; without a file it is off.
    EXPECT_EQ(m_panel->IsDlgButtonChecked(quenvale::CDistanceMeasureDlg::kLock), 1u);
    Type(quenvale::CDistanceMeasureDlg::kBaseX, "2*pi");
    Type(quenvale::CDistanceMeasureDlg::kBaseY, "1");
    Type(quenvale::CDistanceMeasureDlg::kBaseZ, "(3)");
    m_panel->OnOK();
    // A reference, so the checks further down read the moved point without fetching it again.
    const TPoint3D& base = m_doc.GetDistanceMeasure().GetFirstPoint();
    EXPECT_DOUBLE_EQ(base.x, 2 * std::numbers::pi / 1000);
    EXPECT_DOUBLE_EQ(base.y, 0.001);
    EXPECT_DOUBLE_EQ(base.z, 0.003);
    EXPECT_EQ(MeasureHints(), 1);
    // The field shows the value the measure holds, back in millimetres and rounded to six digits,
    // in place of the typed expression.
    m_panel->OnDocumentUpdate(&m_doc, 0x8000000);
    EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kBaseX), "6.28319");

    // Outside the domain box: moved onto it. The same point again sends nothing.
    Type(quenvale::CDistanceMeasureDlg::kBaseX, "-5");
    // 2500 mm is 2.5 m against a limit of 2, and 4000 mm is 4 m against 3. With X below 0, each
    // axis is moved to its own nearest limit.
    Type(quenvale::CDistanceMeasureDlg::kBaseY, "2500");
    Type(quenvale::CDistanceMeasureDlg::kBaseZ, "4000");
    m_panel->OnOK();
    EXPECT_NEAR(base.x, 0.0, 1e-9);
    EXPECT_NEAR(base.y, 2.0, 1e-9);
    EXPECT_NEAR(base.z, 3.0, 1e-9);
    EXPECT_EQ(MeasureHints(), 2);
    // Writes the moved point back into the fields as 0, 2000 and 3000, so the next OnOK reads the
    // point already stored and the count stays at 2.
    m_panel->Refresh();
    m_panel->OnOK();
    EXPECT_EQ(MeasureHints(), 2);
    // Moving a point onto the box is silent; message boxes are for fields that do not read.
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

TEST_F(CDistanceMeasureDlgTest, InvalidFieldGivesOneMessageAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    struct TCase
    {
        const char* name;
        const char* x;
        const char* y;
        const char* z;
        int focus;
    };
    // The fields are checked to the end even after a bad one: the second case has two bad fields
    // but gives one message, and the later field gets the focus.
    const TCase cases[] = {
        {"Y after a valid X", "1", "2*", "3", quenvale::CDistanceMeasureDlg::kBaseY},
        {"X and Z: the message for X, the focus ends on Z", "pi(", "1", "(",
         quenvale::CDistanceMeasureDlg::kBaseZ},
        {"an unknown name", "1", "2", "width", quenvale::CDistanceMeasureDlg::kBaseZ},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The boxes pile up over the cases, so each case compares with the count before it.
        const std::size_t boxes = m_ui.GetBoxes().size();
        Type(quenvale::CDistanceMeasureDlg::kBaseX, c.x);
        Type(quenvale::CDistanceMeasureDlg::kBaseY, c.y);
        Type(quenvale::CDistanceMeasureDlg::kBaseZ, c.z);
        m_panel->OnOK();
        ASSERT_EQ(m_ui.GetBoxes().size(), boxes + 1);
        EXPECT_EQ(m_ui.GetBoxes().back().text, "Please enter a valid expression.");
        EXPECT_EQ(CWnd::GetFocus(), m_panel->GetDlgItem(c.focus));
        // All or nothing: in the first case X reads well as 1, yet it is not stored because Y
        // fails.
        EXPECT_EQ(m_doc.GetDistanceMeasure().GetFirstPoint(), (TPoint3D{0, 0, 0}));
        EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kBaseX), "0"); // the old values shown again
        EXPECT_EQ(MeasureHints(), 0);
    }
}

TEST_F(CDistanceMeasureDlgTest, VertexPicksFillTheVectorAndTinyValuesShowAsZero)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    CDistanceMeasure& measure = m_doc.GetDistanceMeasure();
    // With the base still at the origin the deltas are the point itself in millimetres: 3, 0.00005
    // and 4. The tiny Y is shown as 0, and the length is the root of 9 + 16, which is 5.
    CVertex vertex(nullptr, TPoint3D{0.003, 5e-8, 0.004}, 0);
    vertex.m_fullName = "Board/U1";
    vertex.m_shortName = "U1";
    measure.SetPoint(vertex);
    m_panel->OnDocumentUpdate(&m_doc, 0x8000000);
    EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kDeltaX), "3");
    EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kDeltaY), "0");
    EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kDeltaZ), "4");
    EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kLength), "5");
    EXPECT_EQ(Text(quenvale::CDistanceMeasureDlg::kObjectText), "Object: U1");

    // The lock box sets the measure's lock.
    CHeadlessHost::Click(*m_panel, quenvale::CDistanceMeasureDlg::kLock);
    // The lock was on from the opening of the file, so one click turns it off.
    EXPECT_FALSE(measure.IsLocked());
}

TEST_F(CDistanceMeasureDlgTest, HoverShowsTheFullPathForASecondAndAHalfOnce)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    CVertex vertex(nullptr, TPoint3D{0.001, 0, 0}, 0);
    vertex.m_fullName = "Board/U1";
    vertex.m_shortName = "U1";
    m_doc.GetDistanceMeasure().SetPoint(vertex);
    m_panel->OnDocumentUpdate(&m_doc, 0x8000000);
    m_panel->ShowWindow(SW_SHOW);
    // Set before the hover, since the tip is placed from the cursor: 15 to the left and 15 below,
    // so (300, 200) gives (285, 215).
    m_host.SetCursorScreenPos({300, 200});
    m_panel->SendMessage(WM_MOUSEHOVER, 0, 0);
    CMonitorProbeTip& tip = m_panel->GetTip();
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(tip.m_strText, "Object: Board/U1");
    EXPECT_EQ(tip.m_ptOrigin, CPoint(285, 215));
    // The host's clock moves only as told, so the limit is tested to the millisecond: visible at
    // 1499, gone at 1500.
    m_host.AdvanceTime(1499);
    EXPECT_TRUE(tip.IsWindowVisible());
    m_host.AdvanceTime(1);
    EXPECT_FALSE(tip.IsWindowVisible());
    // Again at the same cursor position: nothing.
    m_panel->SendMessage(WM_MOUSEHOVER, 0, 0);
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(CDistanceMeasureDlgTest, EscapeHidesAndKeepsThePlace)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    m_panel->ShowWindow(SW_SHOW);
    m_panel->MoveWindow(40, 50, 200, 220);
    m_panel->OnCancel();
    EXPECT_FALSE(m_panel->IsWindowVisible());
    EXPECT_EQ(m_placement.m_left, 40);
    EXPECT_EQ(m_placement.m_top, 50);
    // Closing the panel also sends one measure hint to the views, though no point was changed.
    EXPECT_EQ(MeasureHints(), 1);
    // A new panel goes where the old one was.
    auto* second = new quenvale::CDistanceMeasureDlg(&m_units, &m_placement);
    // Shares the placement object with the first panel, which filled it in OnCancel; the position
    // is read back while the window is created.
    ASSERT_TRUE(second->CreatePanel(nullptr));
    CRect rect;
    second->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(40, 50));
    second->DestroyWindow();
}

} // namespace
