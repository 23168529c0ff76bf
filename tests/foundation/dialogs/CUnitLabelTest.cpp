// Unit labels on the headless host: the format split, clicks on the unit name and its menu,
// the notifications a unit change sends to the registered listeners, the registry's counts,
// and what the label paints (checked on the host's picture of it).
#include "foundation/dialogs/CUnitLabel.h"

#include "foundation/CUnitsTable.h"
#include "foundation/IPanelBackground.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CPropertyPage.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Quantity numbers as the units table knows them. After SetDefaults their selected units are mm, K
// and W, and the expected texts in the tests rely on that.
constexpr int kLength = 9;
constexpr int kTemperature = 19;
constexpr int kPower = 14;

// These ids must agree with the numbers written out in the JSON of LabelTemplate, where the
// constants cannot be used.
constexpr int IDC_LEFT = 200;
constexpr int IDC_CENTRED = 201;
constexpr int IDC_RIGHT = 202;
constexpr int IDC_PLAIN = 203;
constexpr int IDC_FIELD = 204;

// Magenta fails both IsBlueInk and IsDarkInk, so a pixel that still has this colour after a render
// is one the label did not paint.
constexpr COLORREF kBehind = RGB(255, 0, 255);

// The controls are wider than their texts on purpose: the paint tests need empty columns beside
// the text to look at. With `child` set, the dialog can be embedded in another one.
CDialogTemplate LabelTemplate(bool child)
{
    CDialogTemplate tpl = CDialogTemplate::Parse(
        R"({"id": 9200, "grid": {"columns": 2}, "controls": [
              {"id": 200, "kind": "static", "text": "Length (%s):", "size": [90, 10]},
              {"id": 204, "kind": "edit"},
              {"id": 201, "kind": "static", "text": "T = %s here", "size": [100, 14],
               "style": ["center", "centerimage"]},
              {"id": 202, "kind": "static", "text": "Speed in %s", "size": [90, 10],
               "style": ["right"]},
              {"id": 203, "kind": "static", "text": "Power", "size": [90, 10]}]})",
        "unit labels");
    // This replaces the whole style and does not add to it, so the panel keeps nothing of the
    // style the parser gave it.
    if (child)
        tpl.m_style = WS_CHILD;
    return tpl;
}

/// The events every listener of a test writes into, in order.
using CLog = std::vector<std::string>;

/// Binds the four labels of the template to the length, temperature, length and power
/// quantities with itself as listener, and refreshes them after a change, as owners do.
template <typename Base> class CLabelOwner : public Base, public IUnitLabelListener
{
public:
    // The table and the log are held by reference and must outlive the owner; the name is copied.
    CLabelOwner(CUnitsTable& table, CLog& log, const char* name)
        : m_table(table), m_log(log), m_name(name)
    {
    }

    // All four labels name this object as their listener, so one open dialog accounts for four
    // registrations but still gets each notice once.
    CUnitLabel m_left;
    CUnitLabel m_centred;
    CUnitLabel m_right;
    CUnitLabel m_plain;

    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        // The chain stops at the first Bind that fails and leaves the later labels unbound. One
        // flag is therefore enough for a test to know that all four are attached.
        m_bound = m_left.Bind(this, IDC_LEFT, kLength, &m_table, this) &&
                  m_centred.Bind(this, IDC_CENTRED, kTemperature, &m_table, this) &&
                  m_right.Bind(this, IDC_RIGHT, kLength, &m_table, this) &&
                  m_plain.Bind(this, IDC_PLAIN, kPower, &m_table, this);
        // Bind alone leaves the unit name empty; the first UpdateUnit reads it from the table.
        for (CUnitLabel* label : {&m_left, &m_centred, &m_right, &m_plain})
            label->UpdateUnit();
        return TRUE;
    }
    void OnUnitsChanging() override
    {
        // Logging the unit that is selected right now proves the order: a notice sent before the
        // switch from mm to cm reads "changing from mm", one sent too late would read "changing
        // from cm".
        m_log.push_back(m_name + " changing from " +
                        m_table.GetQuantity(kLength)->GetSelectedUnit()->GetName().str());
    }
    void OnUnitsChanged() override
    {
        m_log.push_back(m_name + " changed");
        // The notice does not say which quantity changed, so all four labels are refreshed,
        // including those whose unit stayed the same.
        for (CUnitLabel* label : {&m_left, &m_centred, &m_right, &m_plain})
            label->UpdateUnit();
    }

    // Set while the dialog is being created, so it has its final value once CreateIndirect
    // returns.
    bool m_bound = false;

