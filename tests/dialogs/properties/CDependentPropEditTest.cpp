// The dependent-property binder in an owner dialog on the headless host: constant and table
// mode of the bound controls, the table editor opened from the check box and the button, the
// buddy edit both ways without feeding back, the linked control, the owner's callback and
// notice, the unit of the shown value, and a text that is not a number.
#include "dialogs/properties/CDependentPropEdit.h"

#include "dialogs/properties/CLinearFuncDlg.h"

#include "tests/dialogs/properties/DialogTestSupport.h"

#include "ui/CUtilDlgBase.h"

#include "foundation/CPieceLinearFuncEditor.h"

#include "platform/window/CButton.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CDialogTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// This id and the control ids below are repeated as plain numbers in the template text registered
// by SetUp, so a change has to be made in both places.
constexpr UINT kOwnerTemplate = 64301;
constexpr int IDC_VALUE = 10469;
constexpr int IDC_TABLE = 10470;
constexpr int IDC_BUDDY = 10471;
constexpr int IDC_LINKED = 10472;
constexpr int IDC_OTHER = 10473;

/// Texts of the modeller's table that serve as the editor's titles in these tests.
constexpr int kTitleId = 4103;
// One text is enough for every column: the tests look at the number of columns and at cells, not
// at headings.
constexpr int kColumnId = 4104;

// Global because the binder's change callback is a plain function pointer and cannot carry a
// reference to the test. SetUp sets it back to zero.
int g_changes = 0;
void CountChange(CWnd*)
{
    ++g_changes;
}

// The smallest owner a binder needs. It attaches the binder on construction, builds its routing
// when the window is initialised, passes data exchange on to it and records the notices it sends
// back.
class COwnerDlg : public CUtilDlgBase
{
public:
    // The test's own settings are applied last so that they can override the defaults, and still
    // before the window exists, so that a buddy or a linked control is known when the routing is
    // built.
    explicit COwnerDlg(std::function<void(CDependentPropEdit&)> configure)
        : CUtilDlgBase(kOwnerTemplate)
    {
        m_binder.Attach(this, IDC_VALUE, IDC_TABLE, nullptr, kQuantityTemperature, TRUE);
        // Puts the binder into the dialog's command routing, so that clicks and edits in the bound
        // controls reach it.
        EXPECT_TRUE(AddCmdTarget(&m_binder));
        m_binder.EnableTable(kTitleId, kColumnId, kColumnId, kQuantityTime, false);
        // An empty std::function throws when called, so a test that passes no settings is skipped
        // here.
        if (configure)
            configure(m_binder);
    }

    CDependentPropEdit m_binder;
    std::vector<WPARAM> m_notices;

protected:
    // The routing is built from the bound ids, so this has to come after the constructor has
    // attached the controls and run the test's settings.
    BOOL OnInitDialog() override
    {
        m_binder.BuildMessageMap();
        m_binder.Enable(TRUE, FALSE);
        return CUtilDlgBase::OnInitDialog();
    }
    // The binder moves the data in both directions. When it refuses a text, Fail ends the
    // exchange, and the caller sees UpdateData return FALSE.
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (!m_binder.Exchange(pDX->m_bSaveAndValidate))
            pDX->Fail();
    }
    // Keeps the parameter of each notice, which is the id of the check box that was clicked.
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM)
    {
        m_notices.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerDlg, CUtilDlgBase)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
END_MESSAGE_MAP()

/// A table of two points over time.
ObjRefHolder<CPieceLinearFunc> TwoPoints()
{
    // The points are (0, 300) and (10, 350). Tests rely on the count of 2 and on the second value.
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0.0, 300.0});
    points.Add({10.0, 350.0});
    return ObjRefHolder<CPieceLinearFunc>(new CPieceLinearFunc(std::move(points)));
}

