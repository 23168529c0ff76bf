// Embedded panels on the headless host: made as children of their host from the low 16 bits
// of the template id, with the window colour as background only when made for it (unit labels
// on them follow), their fields left for the host to load and exchanged in the host's
// exchange, the unit listener they take from their host, and unit changes while hidden.
#include "dialogs/properties/CDlgPanelBase.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/CUnitsTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/DDX.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Creates small panels from templates registered here under a plain dialog or a property dialog,
// then checks what passes between the two. Values move when UpdateData runs the DoDataExchange
// overrides, which copy between the edits and the members; unit changes come as an OnUnitsChanging
// and OnUnitsChanged pair. Texts in the templates differ from the member values, so a test can
// tell whether an exchange has run. Host windows are destroyed at the end of a test, and the
// templates have to be registered before any window is created from them.
constexpr UINT kHostTemplate = 64201;
constexpr UINT kPanelTemplate = 64202;
constexpr int kValueEdit = 1101;
constexpr int kUnitLabel = 1103;
constexpr int kLength = 9;

// The ids in the texts have to equal the constants above. Control 1102 on the host serves twice:
// as the edit of the host's own field and as the placeholder a panel is put over.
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
    // Differs from the edit's "template" text, so the edit shows which of the two it holds.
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
        ASSERT_TRUE(m_hostDlg.Create(kHostTemplate));
    }
    void TearDown() override { m_hostDlg.DestroyWindow(); }

    CHeadlessHost m_host;
    CDialog m_hostDlg;
};

TEST_F(CDlgPanelBaseTest, PanelIsAChildOfItsHost)
{
    CTestPanel panel;
    // 64202 is 0xFACA, so the id passed is 0x7FFFFACA; the panel has to cut it to the low 16 bits
    // to find its template and to report 0xFACA again.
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
    EXPECT_TRUE(themed.HasWindowBackground()) << "the toolkit always draws themed";
    ASSERT_TRUE(themed.CreatePanel(kPanelTemplate, &m_hostDlg));
    EXPECT_TRUE(themed.HasBackgroundColor());
    EXPECT_EQ(themed.GetBackgroundColor(), GetSysColor(COLOR_WINDOW));

    // The flag is given to the constructor, before any window exists; CreatePanel then acts on it.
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
        // The label takes over the panel's static 1103, so its background has to come from the
        // panel it sits on, not from the host dialog.
        ASSERT_TRUE(label.Bind(&panel, kUnitLabel, kLength, &table, nullptr));
        label.UpdateUnit();
        CBitmap picture;
        ASSERT_TRUE(CHeadlessHost::RenderWindow(label, picture, RGB(255, 0, 255)));
        // The label's right end is background only.
        EXPECT_EQ(picture.GetPixelColor(picture.GetWidth() - 1, 0),
                  GetSysColor(windowBackground ? COLOR_WINDOW : COLOR_BTNFACE));
        // Removes this pass's window, so the next pass starts with no panel left under the host.
        panel.DestroyWindow();
    }
}

TEST_F(CDlgPanelBaseTest, HostLoadsTheFields)
{
    CTestPanel panel;
    ASSERT_TRUE(panel.CreatePanel(kPanelTemplate, &m_hostDlg));
    EXPECT_EQ(panel.GetDlgItemText(kValueEdit), "template") << "not loaded on creation";
    // FALSE copies members to controls; until this call the edit keeps the template's text.
    ASSERT_TRUE(panel.UpdateData(FALSE));
    EXPECT_EQ(panel.GetDlgItemText(kValueEdit), "field");
}

/// A host whose exchange takes a panel's fields with its own.
class CHostDlg : public CPropDlgBase
{
public:
    CHostDlg() : CPropDlgBase(kHostTemplate, nullptr) {}
    // Stays null until a test attaches a panel. The exchange checks it, so the host also works
    // without one.
    CDlgPanelBase* m_pPanel = nullptr;
    double m_hostValue = 0;

protected:
    // The host's own field comes first and the panel's fields follow with the same pDX, so loading
    // or saving the host does the same for the panel.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Double(pDX, 1102, m_hostValue, false);
        if (m_pPanel)
            DDX_Panel(pDX, *m_pPanel);
    }
};

/// A panel with a plain number field.
class CNumberPanel : public CDlgPanelBase
{
public:
    double m_value = 2.5;
    int m_labelUpdates = 0;
    // Only counts; the base version is not called, so no real label is touched.
    void UpdateUnitLabels() override { ++m_labelUpdates; }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Double(pDX, kValueEdit, m_value, false);
    }
};

/// Counts the application's unit changes.
class CCountingServices : public IDialogServices
{
public:
    // No table is needed, as these tests look only at how often OnUnitsChanged arrives.
    CUnitsTable* GetUnitsTable() const override { return nullptr; }
    void OnUnitsChanged() override { ++m_changes; }
    BOOL RunUnitsSetup(CWnd*) override { return FALSE; }
    int m_changes = 0;
};