private:
    CUnitsTable& m_table;
    CLog& m_log;
    std::string m_name;
};

using CLabelDlg = CLabelOwner<CDialog>;

/// An embedded panel that says which background it paints.
class CPanel : public CDialog, public IPanelBackground
{
public:
    explicit CPanel(bool windowBackground) : m_windowBackground(windowBackground)
    {
        // Set in the constructor so that it already holds when CreateIndirect makes the window
        // inside its parent.
        m_bChildWindow = true;
    }
    bool HasWindowBackground() const override { return m_windowBackground; }

private:
    bool m_windowBackground;
};

// Counts the notices and owns no labels, so a test decides freely how many labels are bound to it
// and when they go away.
class CCountingListener : public IUnitLabelListener
{
public:
    void OnUnitsChanging() override { ++m_changing; }
    void OnUnitsChanged() override { ++m_changed; }
    int m_changing = 0;
    int m_changed = 0;
};

// Accepts pure blue and also its blends with a grey background: (100, 100, 227) passes because 227
// > 160. Plain grey fails, and so does magenta, whose red and green differ.
bool IsBlueInk(COLORREF c)
{
    return GetBValue(c) > GetRValue(c) + 60 && GetRValue(c) == GetGValue(c);
}

// Accepts black and neutral greys up to 127, which covers the prefix and suffix text but not the
// blue unit.
bool IsDarkInk(COLORREF c)
{
    return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) < 128;
}

/// Columns [first, last] that hold a pixel the test accepts; first > last when none.
template <typename Test> std::pair<int, int> InkColumns(const CBitmap& picture, Test test)
{
    // Both ends start outside the picture, so without a match a picture 90 pixels wide gives {90,
    // -1}, which callers recognise by first > last.
    int first = picture.GetWidth();
    int last = -1;
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        for (int x = 0; x < picture.GetWidth(); ++x)
        {
            if (test(picture.GetPixelColor(x, y)))
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// GoogleTest makes a new fixture for each test, so the host, the table and the log start fresh.
// Dialogs are locals of the test body and are gone before these members are destroyed.
class CUnitLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host has to be in place before a test creates its first window.
        m_host.Install();
        m_table.SetDefaults();
    }

    /// A dialog of four bound labels, made and checked.
    std::unique_ptr<CLabelDlg> MakeDialog(const char* name)
    {
        auto dlg = std::make_unique<CLabelDlg>(m_table, m_log, name);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer. A failure here is reported, but the test goes on.
        EXPECT_TRUE(dlg->CreateIndirect(LabelTemplate(false)));
        EXPECT_TRUE(dlg->m_bound);
        return dlg;
    }

    /// Answers the next pop-up menu with `id` and clicks the label at `point`.
    void ClickAndChoose(CUnitLabel& label, CPoint point, UINT id)
    {
        // The answer must be set before the click, because the menu is opened and answered while
        // MouseDown runs. An id of 0 stands for no choice, and id n picks the unit at index n - 1.
        m_host.OnPopupMenu([id](const std::vector<CMenuItemInfo>&) { return id; });
        CHeadlessHost::MouseDown(label, point);
    }

    CHeadlessHost m_host;
    CUnitsTable m_table;
    CLog m_log;
};

