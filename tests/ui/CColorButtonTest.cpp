// CColorButton on the headless host: the chooser on click (OK lets the dialog see the click,
// Cancel keeps it), the custom colours all buttons share, and the painted swatch and mark.
#include "ui/CColorButton.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{

// Clicks and paints two colour buttons inside a headless dialog. The fixture builds the dialog
// from an inline template, the dialog attaches its two members to the controls, and the tests then
// register a chooser handler, click, and read back the button, the click counter or the rendered
// pixels. The sixteen custom colours live outside the dialog and outlast a test, so the fixture
// saves them first and puts them back last.
constexpr int IDC_COLOR = 300;
constexpr int IDC_OTHER = 301;
// Backdrop for the renders. A pixel still in this colour afterwards is one the button did not
// paint.
constexpr COLORREF kBehind = RGB(0, 128, 0);
constexpr COLORREF kChosen = RGB(12, 34, 56);

class CColorHostDlg : public CDialog
{
public:
    CColorButton m_color;
    CColorButton m_other;
    // Counts the clicks that reach the dialog, which is how the tests tell a click the button kept
    // from one it passed on. The message map has an entry for IDC_COLOR alone, so clicking the
    // other button leaves this unchanged.
    int m_clicks = 0;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Attaching needs the control's window, so it happens here, once the template's controls
        // exist, and not in a constructor.
        m_color.SubclassDlgItem(IDC_COLOR, this);
        m_other.SubclassDlgItem(IDC_OTHER, this);
        return TRUE;
    }

protected:
    void OnColorClicked() { ++m_clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorHostDlg, CDialog)
    ON_BN_CLICKED(IDC_COLOR, OnColorClicked)
END_MESSAGE_MAP()

class CColorButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything can open a chooser, because a test may write into this table and
        // the next one expects the starting colours.
        std::copy(Shared(), Shared() + 16, m_savedShared.begin());
        m_host.Install();
        // The ids 300 and 301 must match IDC_COLOR and IDC_OTHER, or the dialog has nothing to
        // attach to. The first control alone carries the owner-draw style.
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9300, "grid": {"columns": 1}, "controls": [
                  {"id": 300, "kind": "button", "text": "", "size": [50, 14],
                   "style": ["ownerdraw"]},
                  {"id": 301, "kind": "button", "text": "", "size": [50, 14]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
    }
    void TearDown() override
    {
        // The window goes before the host that carries it is uninstalled.
        m_dlg.DestroyWindow();
        m_host.Uninstall();
        std::copy(m_savedShared.begin(), m_savedShared.end(), Shared());
    }
    static COLORREF* Shared() { return CColorButton::GetSharedCustomColors(); }

    CHeadlessHost m_host;
    CColorHostDlg m_dlg;
    std::array<COLORREF, 16> m_savedShared{};
};

} // namespace

TEST_F(CColorButtonTest, ButtonsShareTheStartingCustomColours)
{
    // A COLORREF holds blue, green and red from the high byte down, so 0xE9C227 is red 0x27, green
    // 0xC2 and blue 0xE9.
    const COLORREF expected[16] = {0x606060, 0x606000, 0x80A0A0, 0xC0A070, 0xE9C227, 0xE46DBE,
                                   0xA2DB09, 0x45AF55, 0x486FC8, 0x2EC1E7, 0xC7F8F7, 0xF2AECE,
                                   0x82915B, 0x6AFBC1, 0xFBF0DB, 0xE0F0F0};
    EXPECT_TRUE(std::equal(expected, expected + 16, Shared()));
    EXPECT_EQ(m_dlg.m_color.GetColorPtr(), Shared());
    EXPECT_EQ(m_dlg.m_color.GetColor(), 0u) << "black to start with";
    EXPECT_TRUE(m_dlg.m_color.IsOwnerDrawn()) << "as its template says";
    COLORREF own[16] = {};
    m_dlg.m_color.SetColorPtr(own);
    EXPECT_EQ(m_dlg.m_color.GetColorPtr(), own);
    // Null selects the shared table again. It also stops the button from pointing at the local
    // array, which ends with this test while the button lives on in the fixture.
    m_dlg.m_color.SetColorPtr(nullptr);
    EXPECT_EQ(m_dlg.m_color.GetColorPtr(), Shared());
}

