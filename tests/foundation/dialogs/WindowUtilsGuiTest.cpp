// Control and clipboard helpers on the wxWidgets back end under a (virtual) display: text
// through the system clipboard, list view hit tests against the toolkit's own row layout,
// and tree icon edges found through the toolkit's hit test.
#include "foundation/dialogs/ClipboardUtils.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/wx/CWxApp.h"
#include "platform/wx/CWxHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/wx.h>

#include <vector>

namespace
{
class WindowUtilsGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartWxForTests());
    }
    void SetUp() override
    {
        ASSERT_TRUE(dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get()));
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9600, "grid": {"columns": 2}, "controls": [
                  {"id": 13, "kind": "listview", "style": ["report"], "size": [160, 90]},
                  {"id": 14, "kind": "treeview", "size": [160, 90]}]})",
            "utilities");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        m_dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    /// The child of the toolkit's list that shows the rows: the one below the header.
    static wxWindow& RowsWindow(wxWindow& list)
    {
        wxWindow* rows = &list;
        for (wxWindow* child : list.GetChildren())
        {
            if (rows == &list || child->GetPosition().y > rows->GetPosition().y)
                rows = child;
        }
        return *rows;
    }
    CDialog m_dlg;
};
} // namespace

TEST_F(WindowUtilsGuiTest, ClipboardRoundTrip)
{
    ASSERT_TRUE(CopyTextToClipboard("Fan 1\tBlock \xC3\xA4"));
    EXPECT_TRUE(IsClipboardTextAvailable());
    char buffer[64];
    EXPECT_EQ(GetClipboardText(buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "Fan 1\tBlock \xC3\xA4");
}

TEST_F(WindowUtilsGuiTest, ListViewHitTestAgreesWithTheToolkit)
{
    auto* view = DynamicDowncast<CListCtrl>(m_dlg.GetDlgItem(13));
    ASSERT_TRUE(view);
    view->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (int i = 0; i < 40; ++i)
        view->InsertItem(i, FormatString("row %d", i));
    // The list knows its page once the toolkit has laid out its rows.
    WaitFor([&] { return view->GetCountPerPage() > 1; });
    const int perPage = view->GetCountPerPage();
    ASSERT_GT(perPage, 1);
    ASSERT_LT(perPage, 40);

    auto* native = dynamic_cast<wxListCtrl*>(CWxHost::WindowOf(view->GetPeer()));
    ASSERT_TRUE(native);
    for (const int item : {0, 1, perPage - 1})
    {
        SCOPED_TRACE(item);
        CRect bounds;
        ASSERT_TRUE(view->GetItemRect(item, &bounds, LVIR_BOUNDS));
        CPoint inside(bounds.left + 5, (bounds.top + bounds.bottom) / 2);
        view->ClientToScreen(&inside);
        // The toolkit's own hit test takes points of the rows' window, below the header.
        const wxPoint rows = RowsWindow(*native).ScreenToClient(wxPoint(inside.x, inside.y));
        int nativeFlags = 0;
        EXPECT_EQ(native->HitTest(rows, nativeFlags), item);
        EXPECT_EQ(ListViewHitTest(view->GetSafeHwnd(), inside), item);
    }
    // Below the last whole row of the page there is no hit, though rows follow.
    CRect last;
    ASSERT_TRUE(view->GetItemRect(perPage, &last, LVIR_BOUNDS));
    CPoint below(last.left + 5, last.top + 1);
    view->ClientToScreen(&below);
    EXPECT_EQ(ListViewHitTest(view->GetSafeHwnd(), below), -1);
}

TEST_F(WindowUtilsGuiTest, TreeIconOffsetThroughTheToolkitsHitTest)
{
    auto* tree = DynamicDowncast<CTreeCtrl>(m_dlg.GetDlgItem(14));
    ASSERT_TRUE(tree);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    ASSERT_EQ(images.Add(16, 16, std::vector<std::uint32_t>(256, 0xFF3060C0)), 0);
    tree->SetImageList(&images, TVSIL_NORMAL);
    const HTREEITEM root = tree->InsertItem("Model", 0, 0);
    tree->InsertItem("Block", 0, 0, root);
    // Laid out with its icon and measured: the toolkit measures a row's text when it first
    // paints it, and until then takes the row for an icon alone.
    WaitFor(
        [&]
        {
            CRect text;
            return tree->GetItemRect(root, &text, TRUE) && text.Height() > 0 && text.left >= 16 &&
                   text.Width() > 0;
        });

    // Find the icon of the first row by scanning, then ask for points inside it.
    int iconLeft = -1;
    int rowY = -1;
    for (int y = 0; y < 40 && iconLeft < 0; ++y)
    {
        for (int x = 0; x < 120; ++x)
        {
            UINT flags = 0;
            if (tree->HitTest(CPoint(x, y), &flags) == root && (flags & TVHT_ONITEMICON))
            {
                iconLeft = x;
                rowY = y;
                break;
            }
        }
    }
    ASSERT_GE(iconLeft, 0) << "no icon found on the first row";
    UINT flags = 0;
    CPoint offset;
    EXPECT_EQ(TreeHitTestIcon(tree->GetSafeHwnd(), CPoint(iconLeft + 6, rowY + 2), flags, offset),
              root);
    EXPECT_TRUE(flags & TVHT_ONITEMICON);
    EXPECT_EQ(offset.x, 6);
    EXPECT_GE(offset.y, 0);
    EXPECT_LT(offset.y, 16);
    tree->SetImageList(nullptr, TVSIL_NORMAL);
}