// Fixture with one owner dialog at a time. Open creates it, the small helpers read its controls,
// and they need that dialog to be there, as they do not test for null.
class CDependentPropEditTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        CDialogTemplate::Register(CDialogTemplate::Parse(R"({
            "id": 64301, "caption": "Owner", "grid": {"columns": 2},
            "controls": [
                {"id": 10469, "kind": "edit"}, {"id": 10470, "kind": "check", "text": "Transient"},
                {"id": 10471, "kind": "edit"}, {"id": 10472, "kind": "button", "text": "Linked"},
                {"id": 10473, "kind": "edit"}],
            "buttons": {"side": "bottom", "controls": [
                {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
                {"id": 2, "kind": "button", "text": "Cancel"}]}})",
                                                         "owner"));
        g_changes = 0;
    }
    // The window goes first, then the object, then the host beneath them. Some tests destroy the
    // window themselves, hence the check of the handle.
    void TearDown() override
    {
        if (m_dlg && m_dlg->GetSafeHwnd())
            m_dlg->DestroyWindow();
        m_dlg.reset();
        CDialogTest::TearDown();
    }
    /// Makes the owner with its binder configured and the value copied in.
    COwnerDlg& Open(const CDependentPropImpl& value,
                    std::function<void(CDependentPropEdit&)> configure = {})
    {
        m_dlg = std::make_unique<COwnerDlg>(std::move(configure));
        // The value must be in place before Create, because the controls are filled while the
        // window is being initialised.
        m_dlg->m_binder.m_value.Assign(value);
        EXPECT_TRUE(m_dlg->Create(kOwnerTemplate));
        m_dlg->ShowWindow(SW_SHOW);
        return *m_dlg;
    }
    bool Visible(int id) const { return m_dlg->GetDlgItem(id)->IsWindowVisible() != FALSE; }
    bool Enabled(int id) const { return m_dlg->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    std::string Text(int id) const { return m_dlg->GetDlgItemText(id).GetString(); }
    bool Ticked() const { return m_dlg->IsDlgButtonChecked(IDC_TABLE) == BST_CHECKED; }
    // The table button takes the id of its edit plus 30000, here 40469. It exists in table mode
    // only, so null means constant mode.
    CWnd* Button() const { return m_dlg->GetDlgItem(IDC_VALUE + 30000); }

    std::unique_ptr<COwnerDlg> m_dlg;
};

// Holds a constant of 320 beside the table, which lets tests tell the constant from the table's
// own values. The local holder ends here, while the returned value goes on holding the table.
CDependentPropImpl TableValue()
{
    CDependentPropImpl value(320.0);
    const auto func = TwoPoints();
    value.SetDependenceFunc(func.Get());
    return value;
}
} // namespace

