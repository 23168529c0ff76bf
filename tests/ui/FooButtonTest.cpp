// FooButton on the headless host: type and text-style rules, toggles, radios and split arrows
// under the mouse, hot tracking, the drop-down menu, and what each look paints, checked at a
// few pixels of the rendered button.
#include "ui/FooButton.h"

#include "ui/ResourceBitmaps.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CMenu.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// The fixture builds a dialog with two buttons on a headless host, and the tests send it mouse
// input or messages, then read the button's state or the pixels of a rendered picture. Clicks
// travel from the host through the button to the dialog's message map, where they are counted. The
// host must be installed before the dialog is created and removed after it is destroyed. Ids 200
// and 201 must match the template in SetUp, because the dialog attaches its members by them.
constexpr int IDC_FOO = 200;
constexpr int IDC_DEFAULT = 201;
constexpr UINT kBitmapId = 7001;
// Rendering starts from this colour, so a pixel that still has it was left unpainted by the
// button.
constexpr COLORREF kBehind = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class CFooHostDlg : public CDialog
{
public:
    FooButton m_foo;
    FooButton m_default;
    int m_clicks = 0;
    /// Whether the split arrow was marked pressed when the click arrived.
    bool m_clickOnArrow = false;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_foo.SubclassDlgItem(IDC_FOO, this);
        // The template gives this button the "default" style, which the button has to remember, as
        // it becomes owner-drawn here.
        m_default.SubclassDlgItem(IDC_DEFAULT, this);
        return TRUE;
    }

protected:
    void OnFooClicked()
    {
        ++m_clicks;
        // The mark has to be read inside the handler: it is gone once the mouse release has been
        // dealt with.
        m_clickOnArrow = m_foo.IsArrowPressed();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFooHostDlg, CDialog)
    ON_BN_CLICKED(IDC_FOO, OnFooClicked)
END_MESSAGE_MAP()

class FooButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9200, "grid": {"columns": 1}, "controls": [
                  {"id": 200, "kind": "button", "text": "Go", "size": [60, 16]},
                  {"id": 201, "kind": "button", "text": "OK", "size": [60, 16],
                   "style": ["default"]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        m_dlg.m_foo.GetClientRect(&m_client);
        // The probes count pixels from both edges, so the button must have room for them. At the
        // smallest width let through, 41, the press at W() - 19 lands on 22, well clear of the
        // left edge, and at height 17 the 13 pixel check mark still fits.
        ASSERT_GT(m_client.Width(), 40);
        ASSERT_GT(m_client.Height(), 16);
    }
    void TearDown() override
    {
        // The dialog goes first, while the host that its windows live on is still installed.
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }

    /// The window as rendered now; each picture lives as long as the test.
    const CBitmap& Render(CWnd& wnd)
    {
        // Pictures are held by pointer, so a reference returned earlier stays good when the vector
        // grows. Tests rely on this when they render again while an older picture is in scope.
        m_pictures.emplace_back(std::make_unique<CBitmap>());
        EXPECT_TRUE(CHeadlessHost::RenderWindow(wnd, *m_pictures.back(), kBehind));
        return *m_pictures.back();
    }
    int W() const { return m_client.Width(); }
    int H() const { return m_client.Height(); }

    CHeadlessHost m_host;
    CFooHostDlg m_dlg;
    CRect m_client;
    std::vector<std::unique_ptr<CBitmap>> m_pictures;
};

} // namespace

TEST_F(FooButtonTest, SubclassingMakesAnOwnerDrawnButtonAndRemembersADefaultOne)
{
    EXPECT_TRUE(m_dlg.m_foo.IsOwnerDrawn());
    EXPECT_TRUE(m_dlg.m_default.IsOwnerDrawn());
    EXPECT_EQ(m_dlg.m_foo.GetType(), FooButton::kPush);
    EXPECT_EQ(m_dlg.m_foo.GetTextStyle(), FooButton::kTextCentred);

    // Only the button that was a default push button draws the default frame.
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    for (FooButton* button : {&m_dlg.m_foo, &m_dlg.m_default})
    {
        button->m_nFocusLook = 2;
        // Both buttons are rendered with the focus, so the focus is not what makes their corner
        // pixels differ.
        button->SetFocus();
        const CBitmap& picture = Render(*button);
        const bool isDefault = button == &m_dlg.m_default;
        EXPECT_EQ(picture.GetPixelColor(0, 0) == dark, isDefault);
        EXPECT_EQ(picture.GetPixelColor(1, 1) == GetSysColor(COLOR_3DHIGHLIGHT), isDefault);
        // Either way the focus frame's first dot sits 4 pixels in.
        EXPECT_EQ(picture.GetPixelColor(4, 4), GetSysColor(COLOR_WINDOWTEXT));
    }
}