TEST_F(CUnitLabelTest, FormatSplitsAtTheFirstPercentS)
{
    auto dlg = MakeDialog("dialog");
    EXPECT_EQ(dlg->m_left.GetPrefix(), "Length (") << "the control's text is the format";
    EXPECT_EQ(dlg->m_left.GetSuffix(), "):");
    struct Case
    {
        const char* format;
        const char* prefix;
        const char* suffix;
    };
    // Only the first marker splits the text: "a %s b %s" gives "a " and " b %s", with the second
    // marker kept as plain text. A format without a marker becomes all prefix.
    const Case cases[] = {
        {"Length (%s):", "Length (", "):"},
        {"Speed in %s", "Speed in ", ""},
        {"Power", "Power", ""},
        {"%s", "", ""},
        {"a %s b %s", "a ", " b %s"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        dlg->m_left.SetFormat(c.format);
        EXPECT_EQ(dlg->m_left.GetPrefix(), c.prefix);
        EXPECT_EQ(dlg->m_left.GetSuffix(), c.suffix);
    }
    dlg->DestroyWindow();
}

TEST_F(CUnitLabelTest, UnitIsShownAfterUpdateAndFollowsTheQuantity)
{
    CLabelDlg dlg(m_table, m_log, "dialog");
    dlg.CreateIndirect(LabelTemplate(false));
    CUnitLabel fresh;
    // The edit field is used because the dialog's own labels already hold the four static
    // controls, and Bind refuses a control that belongs to another label.
    ASSERT_TRUE(fresh.Bind(&dlg, IDC_FIELD, kLength, &m_table, nullptr));
    EXPECT_EQ(fresh.GetUnitName(), "") << "not before UpdateUnit";
    // A static control without this style lets mouse clicks through to its parent, so the label
    // would not hear them.
    EXPECT_TRUE(fresh.GetStyle() & SS_NOTIFY);
    CBitmap picture;
    // Painting first is meant to use up any pending repaint, so that the invalidation checked
    // below can only come from UpdateUnit. The second render does the same for SetFormat.
    CHeadlessHost::RenderWindow(fresh, picture, kBehind);
    fresh.UpdateUnit();
    EXPECT_EQ(fresh.GetUnitName(), "mm");
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(fresh)) << "the new unit is painted";
    CHeadlessHost::RenderWindow(fresh, picture, kBehind);
    fresh.SetFormat("Gap %s");
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(fresh)) << "so is a new format";
    // A new quantity shows its unit at once, with no call to UpdateUnit in between.
    fresh.SetQuantity(kTemperature);
    EXPECT_EQ(fresh.GetQuantity(), kTemperature);
    EXPECT_EQ(fresh.GetUnitName(), "K");
    fresh.SetQuantity(99);
    EXPECT_EQ(fresh.GetUnitName(), "") << "a quantity the table lacks shows no unit";
    EXPECT_EQ(fresh.GetUnitRect().Width(), 0);
    dlg.DestroyWindow();
}

TEST_F(CUnitLabelTest, OnlyAClickOnTheUnitNameOpensTheMenuBelowIt)
{
    auto dlg = MakeDialog("dialog");
    CUnitLabel& label = dlg->m_centred;
    CRect client;
    label.GetClientRect(&client);
    const CRect unit = label.GetUnitRect();
    ASSERT_GT(unit.Width(), 0);

    // The centred text sits in the middle of the control, and the unit where it is painted.
    CBitmap picture;
    // Rendered over the face colour, not over kBehind: an enabled label leaves the background
    // under its text, and text edges blended with magenta would fail both ink tests.
    ASSERT_TRUE(CHeadlessHost::RenderWindow(label, picture, GetSysColor(COLOR_BTNFACE)));
    const auto [inkLeft, inkRight] =
        InkColumns(picture, [](COLORREF c) { return IsBlueInk(c) || IsDarkInk(c); });
    ASSERT_LE(inkLeft, inkRight);
    // Compares the empty columns on both sides. In a picture 150 wide with ink from 40 to 111,
    // that is 40 against 38, within the 3 allowed for rounding and glyph shape.
    EXPECT_NEAR(inkLeft, client.Width() - 1 - inkRight, 3);
    const auto [blueLeft, blueRight] = InkColumns(picture, IsBlueInk);
    EXPECT_EQ(blueLeft, unit.left) << "the underline starts at the unit's left edge";
    // The right edge of a rectangle is exclusive, so the last blue column lies one before it.
    EXPECT_EQ(blueRight, unit.right - 1);

    // The two middle points lie directly outside the unit on either side; unit.right itself
    // already counts as a miss.
    for (const CPoint miss : {CPoint(0, 5), CPoint(unit.left - 1, unit.top + 2),
                              CPoint(unit.right, unit.top + 2), CPoint(client.right - 1, 5)})
    {
        SCOPED_TRACE(miss.x);
        CHeadlessHost::MouseDown(label, miss);
        EXPECT_TRUE(m_host.GetPopupMenus().empty()) << "prefix and suffix open nothing";
    }

    // The height of the click is not looked at.
    CHeadlessHost::MouseDown(label, CPoint(unit.left, client.bottom - 1));
    ASSERT_EQ(m_host.GetPopupMenus().size(), 1u);
    const CHeadlessHost::CPopupMenuRecord& menu = m_host.GetPopupMenus()[0];
    // The menu opens at the unit's left edge and below the whole control, not below the text, and
    // its position is in screen coordinates.
    CPoint expected(unit.left, client.bottom);
    label.ClientToScreen(&expected);
    EXPECT_EQ(menu.screen, expected);
    EXPECT_EQ(menu.owner, label.m_hWnd);
    const TQuantityDef* temperature = m_table.GetQuantity(kTemperature);
    ASSERT_EQ(static_cast<int>(menu.items.size()), temperature->GetUnitCount());
    for (int i = 0; i < temperature->GetUnitCount(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu.items[i].text, temperature->GetUnit(i)->GetName());
        // Ids start at 1 because 0 is the answer for a menu closed without a choice.
        EXPECT_EQ(menu.items[i].id, static_cast<UINT>(i + 1));
        EXPECT_EQ(menu.items[i].checked, i == 0);
    }
    dlg->DestroyWindow();
}