TEST_F(CDependentPropEditTest, ModesFollowTheDependentFlag)
{
    struct TCase
    {
        const char* name;
        bool table;
        int editHidden;
        bool editShown;
    };
    // All four combinations of the two flags. The edit is shown in just one of them: a constant
    // whose edit is not hidden.
    const TCase cases[] = {
        {"constant", false, 0, true},
        {"table", true, 0, false},
        {"constant, edit hidden", false, 1, false},
        {"table, edit hidden", true, 1, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CDependentPropImpl value = c.table ? TableValue() : CDependentPropImpl(320.0);
        Open(value, [&](CDependentPropEdit& b) { b.m_bEditHidden = c.editHidden; });
        EXPECT_EQ(Ticked(), c.table);
        EXPECT_EQ(Visible(IDC_VALUE), c.editShown);
        EXPECT_EQ(Enabled(IDC_VALUE), c.editShown);
        // The text is written even into a hidden edit, so the constant 320 can be seen again once
        // table mode is left.
        EXPECT_EQ(Text(IDC_VALUE), "320");
        // The button depends on table mode alone; hiding the edit does not take it away. The
        // ASSERT also guards the calls on it below.
        ASSERT_EQ(Button() != nullptr, c.table);
        if (c.table)
        {
            // The button takes the edit's place and tells the binder of its clicks.
            CRect edit;
            CRect button;
            m_dlg->GetDlgItem(IDC_VALUE)->GetWindowRect(&edit);
            Button()->GetWindowRect(&button);
            EXPECT_EQ(button, edit);
            EXPECT_EQ(std::string(Button()->GetWindowText().GetString()), "Edit Table...");
            EXPECT_TRUE(Button()->IsWindowVisible());
        }
        // Open replaces the dialog object in the next round, so its window has to be gone by then.
        m_dlg->DestroyWindow();
    }
}

TEST_F(CDependentPropEditTest, TickingAConstantOpensTheEditorAndCancelUnticks)
{
    Open(CDependentPropImpl(300.0));
    int runs = 0;
    // The handler runs while the modal editor is open. Returning without a click on OK counts as
    // Cancel.
    m_host.OnModal(
        [&](CDialog& dialog)
        {
            ++runs;
            auto& editor = dynamic_cast<CLinearFuncDlg&>(dialog);
            // A plain constant has no table yet, so the editor starts without points.
            EXPECT_EQ(editor.GetCount(), 0);
        });
    ASSERT_TRUE(CHeadlessHost::Click(*m_dlg, IDC_TABLE));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Ticked());
    EXPECT_TRUE(Visible(IDC_VALUE));
    EXPECT_EQ(Button(), nullptr);
    EXPECT_FALSE(m_dlg->m_binder.m_value.IsDependent());
    // The owner hears of the click after it has been handled.
    EXPECT_TRUE(m_dlg->m_notices.empty());
    // The notice is posted, not sent: it arrives when the pending messages run, by which time the
    // box is already unticked again.
    m_host.RunPending();
    EXPECT_EQ(m_dlg->m_notices, std::vector<WPARAM>{IDC_TABLE});
}

TEST_F(CDependentPropEditTest, ATableMadeInTheEditorTakesEffectOnOk)
{
    Open(CDependentPropImpl(300.0));
    m_host.OnModal(
        [&](CDialog& dialog)
        {
            auto& editor = dynamic_cast<CLinearFuncDlg&>(dialog);
            // The column comes first and the row second, so these two cells form one row, which
            // ends up as the point (5, 400).
            editor.GetGrid().QuickSetText(0, 0, "5");
            editor.GetGrid().QuickSetText(1, 0, "400");
            CHeadlessHost::Click(dialog, CLinearFuncDlg::IDC_ADD);
            CHeadlessHost::Click(dialog, IDOK);
        });
    ASSERT_TRUE(CHeadlessHost::Click(*m_dlg, IDC_TABLE));
    EXPECT_TRUE(Ticked());
    ASSERT_NE(Button(), nullptr);
    EXPECT_FALSE(Visible(IDC_VALUE));
    // Saves as an owner does on OK, then checks that the table made in the editor is the one in
    // force.
    ASSERT_TRUE(m_dlg->UpdateData(TRUE));
    const CPieceLinearFunc* func = m_dlg->m_binder.m_value.GetTableInForce();
    ASSERT_NE(func, nullptr);
    ASSERT_EQ(func->GetCount(), 1);
    EXPECT_EQ(func->GetPoints()[0], (CPieceLinearFunc::TPoint{5.0, 400.0}));
}