TEST_F(FooButtonTest, TypeAndTextStyleRules)
{
    FooButton& foo = m_dlg.m_foo;
    foo.SetType(FooButton::kToggle);
    foo.SetChecked(TRUE);
    foo.SetType(FooButton::kToggleHot);
    EXPECT_TRUE(foo.IsChecked()) << "toggle types keep the checked state";
    // An unknown type is refused without side effects: neither the type nor the checked state
    // changes. The check box further down shows that an accepted change outside the toggle types
    // does clear the state.
    foo.SetType(12);
    EXPECT_EQ(foo.GetType(), FooButton::kToggleHot) << "12 leaves the button as it was";
    EXPECT_TRUE(foo.IsChecked());
    foo.SetType(-1);
    EXPECT_EQ(foo.GetType(), FooButton::kToggleHot);
    foo.SetType(FooButton::kCheckBox);
    EXPECT_FALSE(foo.IsChecked()) << "other types clear it";

    foo.SetTextStyle(FooButton::kTextLeft);
    EXPECT_TRUE(foo.IsTextShown());
    // Whether text is shown and which style is stored are separate: after 7 the text is hidden,
    // yet the style still reads kTextLeft.
    foo.SetTextStyle(7);
    EXPECT_FALSE(foo.IsTextShown()) << "a bad style hides the text";
    EXPECT_EQ(foo.GetTextStyle(), FooButton::kTextLeft) << "and keeps the stored style";
    foo.SetTextStyle(FooButton::kNoText);
    EXPECT_FALSE(foo.IsTextShown());
}

TEST_F(FooButtonTest, ClicksToggleRadioAndCheckTypes)
{
    struct Case
    {
        int type;
        // The checked state expected after the first and the second click. A toggle goes on and
        // off again, a radio button stays on, and a push button is never checked.
        bool afterOne, afterTwo;
    } cases[] = {
        {FooButton::kToggle, true, false},   {FooButton::kToggleHot, true, false},
        {FooButton::kCheckBox, true, false}, {FooButton::kRadio, true, true},
        {FooButton::kPush, false, false},
    };
    FooButton& foo = m_dlg.m_foo;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        foo.SetType(c.type);
        // Toggle types keep their state across SetType, so each row is put back to unchecked
        // before its first click.
        foo.SetChecked(FALSE);
        m_dlg.m_clicks = 0;
        ASSERT_TRUE(CHeadlessHost::MouseDown(foo, CPoint(5, 5)));
        ASSERT_TRUE(CHeadlessHost::MouseUp(foo, CPoint(5, 5)));
        EXPECT_EQ(static_cast<bool>(foo.IsChecked()), c.afterOne);
        CHeadlessHost::MouseDown(foo, CPoint(5, 5));
        CHeadlessHost::MouseUp(foo, CPoint(5, 5));
        EXPECT_EQ(static_cast<bool>(foo.IsChecked()), c.afterTwo);
        // The dialog hears of both clicks whatever the type, even when the second one leaves a
        // radio button unchanged.
        EXPECT_EQ(m_dlg.m_clicks, 2);
    }
    // Released outside the button: no click and no change.
    foo.SetType(FooButton::kToggle);
    foo.SetChecked(FALSE);
    m_dlg.m_clicks = 0;
    CHeadlessHost::MouseDown(foo, CPoint(5, 5));
    CHeadlessHost::MouseUp(foo, CPoint(W() + 3, 5));
    EXPECT_FALSE(foo.IsChecked());
    EXPECT_EQ(m_dlg.m_clicks, 0);
}