TEST_F(CColorButtonTest, ChosenColourIsKeptAndTheDialogSeesTheClick)
{
    m_host.OnColorDialog(
        [](CColorDialogRequest& request)
        {
            EXPECT_EQ(request.color, 0u);
            EXPECT_EQ(request.customColors[0], 0x606060u);
            // The handler edits the request in place. Entry 3 starts as 0xC0A070, so finding the
            // new value there later proves that the change was written back to the shared table.
            request.customColors[3] = RGB(1, 2, 3);
            request.color = kChosen;
            return true;
        });
    ASSERT_TRUE(CHeadlessHost::Click(m_dlg, IDC_COLOR));
    EXPECT_EQ(m_dlg.m_color.GetColor(), kChosen);
    EXPECT_EQ(m_dlg.m_clicks, 1);
    // The new colour appears on the next paint, so accepting the chooser has to mark the button
    // for repainting.
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(m_dlg.m_color));

    // The colour the user defined shows up in the other button's chooser.
    bool seen = false;
    m_host.OnColorDialog(
        [&seen](CColorDialogRequest& request)
        {
            seen = request.customColors[3] == RGB(1, 2, 3);
            return false;
        });
    // This button was never given a colour table of its own, so it offers the shared one. Its
    // handler cancels, as the check needs just the incoming request.
    CHeadlessHost::Click(m_dlg, IDC_OTHER);
    EXPECT_TRUE(seen);
}

TEST_F(CColorButtonTest, CancelKeepsTheColourAndTheClick)
{
    m_dlg.m_color.SetColor(RGB(200, 0, 0));
    m_host.OnColorDialog(
        [](CColorDialogRequest& request)
        {
            // The colour is changed before cancelling to show that the return value decides, not
            // what was left in the request.
            request.color = kChosen;
            return false;
        });
    CHeadlessHost::Click(m_dlg, IDC_COLOR);
    EXPECT_EQ(m_dlg.m_color.GetColor(), RGB(200, 0, 0));
    // A cancelled chooser swallows the click, so the dialog must not act as if a colour had been
    // picked.
    EXPECT_EQ(m_dlg.m_clicks, 0);

    // With the chooser off the click goes straight to the dialog.
    m_dlg.m_color.EnablePicker(FALSE);
    bool opened = false;
    // The assignment both records the call and returns true, so a chooser opened by mistake would
    // also be accepted.
    m_host.OnColorDialog([&opened](CColorDialogRequest&) { return opened = true; });
    CHeadlessHost::Click(m_dlg, IDC_COLOR);
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_dlg.m_clicks, 1);
}

TEST_F(CColorButtonTest, SwatchShowsTheColourUnlessDisabled)
{
    CColorButton& button = m_dlg.m_color;
    button.SetColor(kChosen);
    // Focus changes the button's frame, so it is moved away to make the first picture an unfocused
    // one.
    m_dlg.m_other.SetFocus();
    CRect client;
    button.GetClientRect(&client);
    // A quarter across and halfway down lies within the swatch. For a client area of 100 by 28
    // that is the point (25, 14).
    const CPoint swatch(client.Width() / 4, client.Height() / 2);

    CBitmap enabled;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(button, enabled, kBehind));
    EXPECT_EQ(enabled.GetPixelColor(swatch.x, swatch.y), kChosen);
    EXPECT_EQ(enabled.GetPixelColor(0, 0), GetSysColor(COLOR_3DHIGHLIGHT));
    const auto dark = [](const CBitmap& picture)
    {
        int n = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
            {
                const COLORREF c = picture.GetPixelColor(x, y);
                // The sum of the three channels is compared with 300, so a pixel counts when its
                // average channel is below 100. Mid grey with 128 in each channel sums to 384 and
                // does not count.
                n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100;
            }
        return n;
    };
    EXPECT_GT(dark(enabled), 2) << "the dots";
    EXPECT_EQ(CountPixels(enabled, kBehind), 0);

    button.EnableWindow(FALSE);
    CBitmap disabled;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(button, disabled, kBehind));
    EXPECT_EQ(disabled.GetPixelColor(swatch.x, swatch.y), GetSysColor(COLOR_BTNFACE))
        << "an empty swatch";
    EXPECT_EQ(CountPixels(disabled, kChosen), 0);
    EXPECT_EQ(dark(disabled), 0) << "greyed dots";
    // A disabled window does not take the keyboard focus on Windows, so the button is enabled
    // before the focused picture is made.
    button.EnableWindow(TRUE);

    button.SetFocus();
    CBitmap focused;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(button, focused, kBehind));
    EXPECT_EQ(focused.GetPixelColor(0, 0), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(focused.GetPixelColor(swatch.x, swatch.y), kChosen);
    // The text colour may already occur in the unfocused picture, so the check is for an increase
    // and not for mere presence.
    EXPECT_GT(CountPixels(focused, GetSysColor(COLOR_WINDOWTEXT)),
              CountPixels(enabled, GetSysColor(COLOR_WINDOWTEXT)))
        << "the focus frame's dots";
}