TEST_F(CDependentPropEditTest, ClearingTheBoxKeepsTheTableForTheNextTick)
{
    Open(TableValue());
    ASSERT_TRUE(CHeadlessHost::Click(*m_dlg, IDC_TABLE));
    EXPECT_FALSE(Ticked());
    EXPECT_FALSE(m_dlg->m_binder.m_value.IsDependent());
    EXPECT_EQ(Button(), nullptr);

    // Starts at -1 so that an editor that did not open at all differs from one that opened empty.
    int seen = -1;
    m_host.OnModal([&](CDialog& dialog)
                   { seen = dynamic_cast<CLinearFuncDlg&>(dialog).GetCount(); });
    ASSERT_TRUE(CHeadlessHost::Click(*m_dlg, IDC_TABLE));
    EXPECT_EQ(seen, 2) << "the editor starts from the old points";
    // Cancelled: still constant, but the table is still there.
    EXPECT_FALSE(Ticked());
    // GetFunc gives the stored table even while the value is constant; IsDependent tells whether
    // it is used.
    EXPECT_NE(m_dlg->m_binder.m_value.GetFunc(), nullptr);
}

TEST_F(CDependentPropEditTest, TheButtonOpensTheEditorOnACopy)
{
    Open(TableValue());
    ASSERT_NE(Button(), nullptr);
    // Kept to compare pointers: after Cancel the value must hold the same table object, not just
    // an equal one.
    const CPieceLinearFunc* before = m_dlg->m_binder.m_value.GetFunc();
    m_host.OnModal(
        [&](CDialog& dialog)
        {
            CHeadlessHost::Click(dialog, CLinearFuncDlg::IDC_REMOVE_ALL);
            // Cancel: the value keeps its table.
        });
    ASSERT_TRUE(CHeadlessHost::Click(*m_dlg, IDC_VALUE + 30000));
    EXPECT_EQ(m_dlg->m_binder.m_value.GetFunc(), before);
    // The removal took place in the editor, so the two points of the original are untouched.
    EXPECT_EQ(before->GetCount(), 2);

    // OK with an empty table removes it; the value is constant from the next save on.
    m_host.OnModal(
        [&](CDialog& dialog)
        {
            CHeadlessHost::Click(dialog, CLinearFuncDlg::IDC_REMOVE_ALL);
            CHeadlessHost::Click(dialog, IDOK);
        });
    ASSERT_TRUE(CHeadlessHost::Click(*m_dlg, IDC_VALUE + 30000));
    // The old table is out of the value now, so the pointer taken at the start is not read again.
    EXPECT_EQ(m_dlg->m_binder.m_value.GetFunc(), nullptr);
    // Saving turns the value into a constant, and showing it afterwards clears the tick and brings
    // back the edit. The order counts, since the controls still show table mode until then.
    ASSERT_TRUE(m_dlg->UpdateData(TRUE));
    EXPECT_FALSE(m_dlg->m_binder.m_value.IsDependent());
    ASSERT_TRUE(m_dlg->UpdateData(FALSE));
    EXPECT_FALSE(Ticked());
    EXPECT_TRUE(Visible(IDC_VALUE));
}