TEST_F(FooButtonTest, PressOnTheSplitArrowPushesOnlyTheArrowPart)
{
    FooButton& foo = m_dlg.m_foo;
    foo.SetType(FooButton::kSplit);
    const COLORREF highlight = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);

    const CBitmap& up = Render(foo);
    EXPECT_EQ(up.GetPixelColor(0, 0), highlight);
    EXPECT_EQ(up.GetPixelColor(W() - 15, H() / 2), shadow) << "the separator";
    EXPECT_EQ(up.GetPixelColor(W() - 10, H() - 8), GetSysColor(COLOR_BTNTEXT)) << "the arrow";

    // The separator is column W() - 15 and the arrow part begins at W() - 14, so W() - 5 lies
    // inside it. The press further down at W() - 19 falls four pixels left of the separator.
    ASSERT_TRUE(CHeadlessHost::MouseDown(foo, CPoint(W() - 5, H() / 2)));
    EXPECT_TRUE(foo.IsArrowPressed());
    const CBitmap& pressed = Render(foo);
    EXPECT_EQ(pressed.GetPixelColor(0, 0), highlight) << "the push part stays up";
    EXPECT_EQ(pressed.GetPixelColor(W() - 14, 0), dark) << "the arrow part is pushed";
    EXPECT_EQ(pressed.GetPixelColor(W() - 13, 1), shadow);
    EXPECT_NE(pressed.GetPixelColor(W() - 15, H() / 2), shadow) << "no separator then";
    // This is the arrow pixel seen at (W() - 10, H() - 8) in the raised picture, now one to the
    // right and one down.
    EXPECT_EQ(pressed.GetPixelColor(W() - 9, H() - 7), GetSysColor(COLOR_BTNTEXT))
        << "the arrow moves one pixel while pressed";

    CHeadlessHost::MouseUp(foo, CPoint(W() - 5, H() / 2));
    EXPECT_EQ(m_dlg.m_clicks, 1);
    EXPECT_TRUE(m_dlg.m_clickOnArrow) << "the owner can tell the arrow was pressed";
    EXPECT_FALSE(foo.IsArrowPressed());

    // A press left of the arrow part does not mark it.
    CHeadlessHost::MouseDown(foo, CPoint(W() - 19, H() / 2));
    EXPECT_FALSE(foo.IsArrowPressed());
    CHeadlessHost::MouseUp(foo, CPoint(W() - 19, H() / 2));
}

TEST_F(FooButtonTest, HotTrackingShowsTheFaceOnlyWhileHovered)
{
    FooButton& foo = m_dlg.m_foo;
    foo.SetType(FooButton::kHot);
    // Without text, the middle of the button shows the bare face, which the probe at the centre
    // needs.
    foo.SetTextStyle(FooButton::kNoText);
    EXPECT_EQ(Render(foo).GetPixelColor(0, 0), kBehind);
    CHeadlessHost::MouseMove(foo, CPoint(3, 3));
    EXPECT_TRUE(foo.IsHovered());
    const CBitmap& hovered = Render(foo);
    EXPECT_EQ(hovered.GetPixelColor(0, 0), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(hovered.GetPixelColor(W() / 2, H() / 2), GetSysColor(COLOR_BTNFACE));
    // The headless test sends the leave message itself; the hover state and the face go away with
    // it.
    foo.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(foo.IsHovered());
    EXPECT_EQ(Render(foo).GetPixelColor(0, 0), kBehind);

    // A plain push button never hovers.
    foo.SetType(FooButton::kPush);
    CHeadlessHost::MouseMove(foo, CPoint(3, 3));
    EXPECT_FALSE(foo.IsHovered());
}

TEST_F(FooButtonTest, EachLookPaintsItsFace)
{
    const COLORREF highlight = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    // One row is one rendering and one probed pixel. The three drop-down rows work together: the
    // arrow reaches column W() - 10 in row H() - 8, no longer does one row lower, and ends at (W()
    // - 8, H() - 6), which makes it a triangle pointing down.
    struct Case
    {
        const char* name;
        int type;
        bool checked;
        bool gradient;
        // Pixels relative to the top left, or to the bottom right when negative.
        CPoint at;
        COLORREF expected;
    } cases[] = {
        {"frameless shows no face", FooButton::kFrameless, false, false, {0, 0}, kBehind},
        {"hyperlink shows no face", FooButton::kHyperlink, false, false, {0, 0}, kBehind},
        {"push button lit top left", FooButton::kPush, false, false, {0, 0}, highlight},
        {"push button dark bottom right", FooButton::kPush, false, false, {-1, -1}, dark},
        {"checked toggle looks pushed", FooButton::kToggle, true, false, {0, 0}, dark},
        {"gradient starts white", FooButton::kPush, false, true, {1, 1}, RGB(255, 255, 255)},
        {"gradient ends in its colour",
         FooButton::kPush,
         false,
         true,
         {2, -3},
         RGB(0xC8, 0xC8, 0xD8)},
        {"hot gradient face shows unhovered", FooButton::kHot, false, true, {0, 0}, highlight},
        {"drop-down arrow top row",
         FooButton::kDropDown,
         false,
         false,
         {-10, -8},
         GetSysColor(COLOR_BTNTEXT)},
        {"drop-down arrow tip",
         FooButton::kDropDown,
         false,
         false,
         {-8, -6},
         GetSysColor(COLOR_BTNTEXT)},
        {"drop-down arrow is a triangle",
         FooButton::kDropDown,
         false,
         false,
         {-10, -7},
         GetSysColor(COLOR_BTNFACE)},
        {"check box has no face", FooButton::kCheckBox, false, false, {-1, -1}, kBehind},
    };
    FooButton& foo = m_dlg.m_foo;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        foo.SetType(c.type);
        // SetType can clear the checked state, so the row's own value is set after it. The same
        // button serves all rows, so type, state, gradient and text style are set anew each time.
        foo.SetChecked(c.checked);
        foo.m_bGradient = c.gradient;
        foo.SetTextStyle(FooButton::kNoText);
        const CBitmap& picture = Render(foo);
        // A negative coordinate counts back from the far edge: {-1, -1} becomes (W() - 1, H() -
        // 1), the last pixel inside, while {2, -3} mixes both, two from the left and three up from
        // the bottom.
        const int x = c.at.x < 0 ? W() + c.at.x : c.at.x;
        const int y = c.at.y < 0 ? H() + c.at.y : c.at.y;
        EXPECT_EQ(picture.GetPixelColor(x, y), c.expected);
    }
}

