// The direction panel on the headless host: components typed give the angles in the user's
// angle unit, angles typed give a unit vector with exact zeros at the axes, the host hears of
// each change, text that does not read changes nothing, only the components are exchanged,
// and the panel's controls follow its enabled state.
#include "dialogs/properties/CDirectionVectorPanel.h"

#include "ui/IDialogServices.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Makes a host dialog with the panel as its child, plays typing into the panel's edits and reads
// back the other edits' text, the panel's members and the command ids the host noted. The fixture
// loads the panel and then empties the host's list, so a test starts from a loaded panel with no
// notices. The chosen angle unit belongs to the registered units table, not to the fixture, so it
// has to be put back after a test.
constexpr UINT kHostTemplate = 64501;
using Panel = CDirectionVectorPanel;

/// Notes the commands its children send.
class CHostDlg : public CDialog
{
public:
    CHostDlg() : CDialog(kHostTemplate) {}
    std::vector<int> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Only the low word, the sender's id, is kept; two different notifications from one child
        // look the same in the list.
        m_commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

class CDirectionVectorPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before Create, which finds the template by its id; the id in the text has to
        // equal kHostTemplate.
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": 64501, "caption": "Host", "controls": [{"id": 1301, "kind": "edit"}]})",
            "host"));
        m_host.Install();
        ASSERT_TRUE(m_hostDlg.Create(kHostTemplate));
        ASSERT_TRUE(m_panel.CreatePanel(Panel::kTemplateId, &m_hostDlg));
        ASSERT_TRUE(m_panel.UpdateData(FALSE));
        // Drops whatever creating and loading the panel sent, so the tests count only notices
        // caused by typing.
        m_hostDlg.m_commands.clear();
    }
    // Unit index 0 is selected again because the choice would otherwise carry over: the first test
    // leaves the angle unit on radians.
    void TearDown() override
    {
        (void)TRegistry<IDialogServices>::Get().GetUnitsTable()->GetQuantity(1)->SetSelectedIndex(
            0);
        m_hostDlg.DestroyWindow();
    }
    CString Text(int id) { return m_panel.GetDlgItemText(id); }
    void Type(int id, const char* text) { ASSERT_TRUE(CHeadlessHost::Type(m_panel, id, text)); }

    CHeadlessHost m_host;
    CHostDlg m_hostDlg;
    Panel m_panel;
};

TEST_F(CDirectionVectorPanelTest, ComponentsGiveTheAnglesInTheAngleUnit)
{
    EXPECT_EQ(Text(Panel::kZEdit), "1");
    // From (0, 0, 1) to (0, 0, -2): the polar angle is 180 whatever the length, and the azimuth,
    // undefined on the z axis, reads 0.
    Type(Panel::kZEdit, "-2");
    EXPECT_EQ(Text(Panel::kPolarEdit), "180");
    EXPECT_EQ(Text(Panel::kAzimuthEdit), "0");
    // The notice carries the panel's own control id, not that of the edit typed into.
    EXPECT_EQ(m_hostDlg.m_commands, std::vector<int>{m_panel.GetDlgCtrlID()})
        << "one notice; the panel's own writes are not taken as edits";

    // The vector is (0, 0, 0) between these two steps; the second makes it (0, -3, 0), in the xy
    // plane and on the negative y side, hence 90 and -90 rather than 270.
    Type(Panel::kZEdit, "0");
    Type(Panel::kYEdit, "-3");
    EXPECT_EQ(Text(Panel::kPolarEdit), "90");
    EXPECT_EQ(Text(Panel::kAzimuthEdit), "-90");
    EXPECT_EQ(Text(Panel::kYEdit), "-3") << "typed components stay as typed";
    EXPECT_EQ(m_panel.m_y, -3);

    // Radians as the angle unit.
    ASSERT_TRUE(m_panel.GetUnitsTable()->GetQuantity(Panel::kAngleQuantity)->SetSelectedIndex(1));
    // The vector becomes (1, 1, 0): azimuth pi/4 and polar angle pi/2, shown with six significant
    // digits.
    Type(Panel::kXEdit, "1");
    Type(Panel::kYEdit, "1");
    EXPECT_EQ(Text(Panel::kAzimuthEdit), "0.785398");
    EXPECT_EQ(Text(Panel::kPolarEdit), "1.5708");
}

TEST_F(CDirectionVectorPanelTest, AnglesGiveAUnitVectorWithExactZeros)
{
    Type(Panel::kPolarEdit, "90");
    Type(Panel::kAzimuthEdit, "0");
    // Compared exactly on purpose: the cosine of 90 degrees computed in doubles is about 6e-17,
    // which would fail the zero checks here.
    EXPECT_EQ(m_panel.m_x, 1.0);
    EXPECT_EQ(m_panel.m_y, 0.0);
    EXPECT_EQ(m_panel.m_z, 0.0);
    EXPECT_EQ(Text(Panel::kXEdit), "1");
    EXPECT_EQ(Text(Panel::kZEdit), "0");
    Type(Panel::kAzimuthEdit, "90");
    EXPECT_EQ(Text(Panel::kXEdit), "0");
    EXPECT_EQ(Text(Panel::kYEdit), "1");
    EXPECT_EQ(m_hostDlg.m_commands.size(), 3u);

    // The host's exchange takes the components.
    m_panel.m_x = m_panel.m_y = m_panel.m_z = 7;
    // The 7s can only disappear if the exchange reads the edits, which still show 0, 1 and 0.
    ASSERT_TRUE(m_panel.UpdateData(TRUE));
    EXPECT_EQ(m_panel.m_y, 1.0);
    EXPECT_EQ(m_panel.m_x, 0.0);
}

TEST_F(CDirectionVectorPanelTest, TextThatDoesNotReadChangesNothing)
{
    Type(Panel::kPolarEdit, "45");
    m_hostDlg.m_commands.clear();
    const double x = m_panel.m_x;
    // Each text goes into an angle edit and a component edit; "1,5" and "2*pi" show that a leading
    // number is not enough.
    for (const char* text : {"abc", "1,5", "inf", "2*pi", ""})
    {
        SCOPED_TRACE(text);
        Type(Panel::kPolarEdit, text);
        Type(Panel::kXEdit, text);
        EXPECT_EQ(m_panel.m_x, x);
        // The member holds radians although 45 was typed in degrees.
        EXPECT_EQ(m_panel.m_polar, 3.141592653589793 / 4);
    }
    EXPECT_TRUE(m_hostDlg.m_commands.empty());
    EXPECT_TRUE(m_host.GetMessageBoxes().empty()) << "no message while typing";
}

TEST_F(CDirectionVectorPanelTest, ControlsFollowThePanelsEnabledState)
{
    m_panel.EnableWindow(FALSE);
    // Walks the ids one by one, so every id in this range has to belong to a control: GetDlgItem's
    // result is used unchecked.
    for (int id = Panel::kPolarEdit; id <= Panel::kLastControl; ++id)
        EXPECT_FALSE(m_panel.GetDlgItem(id)->IsWindowEnabled()) << id;
    m_panel.EnableWindow(TRUE);
    for (int id = Panel::kPolarEdit; id <= Panel::kLastControl; ++id)
        EXPECT_TRUE(m_panel.GetDlgItem(id)->IsWindowEnabled()) << id;
}
} // namespace