TEST_F(CDependentPropEditTest, BuddyFollowsBothWaysWithoutFeedingBack)
{
    Open(CDependentPropImpl(1.0),
         [](CDependentPropEdit& b)
         {
             b.m_nUnitKind = -1;
             // The buddy shows the value times the factor 2: the start value 1 gives 2. In the
             // other direction its number is divided by the factor.
             b.EnableBuddy(IDC_BUDDY, kColumnId, -1, 2.0, false);
             b.m_pfnOnChange = &CountChange;
         });
    EXPECT_EQ(Text(IDC_BUDDY), "2");

    struct TStep
    {
        int id;
        const char* typed;
        const char* value;
        const char* buddy;
        int changes;
    };
    // The steps build on each other. 3 gives 3 x 2 = 6, and 10 in the buddy gives 10 / 2 = 5. A
    // single change per readable entry shows that writing the other edit does not count again. An
    // unreadable buddy leaves the value edit alone, so the callback stays silent.
    const TStep steps[] = {
        {IDC_VALUE, "3", "3", "6", 1},
        {IDC_BUDDY, "10", "5", "10", 1},
        // Not a number: nothing is written, but the owner still hears of the change.
        {IDC_VALUE, "x", "x", "10", 1},
        {IDC_BUDDY, "y", "x", "y", 0},
    };
    for (const TStep& s : steps)
    {
        SCOPED_TRACE(s.typed);
        g_changes = 0;
        ASSERT_TRUE(CHeadlessHost::Type(*m_dlg, s.id, s.typed));
        EXPECT_EQ(Text(IDC_VALUE), s.value);
        EXPECT_EQ(Text(IDC_BUDDY), s.buddy);
        EXPECT_EQ(g_changes, s.changes);
    }

    // The steps above end with texts that are not numbers, so a readable value is typed first. A
    // new factor then updates the buddy at once: 3 x 4 = 12.
    ASSERT_TRUE(CHeadlessHost::Type(*m_dlg, IDC_VALUE, "3"));
    m_dlg->m_binder.SetBuddyFactor(4.0);
    EXPECT_EQ(Text(IDC_BUDDY), "12");

    // In table mode the buddy is disabled, unless it keeps enabled.
    m_dlg->m_binder.ShowTableButton(TRUE);
    EXPECT_FALSE(Enabled(IDC_BUDDY));
    m_dlg->m_binder.ShowTableButton(FALSE);
    EXPECT_TRUE(Enabled(IDC_BUDDY));
    // Set while the button is hidden; it takes effect with the next call of ShowTableButton.
    m_dlg->m_binder.m_bBuddyKeepsEnabled = true;
    m_dlg->m_binder.ShowTableButton(TRUE);
    EXPECT_TRUE(Enabled(IDC_BUDDY));
}

TEST_F(CDependentPropEditTest, TheEditorOfABuddyShowsTheDerivedColumn)
{
    Open(TableValue(), [](CDependentPropEdit& b)
         { b.EnableBuddy(IDC_BUDDY, kColumnId, -1, 2.0, false); });
    std::string derived;
    m_host.OnModal(
        [&](CDialog& dialog)
        {
            auto& editor = dynamic_cast<CLinearFuncDlg&>(dialog);
            EXPECT_EQ(editor.GetColumnCount(), 3);
            // Column 2 is the derived one and row 1 the second point, so 350 x 2 = 700 is
            // expected.
            derived = editor.GetGrid().QuickGetText(2, 1).GetString();
        });
    ASSERT_TRUE(CHeadlessHost::Click(*m_dlg, IDC_VALUE + 30000));
    EXPECT_EQ(derived, "700");
}

TEST_F(CDependentPropEditTest, LinkedControlFollowsTableModeAndTheBinder)
{
    Open(CDependentPropImpl(300.0), [](CDependentPropEdit& b) { b.m_nLinkedId = IDC_LINKED; });
    CDependentPropEdit& binder = m_dlg->m_binder;
    struct TStep
    {
        const char* name;
        std::function<void()> act;
        bool linked;
        bool box;
    };
    // Each step starts from the state the one before it left. The linked control is disabled only
    // while the table button is shown and the binder is on; the check box follows the binder
    // alone.
    const TStep steps[] = {
        {"constant", [] {}, true, true},
        {"table", [&] { binder.ShowTableButton(TRUE); }, false, true},
        {"table, binder off", [&] { binder.Enable(FALSE, TRUE); }, true, false},
        {"table, binder on", [&] { binder.Enable(TRUE, TRUE); }, false, true},
        {"constant again", [&] { binder.ShowTableButton(FALSE); }, true, true},
        // Without the button the binder's state leaves the linked control alone.
        {"constant, binder off", [&] { binder.Enable(FALSE, TRUE); }, true, false},
    };
    for (const TStep& s : steps)
    {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(Enabled(IDC_LINKED), s.linked);
        EXPECT_EQ(Enabled(IDC_TABLE), s.box);
    }
}