TEST_F(FooButtonTest, CheckMarkSitsAtTheLeftAndShowsTheState)
{
    FooButton& foo = m_dlg.m_foo;
    foo.SetType(FooButton::kRadio);
    foo.SetTextStyle(FooButton::kNoText);
    const int side = 13;
    // The mark is 13 pixels square, at the left edge and centred in height. With a height of 31 it
    // would start at row 9 and have its centre at (6, 15); the probe at column 15 lies past the
    // mark and must show the background.
    const int top = (H() - side) / 2;
    const CBitmap& off = Render(foo);
    EXPECT_EQ(off.GetPixelColor(side / 2, top + side / 2), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(off.GetPixelColor(side + 2, top + side / 2), kBehind);
    foo.SetChecked(TRUE);
    const CBitmap& on = Render(foo);
    EXPECT_EQ(on.GetPixelColor(side / 2, top + side / 2), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(FooButtonTest, TextIsDrawnInItsColourEtchedWhenDisabledAndBlueAsALink)
{
    FooButton& foo = m_dlg.m_foo;
    foo.SetWindowText("Wide label");
    foo.SetTextColor(kRed);
    // A lower bound is enough to show that the colour was used, and does not tie the test to the
    // exact shapes of the letters.
    EXPECT_GT(CountPixels(Render(foo), kRed), 5);

    // The red set above still stands, but a hyperlink paints in its own blue, so no red may be
    // left.
    foo.SetType(FooButton::kHyperlink);
    const CBitmap& link = Render(foo);
    EXPECT_EQ(CountPixels(link, kRed), 0);
    EXPECT_GT(CountPixels(link, RGB(0, 0, 0xE0)), 5);

    foo.SetType(FooButton::kPush);
    EnableAndRedraw(&foo, FALSE);
    EXPECT_FALSE(foo.IsWindowEnabled());
    // This has to be checked before the next Render, which validates the window and would hide a
    // missing repaint request.
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(foo));
    const CBitmap& disabled = Render(foo);
    EXPECT_EQ(CountPixels(disabled, kRed), 0);
    EXPECT_GT(CountPixels(disabled, GetSysColor(COLOR_GRAYTEXT)), 5);
    EnableAndRedraw(&foo, TRUE);
    EXPECT_TRUE(foo.IsWindowEnabled());
}

TEST_F(FooButtonTest, BitmapKeepsItsTransparentPixelsAndEmbossesWhenDisabled)
{
    // A magenta frame round a red centre, taken as transparent with no further setting.
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, 8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            strip.SetPixelColor(x, y, x == 0 || y == 0 || x == 7 || y == 7 ? kMagenta : kRed);
    // The bitmap must be registered before SetBitmap is given its id.
    AddResourceBitmap(kBitmapId, strip);

    FooButton& foo = m_dlg.m_foo;
    foo.SetType(FooButton::kFrameless);
    foo.SetTextStyle(FooButton::kNoText);
    foo.SetBitmap(kBitmapId);
    const int left = (W() - 8) / 2;
    const int top = (H() - 8) / 2;
    const CBitmap& picture = Render(foo);
    EXPECT_EQ(CountPixels(picture, kMagenta), 0);
    // The red centre is 6 by 6 pixels, the 8 by 8 bitmap less its one pixel frame, so 36 shows
    // that nothing was cut or scaled.
    EXPECT_EQ(CountPixels(picture, kRed), 36);
    EXPECT_EQ(picture.GetPixelColor(left + 1, top + 1), kRed);
    EXPECT_EQ(picture.GetPixelColor(left, top), kBehind);

    // With text the bitmap moves to 5 pixels from the left.
    foo.SetTextStyle(FooButton::kTextLeft);
    // The bitmap starts at column 5, which is its transparent frame, so the first red column is 6.
    EXPECT_EQ(Render(foo).GetPixelColor(6, top + 1), kRed);

    foo.SetTextStyle(FooButton::kNoText);
    foo.EnableWindow(FALSE);
    const CBitmap& disabled = Render(foo);
    EXPECT_EQ(CountPixels(disabled, kRed), 0);
    EXPECT_EQ(disabled.GetPixelColor(left + 1, top + 1), GetSysColor(COLOR_3DSHADOW));
    // The disabled bitmap is painted twice, in shadow at its own place and in highlight one pixel
    // right and down. Pixel (7, 7) belongs to the transparent frame, so the highlight seen there
    // comes from the red pixel (6, 6) moved by one.
    EXPECT_EQ(disabled.GetPixelColor(left + 7, top + 7), GetSysColor(COLOR_3DHIGHLIGHT));
    // Registered bitmaps are not held by the fixture, so the id is given an empty one to keep the
    // test picture from staying behind.
    AddResourceBitmap(kBitmapId, CBitmap());
}

TEST_F(FooButtonTest, DropDownMenuOpensBelowTheButtonForTheParent)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 42, "Forty-two");
    // The handler plays the user and picks command 42, which TrackDropDownMenu then hands back to
    // its caller.
    m_host.OnPopupMenu([](const std::vector<CMenuItemInfo>&) { return 42u; });
    EXPECT_EQ(m_dlg.m_foo.TrackDropDownMenu(&menu), 42u);
    ASSERT_EQ(m_host.GetPopupMenus().size(), 1u);
    CRect window;
    m_dlg.m_foo.GetWindowRect(&window);
    EXPECT_EQ(m_host.GetPopupMenus()[0].screen, CPoint(window.left, window.bottom));
    EXPECT_EQ(m_host.GetPopupMenus()[0].owner, m_dlg.m_hWnd);
    // Without a menu there is nothing to pick, and the result is 0, the same as for no command.
    EXPECT_EQ(m_dlg.m_foo.TrackDropDownMenu(nullptr), 0u);
}

