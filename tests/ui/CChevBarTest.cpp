// The chevron bar on the headless host: a band too narrow for its strip shows the chevron,
// and the popup takes exactly the cut-off buttons and embedded combo (no leading plain
// separator, none at the end) and gives the combo back centred on its place; popup commands
// reach the frame and close it, as Escape and a focus elsewhere do; the popup stays on the
// screen.
#include "ui/CChevBar.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr UINT kFrameTemplate = 9311;
constexpr int kCombo = 1309;
constexpr int kOther = 1400;

/// The frame: it records the commands it is sent.
class CChevFrame : public CDialog
{
public:
    CChevFrame() : CDialog(kFrameTemplate) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) >= 100 && LOWORD(wParam) < 200)
        {
            m_commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    std::vector<UINT> m_commands;
};

TChevButton Button(UINT command)
{
    return {command, false, 0};
}
TChevButton Separator(UINT control = 0, int width = CChevToolBar::kSeparatorWidth)
{
    return {control, true, width};
}

class CChevBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        static const bool registered = []
        {
            CDialogTemplate::Register(
                CDialogTemplate::Parse(R"({"id": 9311, "grid": {"columns": 1}, "controls": [
                      {"id": 1400, "kind": "edit", "size": [50, 12]}]})",
                                       "chevron-frame"));
            return true;
        }();
        (void)registered;
        ASSERT_TRUE(m_frame.Create(kFrameTemplate));
        m_frame.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_bar.CreateBar(&m_frame, CRect(0, 0, 400, 26), 59419));
        ASSERT_TRUE(m_strip.CreateBar(&m_frame, CRect(0, 0, 1, 1), 59392));
        // A, | B C [combo] D | E |: 2 + 23 + 8 + 23 + 23 + 80 + 23 + 8 + 23 + 8 + 2 = 223.
        m_strip.SetButtons({Button(100), Separator(), Button(101), Button(102),
                            Separator(kCombo, 80), Button(103), Separator(), Button(104),
                            Separator()});
        ASSERT_EQ(m_strip.GetIdealWidth(), 223);
        m_strip.MoveWindow(0, 0, m_strip.GetIdealWidth(), 26);
        ASSERT_TRUE(m_combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_CHILD, CRect(0, 0, 70, 18),
                                   &m_strip, kCombo));
        const CRect place = m_strip.GetItemRect(m_strip.CommandToIndex(kCombo));
        m_combo.MoveWindow(place.left + 5, place.top + 2, 70, 18);
        ASSERT_TRUE(m_bar.AddBar(&m_strip, RBBS_NOGRIPPER));
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_frame.DestroyWindow();
        m_host.Uninstall();
    }
    void Narrow(int width) { m_bar.MoveWindow(0, 0, width, 26); }
    /// The combo's rectangle in its parent's client coordinates.
    CRect ComboPlace() const
    {
        CRect rect;
        m_combo.GetWindowRect(&rect);
        m_combo.GetParent()->ScreenToClient(&rect);
        return rect;
    }
    /// The combo sits centred on its separator of the band.
    void ExpectComboHome()
    {
        EXPECT_EQ(m_combo.GetParent(), &m_strip);
        const CRect item = m_strip.GetItemRect(m_strip.CommandToIndex(kCombo));
        EXPECT_EQ(ComboPlace(), CRect(item.left + 5, item.top + 2, item.left + 75, item.top + 20));
    }

    CHeadlessHost m_host;
    CChevFrame m_frame;
    CChevBar m_bar;
    CChevToolBar m_strip;
    CComboBox m_combo;
};
} // namespace

TEST_F(CChevBarTest, TheBandTakesTheBarsSizesWithTheChevronStyle)
{
    const CChevBar::TBand& band = m_bar.GetBand();
    EXPECT_EQ(band.style, RBBS_NOGRIPPER | RBBS_USECHEVRON);
    EXPECT_EQ(band.minWidth, 20);
    EXPECT_EQ(band.minHeight, 26);
    EXPECT_EQ(band.maxHeight, 26);
    EXPECT_EQ(band.step, 1);
    EXPECT_EQ(band.idealWidth, 223);
    EXPECT_EQ(m_strip.GetParent(), &m_bar);
}

