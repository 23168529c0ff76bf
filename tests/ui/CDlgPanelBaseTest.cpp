// Embedded panels on the headless host: made as children of their host from the low 16 bits
// of the template id, with the window colour as background only when made for it (unit labels
// on them follow), and their fields left for the host to load.
#include "ui/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/CUnitsTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/DDX.h"

#include <gtest/gtest.h>

namespace
{
// Creates small test panels inside a host dialog and checks their parent, background and field
// contents. The fixture registers both templates before creating the host, because the host and
// the panels are looked up by template id. Each test then makes its own panel, whose constructor
// argument settles the background before any window exists. Loading the fields is a separate step
// that the host takes with UpdateData.
constexpr UINT kHostTemplate = 64201;
constexpr UINT kPanelTemplate = 64202;
constexpr int kValueEdit = 1101;
constexpr int kUnitLabel = 1103;
constexpr int kLength = 9;

void RegisterTemplates()
{
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64201, "caption": "Host", "controls": [{"id": 1102, "kind": "edit"}]})", "host"));
    // A popup template: the panel is a child whatever its template says.
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64202, "controls": [
              {"id": 1101, "kind": "edit", "text": "template"},
              {"id": 1103, "kind": "static", "text": "Length (%s):", "size": [90, 10]}]})",
        "panel"));
}

class CTestPanel : public CDlgPanelBase
{
public:
    using CDlgPanelBase::CDlgPanelBase;
    // Differs from the text "template" in the panel's template, so the edit control's content
    // shows whether the field has been written to it.
    CString m_value = "field";

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kValueEdit, m_value); }
};

class CDlgPanelBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTemplates();
        m_host.Install();
        // The panels are created as children of this window, so it has to exist before a test body
        // runs.
        ASSERT_TRUE(m_hostDlg.Create(kHostTemplate));
    }
    void TearDown() override { m_hostDlg.DestroyWindow(); }

    CHeadlessHost m_host;
    CDialog m_hostDlg;
};

TEST_F(CDlgPanelBaseTest, PanelIsAChildOfItsHost)
{
    CTestPanel panel;
    // The high bits are noise that must be dropped. 64202 is 0xFACA, so the argument is 0x7FFFFACA
    // and its low 16 bits give 0xFACA back.
    ASSERT_TRUE(panel.CreatePanel(0x7FFF0000u | kPanelTemplate, &m_hostDlg));
    EXPECT_EQ(panel.GetTemplateId(), kPanelTemplate);
    EXPECT_EQ(panel.GetParent(), &m_hostDlg);
    EXPECT_TRUE(panel.GetStyle() & WS_CHILD);
    EXPECT_NE(panel.GetDlgItem(kValueEdit), nullptr);
    EXPECT_TRUE(panel.IsKindOf(RUNTIME_CLASS(CDlgPanelBase)));
}

TEST_F(CDlgPanelBaseTest, BackgroundFollowsTheWindowBackgroundFlag)
{
    CTestPanel themed;
    // Known from construction alone, while the colour itself is checked after the panel has been
    // created.
    EXPECT_TRUE(themed.HasWindowBackground()) << "the toolkit always draws themed";
    ASSERT_TRUE(themed.CreatePanel(kPanelTemplate, &m_hostDlg));
    EXPECT_TRUE(themed.HasBackgroundColor());
    EXPECT_EQ(themed.GetBackgroundColor(), GetSysColor(COLOR_WINDOW));

    // Passing false opts out. The panel then reports no background colour of its own.
    CTestPanel classic(false);
    EXPECT_FALSE(classic.HasWindowBackground());
    ASSERT_TRUE(classic.CreatePanel(kPanelTemplate, &m_hostDlg));
    EXPECT_FALSE(classic.HasBackgroundColor()) << "keeps the dialog colour";
}

TEST_F(CDlgPanelBaseTest, UnitLabelsPaintInThePanelsColour)
{
    CUnitsTable table;
    table.SetDefaults();
    for (const bool windowBackground : {true, false})
    {
        SCOPED_TRACE(windowBackground);
        CTestPanel panel(windowBackground);
        ASSERT_TRUE(panel.CreatePanel(kPanelTemplate, &m_hostDlg));
        CUnitLabel label;
        // Binding looks the label's control up in the panel, so the panel's window must already
        // exist.
        ASSERT_TRUE(label.Bind(&panel, kUnitLabel, kLength, &table, nullptr));
        label.UpdateUnit();
        CBitmap picture;
        // Magenta is there to expose a gap: if the label left its background unpainted, the pixel
        // read below would still be magenta and match neither system colour.
        ASSERT_TRUE(CHeadlessHost::RenderWindow(label, picture, RGB(255, 0, 255)));
        // The label's right end is background only.
        EXPECT_EQ(picture.GetPixelColor(picture.GetWidth() - 1, 0),
                  GetSysColor(windowBackground ? COLOR_WINDOW : COLOR_BTNFACE));
        // Ends this round's window together with its child controls, so the second round starts
        // with a fresh panel in the same host.
        panel.DestroyWindow();
    }
}

TEST_F(CDlgPanelBaseTest, HostLoadsTheFields)
{
    CTestPanel panel;
    ASSERT_TRUE(panel.CreatePanel(kPanelTemplate, &m_hostDlg));
    EXPECT_EQ(panel.GetDlgItemText(kValueEdit), "template") << "not loaded on creation";
    // FALSE copies from the members to the controls, so the edit changes from "template" to
    // "field". Until the host makes this call, the panel shows its template text.
    ASSERT_TRUE(panel.UpdateData(FALSE));
    EXPECT_EQ(panel.GetDlgItemText(kValueEdit), "field");
}

TEST_F(CDlgPanelBaseTest, PanelWithoutHostWindowIsNotCreated)
{
    CTestPanel panel;
    // A child window cannot exist without a parent, so a null host makes creation fail and leaves
    // the panel without a handle.
    EXPECT_FALSE(panel.CreatePanel(kPanelTemplate, nullptr));
    EXPECT_EQ(panel.GetSafeHwnd(), nullptr);
}
} // namespace