TEST_F(FooButtonTest, HyperlinkAsksForTheHandCursor)
{
    FooButton& foo = m_dlg.m_foo;
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message that caused it
    // in the high word.
    const LPARAM where = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    SetCursor(nullptr);
    // Zero means that the button did not set a cursor; the hyperlink below answers nonzero because
    // it did.
    EXPECT_EQ(foo.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(foo.m_hWnd), where), 0);
    EXPECT_EQ(GetCursor(), nullptr) << "a push button leaves the cursor alone";
    foo.SetType(FooButton::kHyperlink);
    EXPECT_NE(foo.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(foo.m_hWnd), where), 0);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
    // The cursor is not part of the fixture, so it is cleared again for whatever runs next.
    SetCursor(nullptr);
}

TEST_F(FooButtonTest, FocusChangesRepaint)
{
    // The focus starts on the other button, so that moving it to m_foo is a real change.
    m_dlg.m_default.SetFocus();
    // Rendering leaves the window valid, so an invalid state seen after the next SetFocus must
    // come from the focus change. The same is done again before the focus is lost.
    Render(m_dlg.m_foo);
    EXPECT_FALSE(CHeadlessHost::IsInvalidated(m_dlg.m_foo));
    m_dlg.m_foo.SetFocus();
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(m_dlg.m_foo)) << "gaining the focus";
    Render(m_dlg.m_foo);
    m_dlg.m_default.SetFocus();
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(m_dlg.m_foo)) << "losing it";
}