TEST_F(CDependentPropEditTest, TheValueIsShownAndReadInTheDisplayUnit)
{
    // Chosen before the dialog opens, because the text is formatted on creation: 300 K appears as
    // 300 - 273.15 = 26.85 degrees Celsius.
    SelectTemperatureUnit(1);
    Open(CDependentPropImpl(300.0));
    EXPECT_EQ(Text(IDC_VALUE), "26.85");
    // Blanks and tabs around the number are ignored. 30 is read in the shown unit and stored as 30
    // + 273.15 = 303.15 K.
    ASSERT_TRUE(CHeadlessHost::Type(*m_dlg, IDC_VALUE, " 30\t"));
    ASSERT_TRUE(m_dlg->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(m_dlg->m_binder.m_value.GetIndependentValue(), 303.15);

    // A switch of the unit shows the same value in the new one.
    SelectTemperatureUnit(0);
    // The stored value does not depend on the unit, so showing it again is enough and nothing has
    // to be converted in the binder.
    ASSERT_TRUE(m_dlg->UpdateData(FALSE));
    EXPECT_EQ(Text(IDC_VALUE), "303.15");
}

TEST_F(CDependentPropEditTest, AnUnreadableNumberIsReportedAndKeepsTheValue)
{
    Open(CDependentPropImpl(300.0));
    // The focus is put elsewhere first, so that finding it on the edit afterwards proves that the
    // refusal moved it there.
    ASSERT_TRUE(CHeadlessHost::Focus(*m_dlg, IDC_OTHER));
    // A digit followed by two capital letters O. The leading 3 must not be taken as the number.
    ASSERT_TRUE(CHeadlessHost::Type(*m_dlg, IDC_VALUE, "3OO"));
    EXPECT_FALSE(m_dlg->UpdateData(TRUE));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter a number"});
    EXPECT_EQ(CWnd::GetFocus(), m_dlg->GetDlgItem(IDC_VALUE));
    EXPECT_EQ(m_dlg->m_binder.m_value.GetIndependentValue(), 300.0);

    // Hidden in table mode, the edit cannot be put right: its value stays, silently.
    m_host.ClearMessageBoxes();
    // Switches to table mode by hand, value, button and box, while the unreadable text stays in
    // the edit. The save succeeds without a message and keeps the constant 320 of the new value.
    m_dlg->m_binder.m_value.Assign(TableValue());
    m_dlg->m_binder.ShowTableButton(TRUE);
    m_dlg->CheckDlgButton(IDC_TABLE, BST_CHECKED);
    EXPECT_TRUE(m_dlg->UpdateData(TRUE));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_dlg->m_binder.m_value.GetIndependentValue(), 320.0);
}

TEST_F(CDependentPropEditTest, RoutingIsBuiltFromTheBoundIds)
{
    Open(CDependentPropImpl(300.0),
         [](CDependentPropEdit& b) { b.EnableBuddy(IDC_BUDDY, kColumnId, -1, 2.0, false); });
    CDependentPropEdit& binder = m_dlg->m_binder;
    EXPECT_EQ(binder.m_nTableButtonId, 40469);
    // The map ends with an entry that has no handler, so the count stops there. It is read anew on
    // each call, since a rebuild may replace the array.
    const auto count = [&]
    {
        int n = 0;
        for (const CMessageMapEntry* e = binder.GetMessageMap()->lpEntries; e->handler; ++e)
            ++n;
        return n;
    };
    EXPECT_EQ(count(), 4);
    binder.BuildMessageMap();
    EXPECT_EQ(count(), 4) << "a rebuild replaces the entries";
    // Notifications of other controls pass by.
    EXPECT_FALSE(binder.OnCmdMsg(IDC_OTHER, EN_CHANGE, nullptr, nullptr));
    // FALSE above lets a notification travel on to other targets. TRUE here shows that the buddy's
    // own change is taken by the binder.
    EXPECT_TRUE(binder.OnCmdMsg(IDC_BUDDY, EN_CHANGE, nullptr, nullptr));
}