TEST_F(CUnitLabelTest, ChoosingTheSelectedUnitOrNoneChangesNothing)
{
    auto dlg = MakeDialog("dialog");
    const CPoint onUnit = dlg->m_left.GetUnitRect().TopLeft();
    // 0 is a menu closed without a choice, and 1 is the unit at index 0, which is already
    // selected. Neither may send a notice.
    for (const UINT id : {0u, 1u})
    {
        SCOPED_TRACE(id);
        ClickAndChoose(dlg->m_left, onUnit, id);
        EXPECT_TRUE(m_log.empty());
        EXPECT_EQ(m_table.GetQuantity(kLength)->GetSelectedIndex(), 0);
    }
    // Shows that both clicks did open a menu; clicks that missed the unit would have passed the
    // checks above as well.
    EXPECT_EQ(m_host.GetPopupMenus().size(), 2u);
    dlg->DestroyWindow();
}

TEST_F(CUnitLabelTest, ChoosingAnotherUnitTellsEachListenerOnceBeforeAndAfter)
{
    auto first = MakeDialog("first");
    auto second = MakeDialog("second");
    EXPECT_EQ(GetUnitLabelListenerCount(first.get()), 4);
    // Id 2 is the unit at index 1, cm. The click is made in the first dialog only, yet the second
    // must hear of it too.
    ClickAndChoose(first->m_right, first->m_right.GetUnitRect().TopLeft(), 2);
    EXPECT_EQ(m_table.GetQuantity(kLength)->GetSelectedIndex(), 1);
    // Every listener hears of the change before the table changes and again after, once
    // each, whatever its number of labels; the order between listeners is the registry's.
    ASSERT_EQ(m_log.size(), 4u);
    // The first two entries must be the "changing" ones and the last two the "changed" ones, so no
    // listener gets the second notice before all have had the first.
    const std::vector<std::string> before(m_log.begin(), m_log.begin() + 2);
    const std::vector<std::string> after(m_log.begin() + 2, m_log.end());
    EXPECT_TRUE(std::is_permutation(
        before.begin(), before.end(),
        std::vector<std::string>{"first changing from mm", "second changing from mm"}.begin()));
    EXPECT_TRUE(
        std::is_permutation(after.begin(), after.end(),
                            std::vector<std::string>{"first changed", "second changed"}.begin()));
    // The owners refreshed their labels.
    EXPECT_EQ(first->m_left.GetUnitName(), "cm");
    EXPECT_EQ(second->m_right.GetUnitName(), "cm");
    // Power is another quantity and keeps its unit. The label knows the name even though its
    // format has no place to show it.
    EXPECT_EQ(second->m_plain.GetUnitName(), "W");
    first->DestroyWindow();
    second->DestroyWindow();
}

