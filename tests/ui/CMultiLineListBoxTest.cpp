// The multi-line list box on the headless host: item heights from the wrapped text, and what
// the painted items show at a few pixels (colours, the selected item's exchange, the margin,
// items without a record and the area below the items).
#include "ui/CMultiLineListBox.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
constexpr UINT kTemplate = 64311;
constexpr int kList = 1301;
constexpr COLORREF kBehind = RGB(0, 128, 0);
constexpr COLORREF kInk = RGB(0, 0, 160);
constexpr COLORREF kPaper = RGB(255, 255, 160);

const char* const kLong = "The solver stopped because the grid has cells of very different "
                          "sizes next to each other in the fan's region";

class CListDlg : public CDialog
{
public:
    CMultiLineListBox m_list;
    int m_selChanges = 0;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_list.SubclassDlgItem(kList, this);
        return TRUE;
    }

protected:
    void OnSelChange() { ++m_selChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListDlg, CDialog)
    ON_LBN_SELCHANGE(kList, OnSelChange)
END_MESSAGE_MAP()

class CMultiLineListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": 64311, "controls": [{"id": 1301, "kind": "listbox", "size": [120, 150],
                 "style": ["ownerdrawvariable", "hasstrings"]}]})",
            "multiline-list"));
        m_host.Install();
        ASSERT_TRUE(m_dlg.Create(kTemplate));
        m_dlg.ShowWindow(SW_SHOW);
        m_dlg.m_list.GetClientRect(&m_client);
        ASSERT_GT(m_client.Width(), 100);
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }
    /// The height of the text laid out in the list's font with word breaks.
    int TextHeight(const CString& text, int width)
    {
        CDC dc;
        dc.SelectObject(m_dlg.m_list.GetFont());
        CRect rect(0, 0, width, 0);
        return dc.DrawText(text, &rect, DT_WORDBREAK | DT_CALCRECT);
    }
    /// Whether any pixel of the rectangle is near the colour (text is smoothed).
    static bool HasColorNear(const CBitmap& picture, const CRect& rect, COLORREF color)
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
            {
                const COLORREF c = picture.GetPixelColor(x, y);
                if (std::abs(GetRValue(c) - GetRValue(color)) < 40 &&
                    std::abs(GetGValue(c) - GetGValue(color)) < 40 &&
                    std::abs(GetBValue(c) - GetBValue(color)) < 40)
                    return true;
            }
        return false;
    }

    CHeadlessHost m_host;
    CListDlg m_dlg;
    CRect m_client;
};

TEST_F(CMultiLineListBoxTest, ItemsAreAsHighAsTheirWrappedText)
{
    CMultiLineListBox& list = m_dlg.m_list;
    ASSERT_EQ(list.AddItem("Short", kInk, kPaper), 0);
    ASSERT_EQ(list.AddItem(kLong, kInk, kPaper), 1);
    ASSERT_EQ(list.AddItem("One\ntwo\nthree", kInk, kPaper), 2);
    const int line = TextHeight("Short", 1000);
    ASSERT_GT(line, 5);
    EXPECT_EQ(list.GetItemHeight(0), line);
    EXPECT_GE(list.GetItemHeight(1), 3 * line) << "the long text wraps";
    EXPECT_EQ(list.GetItemHeight(2), 3 * line);
    // Measured in the width the text is drawn in (after its margin), so no line is cut off.
    const int drawWidth = m_client.Width() - CMultiLineListBox::kTextIndent;
    EXPECT_EQ(list.GetItemHeight(1), TextHeight(kLong, drawWidth));

    CRect third;
    ASSERT_EQ(list.GetItemRect(2, &third), 0);
    EXPECT_EQ(third, CRect(0, list.GetItemHeight(0) + list.GetItemHeight(1), m_client.right,
                           list.GetItemHeight(0) + list.GetItemHeight(1) + 3 * line));
}