TEST_F(CChevBarTest, ThePopupHoldsExactlyWhatTheBandCutsOff)
{
    struct TCase
    {
        int barWidth;
        bool chevron;
        std::vector<TChevButton> popup;
        bool comboMoved;
    };
    const TCase cases[] = {
        {223, false, {}, false},
        // Only E is cut: the plain separator before it and the one after it stay behind.
        {200, true, {Button(104)}, false},
        // The combo reaches past the band's edge: it goes along on its separator.
        {150, true, {Separator(kCombo, 80), Button(103), Separator(), Button(104)}, true},
        // B is the first cut button: the separator before it is not taken.
        {60, true,
         {Button(101), Button(102), Separator(kCombo, 80), Button(103), Separator(), Button(104)},
         true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.barWidth);
        Narrow(c.barWidth);
        EXPECT_EQ(m_bar.IsChevronShown(), c.chevron);
        if (!c.chevron)
        {
            EXPECT_TRUE(m_bar.GetChevronRect().IsRectEmpty());
            continue;
        }
        CRect band;
        m_strip.GetClientRect(&band);
        EXPECT_EQ(band.Width(), c.barWidth - CChevBar::kChevronWidth);
        const CRect chevron = m_bar.GetChevronRect();
        ASSERT_TRUE(CHeadlessHost::MouseDown(m_bar, chevron.CenterPoint()));
        CChevDrop* drop = m_bar.GetDrop();
        ASSERT_NE(drop, nullptr);
        EXPECT_TRUE(drop->IsWindowVisible());
        EXPECT_EQ(drop->GetOwnerFrame(), &m_frame);
        EXPECT_EQ(drop->GetInnerBar()->GetButtons(), c.popup);
        // The popup opens under the chevron's left end.
        CPoint corner(chevron.left, chevron.bottom);
        m_bar.ClientToScreen(&corner);
        CRect popup;
        drop->GetWindowRect(&popup);
        EXPECT_EQ(popup.TopLeft(), corner);
        if (c.comboMoved)
        {
            EXPECT_EQ(m_combo.GetParent(), drop->GetInnerBar());
            CChevToolBar& inner = *drop->GetInnerBar();
            const CRect item = inner.GetItemRect(inner.CommandToIndex(kCombo));
            EXPECT_EQ(ComboPlace().CenterPoint(), item.CenterPoint());
        }
        else
            ExpectComboHome();
        drop->HideDrop();
        EXPECT_FALSE(drop->IsWindowVisible());
        ExpectComboHome();
    }
}

TEST_F(CChevBarTest, ACommandReachesTheFrameAndEveryWayOfClosingPutsTheComboBack)
{
    Narrow(60);
    enum EClose
    {
        kClick,
        kEscape,
        kFocusElsewhere,
    };
    for (const EClose close : {kClick, kEscape, kFocusElsewhere})
    {
        SCOPED_TRACE(close);
        m_frame.m_commands.clear();
        m_bar.OnChevronPushed();
        CChevDrop* drop = m_bar.GetDrop();
        ASSERT_TRUE(drop->IsWindowVisible());
        ASSERT_EQ(m_combo.GetParent(), drop->GetInnerBar());
        switch (close)
        {
        case kClick:
        {
            // The second button of the popup is C.
            const CPoint at = drop->GetInnerBar()->GetItemRect(1).CenterPoint();
            ASSERT_TRUE(CHeadlessHost::MouseDown(*drop->GetInnerBar(), at));
            ASSERT_TRUE(CHeadlessHost::MouseUp(*drop->GetInnerBar(), at));
            EXPECT_EQ(m_frame.m_commands, std::vector<UINT>{102});
            break;
        }
        case kEscape:
            EXPECT_TRUE(m_host.KeyDown(VK_ESCAPE));
            EXPECT_TRUE(m_frame.m_commands.empty());
            break;
        case kFocusElsewhere:
            EXPECT_TRUE(CHeadlessHost::Focus(m_frame, kOther));
            break;
        }
        EXPECT_FALSE(drop->IsWindowVisible());
        ExpectComboHome();
    }
}

TEST_F(CChevBarTest, APopupNearTheScreensCornerStaysOnTheScreen)
{
    Narrow(60);
    CChevDrop drop;
    ASSERT_TRUE(drop.CreateDrop(&m_bar));
    const int w = CHeadlessHost::kScreenWidth;
    const int h = CHeadlessHost::kScreenHeight;
    struct TCase
    {
        CPoint at;
        bool movedLeft;
        bool movedUp;
    };
    const TCase cases[] = {{{100, 100}, false, false},
                           {{w - 5, 100}, true, false},
                           {{100, h - 5}, false, true},
                           {{w - 1, h - 1}, true, true}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        drop.ShowDrop(&m_frame, m_strip, c.at);
        CRect rect;
        drop.GetWindowRect(&rect);
        EXPECT_EQ(rect.left, c.movedLeft ? w - rect.Width() : c.at.x);
        EXPECT_EQ(rect.top, c.movedUp ? h - rect.Height() : c.at.y);
        // The popup's size: its last button, the strip's borders and the window's frame.
        const CRect last = drop.GetInnerBar()->GetItemRect(5);
        const int frame = GetSystemMetrics(SM_CXDLGFRAME);
        EXPECT_EQ(rect.Width(), last.right + 2 * CChevToolBar::kBorder + 2 * frame);
        EXPECT_EQ(rect.Height(), last.bottom + 2 * CChevToolBar::kBorder + 2 * frame);
        drop.HideDrop();
    }
}