TEST_F(CDlgPanelBaseTest, PanelFieldsTravelInTheHostsExchange)
{
    CHostDlg host;
    ASSERT_TRUE(host.Create(kHostTemplate));
    CNumberPanel panel;
    ASSERT_TRUE(panel.CreatePanel(kPanelTemplate, &host));
    // Attached once both windows exist, since the exchange works on the panel's controls.
    host.m_pPanel = &panel;

    ASSERT_TRUE(host.UpdateData(FALSE));
    EXPECT_EQ(panel.GetDlgItemText(kValueEdit), "2.5");
    panel.SetDlgItemText(kValueEdit, "7");
    // TRUE copies controls to members: the "7" set in the panel's edit arrives in panel.m_value
    // through the host's call alone.
    ASSERT_TRUE(host.UpdateData(TRUE));
    EXPECT_EQ(panel.m_value, 7);

    // A panel field that fails fails the host's exchange, focused in the panel.
    panel.SetDlgItemText(kValueEdit, "7 mm");
    // "7 mm" is refused as a whole although it starts with a number, and the member keeps the
    // earlier 7.
    EXPECT_FALSE(host.UpdateData(TRUE));
    EXPECT_EQ(panel.m_value, 7);
    EXPECT_EQ(CWnd::GetFocus(), panel.GetDlgItem(kValueEdit));
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(m_host.GetMessageBoxes()[0].text, "Please enter a number");
    host.DestroyWindow();
}

TEST_F(CDlgPanelBaseTest, PanelReportsUnitChangesToItsHostsListener)
{
    CHostDlg host;
    ASSERT_TRUE(host.Create(kHostTemplate));
    CTestPanel panel, nested, plain;
    ASSERT_TRUE(panel.CreatePanel(kPanelTemplate, &host));
    EXPECT_EQ(panel.GetHostListener(), static_cast<IUnitLabelListener*>(&host));
    // Here the parent is itself a panel; nested gets the listener its parent already has, so the
    // depth of nesting does not matter. The plain CDialog below is no listener, hence null.
    ASSERT_TRUE(nested.CreatePanel(kPanelTemplate, &panel));
    EXPECT_EQ(nested.GetHostListener(), static_cast<IUnitLabelListener*>(&host));
    ASSERT_TRUE(plain.CreatePanel(kPanelTemplate, &m_hostDlg));
    EXPECT_EQ(plain.GetHostListener(), nullptr);
    host.DestroyWindow();
}

TEST_F(CDlgPanelBaseTest, HiddenPanelSkipsItsFieldsOnAUnitChange)
{
    CCountingServices services;
    // Declared after services, so the registration ends before the object it refers to is gone.
    TScopedRegistration<IDialogServices> registration(services);
    CNumberPanel panel;
    ASSERT_TRUE(panel.CreatePanel(kPanelTemplate, &m_hostDlg));
    ASSERT_TRUE(panel.UpdateData(FALSE));
    // The host is shown for both passes, because a child of a hidden window does not count as
    // visible; only the panel's own state varies.
    m_hostDlg.ShowWindow(SW_SHOW);

    for (const bool shown : {true, false})
    {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        panel.ShowWindow(shown ? SW_SHOW : SW_HIDE);
        panel.m_value = 2.5;
        panel.m_labelUpdates = 0;
        services.m_changes = 0;
        panel.SetDlgItemText(kValueEdit, "4");
        // Before the change a shown panel reads its edit, so m_value goes from 2.5 to 4. A hidden
        // one leaves m_value at 2.5.
        panel.OnUnitsChanging();
        EXPECT_EQ(panel.m_value, shown ? 4 : 2.5);
        panel.m_value = 5;
        // After the change a shown panel writes m_value, now 5, back to its edit and updates its
        // labels once. A hidden one keeps the "4" in its edit and updates no label, yet services
        // still counts one change.
        panel.OnUnitsChanged();
        EXPECT_EQ(services.m_changes, 1) << "the application hears of it either way";
        EXPECT_EQ(panel.m_labelUpdates, shown ? 1 : 0);
        EXPECT_EQ(panel.GetDlgItemText(kValueEdit), shown ? "5" : "4");
    }
}

TEST_F(CDlgPanelBaseTest, CreateOverControlNeedsThePlaceholder)
{
    CTestPanel placed, unplaced;
    EXPECT_TRUE(placed.CreateOverControl(kPanelTemplate, 1102, &m_hostDlg));
    EXPECT_EQ(placed.GetParent(), &m_hostDlg);
    // The host has no control 4242. A false result therefore does not mean that there is no
    // window.
    EXPECT_FALSE(unplaced.CreateOverControl(kPanelTemplate, 4242, &m_hostDlg));
    EXPECT_NE(unplaced.GetSafeHwnd(), nullptr) << "made, only not placed";
}

TEST_F(CDlgPanelBaseTest, PanelWithoutHostWindowIsNotCreated)
{
    CTestPanel panel;
    // With no host the call fails before any window is made, as the null handle below shows.
    EXPECT_FALSE(panel.CreatePanel(kPanelTemplate, nullptr));
    EXPECT_EQ(panel.GetSafeHwnd(), nullptr);
}
} // namespace