TEST_F(CMultiLineListBoxTest, PaintedItemsShowTheirColours)
{
    CMultiLineListBox& list = m_dlg.m_list;
    list.AddItem("Warning", kInk, kPaper);
    list.AddItem("Error in the second item", RGB(255, 255, 255), RGB(200, 0, 0));
    list.AddString("no record");
    list.AddItem("Last", kInk, kPaper);
    list.SetCurSel(1);

    CBitmap picture;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(list, picture, kBehind));
    CRect first, second, plain, last;
    ASSERT_EQ(list.GetItemRect(0, &first), 0);
    ASSERT_EQ(list.GetItemRect(1, &second), 0);
    ASSERT_EQ(list.GetItemRect(2, &plain), 0);
    ASSERT_EQ(list.GetItemRect(3, &last), 0);

    // An item: its background over the whole row, its text from 5 pixels in.
    EXPECT_EQ(picture.GetPixelColor(0, first.top), kPaper);
    EXPECT_EQ(picture.GetPixelColor(first.right - 1, first.bottom - 1), kPaper);
    const CRect margin(0, first.top, CMultiLineListBox::kTextIndent, first.bottom);
    EXPECT_FALSE(HasColorNear(picture, margin, kInk));
    EXPECT_TRUE(HasColorNear(picture, CRect(5, first.top, first.right, first.bottom), kInk));

    // The selected item exchanges its colours: white background, red text.
    EXPECT_EQ(picture.GetPixelColor(0, second.top), RGB(255, 255, 255));
    EXPECT_EQ(picture.GetPixelColor(second.right - 1, second.bottom - 1), RGB(255, 255, 255));
    EXPECT_TRUE(
        HasColorNear(picture, CRect(5, second.top, second.right, second.bottom), RGB(200, 0, 0)));

    // An item without a record is not drawn: the list's window colour shows.
    EXPECT_EQ(picture.GetPixelColor(m_client.right - 1, plain.top), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(picture.GetPixelColor(0, last.top), kPaper);
    // Below the last item.
    EXPECT_EQ(picture.GetPixelColor(0, last.bottom + 1), GetSysColor(COLOR_WINDOW));
}

TEST_F(CMultiLineListBoxTest, ClickSelectsTheItemUnderThePointer)
{
    CMultiLineListBox& list = m_dlg.m_list;
    list.AddItem("First", kInk, kPaper);
    list.AddItem("One\ntwo\nthree", kInk, kPaper);
    CRect second;
    ASSERT_EQ(list.GetItemRect(1, &second), 0);
    CBitmap picture;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(list, picture, kBehind));

    // The last line of the three-line item still belongs to it.
    ASSERT_TRUE(CHeadlessHost::MouseDown(list, CPoint(50, second.bottom - 1)));
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(m_dlg.m_selChanges, 1);
    EXPECT_TRUE(CHeadlessHost::IsInvalidated(list)) << "the selection is painted again";
    // Below the items nothing changes.
    ASSERT_TRUE(CHeadlessHost::MouseDown(list, CPoint(50, second.bottom + 2)));
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(m_dlg.m_selChanges, 1);
    ASSERT_TRUE(CHeadlessHost::MouseDown(list, CPoint(1, 1)));
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(m_dlg.m_selChanges, 2);
}

TEST_F(CMultiLineListBoxTest, DeletingAnItemDropsItsRecord)
{
    CMultiLineListBox& list = m_dlg.m_list;
    list.AddItem("First", kInk, kPaper);
    list.AddItem("One\ntwo", RGB(1, 2, 3), RGB(4, 5, 6));
    list.AddString("plain");
    const int secondHeight = list.GetItemHeight(1);
    list.DeleteItem(0);
    ASSERT_EQ(list.GetCount(), 2);
    ASSERT_NE(list.GetItem(0), nullptr);
    EXPECT_EQ(list.GetItem(0)->text, "One\ntwo");
    EXPECT_EQ(list.GetItem(0)->backColor, RGB(4, 5, 6));
    EXPECT_EQ(list.GetItemHeight(0), secondHeight) << "heights follow their items";
    EXPECT_EQ(list.GetItem(1), nullptr);
    list.DeleteItem(1);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItemHeight(1), LB_ERR);
}
} // namespace