// A disabled button sends nothing, in the band as in the popup, which asks the band's states;
// a disabled button shows its second picture when it has one.
TEST_F(CChevBarTest, ADisabledButtonSendsNothingAndShowsItsDisabledPicture)
{
    m_strip.SetOwner(&m_frame);
    m_strip.SetStateQuery([](UINT command) { return TChevButtonState{command != 101, command == 102}; });
    for (const UINT command : {100u, 101u})
    {
        const CRect item = m_strip.GetItemRect(m_strip.CommandToIndex(command));
        ASSERT_TRUE(CHeadlessHost::MouseUp(m_strip, item.CenterPoint()));
    }
    EXPECT_EQ(m_frame.m_commands, std::vector<UINT>{100});
    EXPECT_TRUE(m_strip.GetButtonState(102).checked);

    Narrow(60);
    m_bar.OnChevronPushed();
    CChevToolBar& inner = *m_bar.GetDrop()->GetInnerBar();
    m_frame.m_commands.clear();
    const CRect disabled = inner.GetItemRect(inner.CommandToIndex(101));
    ASSERT_TRUE(CHeadlessHost::MouseUp(inner, disabled.CenterPoint()));
    EXPECT_TRUE(m_frame.m_commands.empty());

    auto normal = std::make_shared<CBitmap>();
    auto grey = std::make_shared<CBitmap>();
    m_strip.SetButtonPicture(101, normal, grey);
    m_strip.SetButtonPicture(100, normal);
    const struct
    {
        UINT command;
        bool disabled;
        const CBitmap* picture;
    } cases[] = {{101, false, normal.get()}, {101, true, grey.get()},
                 {100, true, normal.get()},  {103, false, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(m_strip.GetButtonPicture(c.command, c.disabled), c.picture) << c.command;
}

// A popup made in a parent narrower than its one row goes on in rows below and stays inside
// the parent; the combo sits centred on its place in a lower row.
TEST_F(CChevBarTest, APopupWiderThanItsParentWrapsIntoRows)
{
    m_frame.MoveWindow(0, 0, 130, 300);
    m_bar.SetDropParent(&m_frame);
    Narrow(60);
    m_bar.OnChevronPushed();
    CChevDrop* drop = m_bar.GetDrop();
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(drop->IsWindowVisible());
    EXPECT_EQ(drop->GetParent(), &m_frame);
    CRect area;
    m_frame.GetClientRect(&area);
    CRect popup;
    drop->GetWindowRect(&popup);
    m_frame.ScreenToClient(&popup);
    EXPECT_GE(popup.left, area.left);
    EXPECT_LE(popup.right, area.right);
    CChevToolBar& inner = *drop->GetInnerBar();
    CRect client;
    inner.GetClientRect(&client);
    int rows = 0;
    int lastTop = -1;
    for (int i = 0; i < inner.GetButtonCount(); ++i)
    {
        const CRect item = inner.GetItemRect(i);
        EXPECT_LE(item.right, client.right) << i;
        if (item.top != lastTop)
            ++rows;
        lastTop = item.top;
    }
    EXPECT_GE(rows, 2);
    const CRect comboItem = inner.GetItemRect(inner.CommandToIndex(kCombo));
    EXPECT_GT(comboItem.top, CChevToolBar::kBorder);
    EXPECT_EQ(ComboPlace().CenterPoint(), comboItem.CenterPoint());
    drop->HideDrop();
    ExpectComboHome();
}

// Resting on a button shows its command's tip, in the band and in the popup, where the
// buttons have moved into rows of their own; a separator and a button without a text show
// none.
TEST_F(CChevBarTest, ButtonsShowTheirTipsWhereTheyAre)
{
    m_strip.SetTipQuery([](UINT command)
                        { return command == 104 ? CString() : FormatString("Tip %u", command); });
    const auto tipAt = [](CChevToolBar& strip, CPoint point)
    {
        strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        EXPECT_EQ(strip.GetShownTip(), strip.GetPeer()->GetToolTip());
        return std::string(strip.GetShownTip().GetString());
    };
    const auto centre = [](CChevToolBar& strip, UINT command)
    { return strip.GetItemRect(strip.CommandToIndex(command)).CenterPoint(); };
    EXPECT_EQ(tipAt(m_strip, centre(m_strip, 101)), "Tip 101");
    EXPECT_EQ(tipAt(m_strip, m_strip.GetItemRect(1).CenterPoint()), "");
    EXPECT_EQ(tipAt(m_strip, centre(m_strip, 104)), "");
    EXPECT_EQ(tipAt(m_strip, centre(m_strip, 100)), "Tip 100");

    // In a popup that wraps, D stands in a lower row than on the band.
    m_frame.MoveWindow(0, 0, 130, 300);
    m_bar.SetDropParent(&m_frame);
    Narrow(60);
    m_bar.OnChevronPushed();
    ASSERT_NE(m_bar.GetDrop(), nullptr);
    CChevToolBar& inner = *m_bar.GetDrop()->GetInnerBar();
    const CPoint d = centre(inner, 103);
    ASSERT_GT(d.y, m_strip.GetItemRect(m_strip.CommandToIndex(103)).bottom);
    EXPECT_EQ(tipAt(inner, d), "Tip 103");
    EXPECT_EQ(tipAt(inner, centre(inner, 102)), "Tip 102");
}