TEST_F(CUnitLabelTest, RegistryCountsTheLabelsOfEachListener)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(LabelTemplate(false)));
    CCountingListener listener;
    // Held by pointer so that the test can destroy each label at a chosen moment and watch the
    // count fall.
    auto one = std::make_unique<CUnitLabel>();
    auto two = std::make_unique<CUnitLabel>();
    ASSERT_TRUE(one->Bind(&dlg, IDC_LEFT, kLength, &m_table, &listener));
    ASSERT_TRUE(two->Bind(&dlg, IDC_RIGHT, kLength, &m_table, &listener));
    EXPECT_EQ(GetUnitLabelListenerCount(&listener), 2);

    // Binding again, or failing to bind, takes no further count.
    ASSERT_TRUE(one->Bind(&dlg, IDC_LEFT, kPower, &m_table, &listener, true));
    CUnitLabel stray;
    EXPECT_FALSE(stray.Bind(&dlg, 999, kLength, &m_table, &listener)) << "no such control";
    EXPECT_FALSE(stray.Bind(&dlg, IDC_LEFT, kLength, &m_table, &listener))
        << "the control belongs to another label";
    EXPECT_FALSE(stray.Bind(&dlg, IDC_PLAIN, kLength, &m_table, &listener, true))
        << "said to be attached, but is not";
    EXPECT_EQ(GetUnitLabelListenerCount(&listener), 2);

    // Destroying a label gives back its registration. The listener still has one label, so it must
    // still get both notices.
    one.reset();
    EXPECT_EQ(GetUnitLabelListenerCount(&listener), 1);
    NotifyUnitsChanging();
    NotifyUnitsChanged();
    EXPECT_EQ(listener.m_changing, 1);
    EXPECT_EQ(listener.m_changed, 1);

    two.reset();
    EXPECT_EQ(GetUnitLabelListenerCount(&listener), 0);
    NotifyUnitsChanging();
    NotifyUnitsChanged();
    EXPECT_EQ(listener.m_changing, 1) << "a listener without labels is no longer told";
    dlg.DestroyWindow();
}

TEST_F(CUnitLabelTest, ListenerThatDropsAnotherDuringTheNoticeIsSafe)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(LabelTemplate(false)));
    auto doomed = std::make_unique<CUnitLabel>();
    auto doomedListener = std::make_unique<CCountingListener>();
    ASSERT_TRUE(doomed->Bind(&dlg, IDC_RIGHT, kLength, &m_table, doomedListener.get()));
    // Closing a dialog from its notice takes its labels and its registration with it.
    struct CCloser : IUnitLabelListener
    {
        std::function<void()> close;
        void OnUnitsChanging() override { close(); }
        void OnUnitsChanged() override {}
    } closer;
    // The label goes before its listener, because the label's destructor still has to take back
    // the registration made for that listener.
    closer.close = [&]
    {
        doomed.reset();
        doomedListener.reset();
    };
    CUnitLabel label;
    ASSERT_TRUE(label.Bind(&dlg, IDC_LEFT, kLength, &m_table, &closer));
    // The order between listeners is the registry's, so the doomed one may be told before or after
    // it is dropped. The test therefore checks only that the closer ran and kept its own
    // registration.
    NotifyUnitsChanging();
    EXPECT_FALSE(doomed);
    EXPECT_EQ(GetUnitLabelListenerCount(&closer), 1);
    dlg.DestroyWindow();
}

TEST_F(CUnitLabelTest, PaintsPrefixUnitInBlueAndSuffixAndFillsBesideTheText)
{
    auto dlg = MakeDialog("dialog");
    CUnitLabel& label = dlg->m_left;
    const CRect unit = label.GetUnitRect();
    CBitmap picture;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(label, picture, GetSysColor(COLOR_BTNFACE)));
    EXPECT_GT(CountPixels(picture, [](COLORREF c) { return c == RGB(0, 0, 255); }), 0)
        << "the unit name is drawn in pure blue";
    const CRect outsideUnit(0, 0, unit.left, picture.GetHeight());
    EXPECT_EQ(CountPixels(picture, IsBlueInk, outsideUnit), 0);
    const auto [darkLeft, darkRight] = InkColumns(picture, IsDarkInk);
    EXPECT_LT(darkLeft, unit.left) << "the prefix before the unit";
    EXPECT_GE(darkRight, unit.right) << "the suffix after it";

    // What lies behind shows only where the text is: beside it the label fills.
    CDC measure;
    measure.SelectObject(label.GetFont());
    CRect suffix;
    // DT_CALCRECT only measures: it sets the rectangle to the size of the text and draws nothing.
    // The label's own font must be selected first or the width would not match the painted text.
    measure.DrawText(label.GetSuffix(), &suffix, DT_SINGLELINE | DT_CALCRECT);
    CBitmap over;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(label, over, kBehind));
    const auto isBehind = [](COLORREF c) { return c == kBehind; };
    // Starts where the suffix ends and runs to the right edge: with the unit ending at 60 and a
    // suffix 8 wide, it begins at column 68.
    const CRect besideText(unit.right + suffix.Width(), 0, over.GetWidth(), over.GetHeight());
    // With an empty area, both pixel counts below would hold without showing anything.
    ASSERT_GT(besideText.Width(), 10);
    EXPECT_EQ(CountPixels(over, isBehind, besideText), 0);
    EXPECT_EQ(CountPixels(
                  over, [](COLORREF c) { return c == GetSysColor(COLOR_BTNFACE); }, besideText),
              besideText.Width() * besideText.Height());
    EXPECT_GT(CountPixels(over, isBehind), 0) << "an enabled label does not erase under its text";
    dlg->DestroyWindow();
}

TEST_F(CUnitLabelTest, DisabledLabelFillsItsWholeBackgroundAndGreysItsText)
{
    auto dlg = MakeDialog("dialog");
    // One label with plain left-aligned text and one centred both ways, since the fill must cover
    // the whole control wherever the text sits.
    for (CUnitLabel* label : {&dlg->m_left, &dlg->m_centred})
    {
        SCOPED_TRACE(label->GetPrefix().str());
        CBitmap picture;
        // Painted once while enabled, so that the invalidation checked next is due to
        // EnableWindow.
        CHeadlessHost::RenderWindow(*label, picture, kBehind);
        label->EnableWindow(FALSE);
        EXPECT_TRUE(CHeadlessHost::IsInvalidated(*label)) << "disabling repaints";
        ASSERT_TRUE(CHeadlessHost::RenderWindow(*label, picture, kBehind));
        EXPECT_EQ(CountPixels(picture, [](COLORREF c) { return c == kBehind; }), 0);
        const auto isGrey = [](COLORREF c)
        {
            // The shadow colour is the darkest grey allowed. Black text fails on brightness, and
            // blue or magenta fails because the channels differ.
            return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) &&
                   GetRValue(c) >= GetRValue(GetSysColor(COLOR_3DSHADOW));
        };
        EXPECT_EQ(CountPixels(picture, isGrey), picture.GetWidth() * picture.GetHeight())
            << "no black and no blue: the text is embossed grey";
        // A label that filled its background but drew no text would pass the checks above; the
        // shadow pixels show that the text is there.
        EXPECT_GT(CountPixels(picture, [](COLORREF c) { return c == GetSysColor(COLOR_3DSHADOW); }),
                  0);
    }
    dlg->DestroyWindow();
}

TEST_F(CUnitLabelTest, BackgroundFollowsTheParentWindow)
{
    CDialog host;
    // An empty dialog that only serves as the parent for the embedded windows of the cases.
    ASSERT_TRUE(host.CreateIndirect(CDialogTemplate::Parse(R"({"id": 9201})", "host")));
    struct Case
    {
        const char* parent;
        // A factory, because each case needs a new window of its own class, made only when its
        // turn comes.
        std::function<std::unique_ptr<CDialog>()> make;
        int color;
    };
    const Case cases[] = {
        {"dialog", [] { return std::make_unique<CDialog>(); }, COLOR_BTNFACE},
        {"property page", [] { return std::make_unique<CPropertyPage>(); }, COLOR_WINDOW},
        {"panel in window colour", [] { return std::make_unique<CPanel>(true); }, COLOR_WINDOW},
        {"panel in face colour", [] { return std::make_unique<CPanel>(false); }, COLOR_BTNFACE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parent);
        std::unique_ptr<CDialog> parent = c.make();
        ASSERT_TRUE(parent->CreateIndirect(LabelTemplate(true), &host));
        CUnitLabel label;
        ASSERT_TRUE(label.Bind(parent.get(), IDC_LEFT, kLength, &m_table, nullptr));
        label.UpdateUnit();
        CBitmap picture;
        ASSERT_TRUE(CHeadlessHost::RenderWindow(label, picture, kBehind));
        // The top right corner is clear of the left-aligned text, so its pixel shows the colour
        // the label fills with. If the label had not filled there, it would still be kBehind.
        EXPECT_EQ(picture.GetPixelColor(picture.GetWidth() - 1, 0), GetSysColor(c.color));
        parent->DestroyWindow();
    }
    host.DestroyWindow();
}
} // namespace
