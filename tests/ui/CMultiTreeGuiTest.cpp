// The multi-selection tree and the graph editor on the wxWidgets back end, driven through the
// display: a Ctrl+click beside a chosen item leaves two items selected in the widget as in the
// layer, and a right click and Delete insert and remove a point of the graph. Each step waits
// for the layer to see the input, never for a fixed time.
#include "ui/CGraphEditorWnd.h"
#include "ui/CMultiTree.h"

#include "platform/wx/CWxHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"

#include "tests/platform/wx/CPointerWatch.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/ui/DialogGuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <vector>

namespace
{
class CWidgetsDlg : public CDialog
{
public:
    CMultiTree m_tree;
    CGraphEditorWnd m_graph;
    int m_clicks = 0;

protected:
    void OnClick(NMHDR*, LRESULT*) { ++m_clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWidgetsDlg, CDialog)
    ON_NOTIFY(NM_CLICK, 100, OnClick)
END_MESSAGE_MAP()

class CTable : public IGraphPointEditor
{
public:
    std::vector<std::pair<double, double>> m_points{{0, 0}, {10, 5}};
    int m_selected = -1;
    int GetCount() override { return static_cast<int>(m_points.size()); }
    void GetPoint(int i, double& x, double& y) override
    {
        x = m_points[static_cast<size_t>(i)].first;
        y = m_points[static_cast<size_t>(i)].second;
    }
    int GetSelectedIndex() override { return m_selected; }
    void SelectPoint(int i) override { m_selected = i; }
    int MovePoint(int i, double x, double y) override
    {
        m_points[static_cast<size_t>(i)] = {x, y};
        return i;
    }
    int InsertPoint(double x, double y) override
    {
        m_points.emplace_back(x, y);
        return GetCount() - 1;
    }
    void DeletePoint(int i) override
    {
        m_points.erase(m_points.begin() + i);
        m_selected = -1;
    }
};

class CWidgetsGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        ASSERT_TRUE(dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get()));
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9400, "caption": "Widgets", "grid": {"columns": 2}, "controls": [
                  {"id": 100, "kind": "treeview", "size": [120, 120]},
                  {"id": 101, "kind": "custom", "size": [200, 140]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        ASSERT_TRUE(m_dlg.m_tree.SubclassDlgItem(100, &m_dlg));
        ASSERT_TRUE(m_dlg.m_graph.Attach(&m_dlg, 101));
        m_dlg.m_graph.SetEditTable(&m_table);
        m_dlg.m_graph.SetAxisNames("x", "y");
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
            m_items.push_back(m_dlg.m_tree.InsertItem(name));
        ASSERT_NO_FATAL_FAILURE(ShowOnScreen(m_dlg));
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    wxPoint OnItem(int i)
    {
        CRect rect;
        EXPECT_TRUE(m_dlg.m_tree.GetItemRect(m_items[static_cast<size_t>(i)], &rect, TRUE));
        return ScreenPointOf(m_dlg.m_tree, rect.CenterPoint());
    }

    CWidgetsDlg m_dlg;
    CTable m_table;
    std::vector<HTREEITEM> m_items;
    wxUIActionSimulator m_input;
};

TEST_F(CWidgetsGuiTest, CtrlClickBesideAChosenItemShowsBothInTheWidget)
{
    // Each click is made once the tree has seen the pointer arrive over the item.
    wxWindow* widget = CWxHost::WindowOf(m_dlg.m_tree.GetPeer());
    ASSERT_TRUE(widget);
    CPointerWatch watch(*widget);
    // The first item is chosen by the program; the second by a real Ctrl+click.
    ASSERT_TRUE(m_dlg.m_tree.SetItemSelection(m_items[0], TVIS_FOCUSED | TVIS_SELECTED,
                                              TVIS_FOCUSED | TVIS_SELECTED));
    ASSERT_TRUE(watch.MoveTo(m_input, OnItem(2)));
    m_input.KeyDown(WXK_CONTROL);
    ASSERT_TRUE(WaitFor([] { return wxGetMouseState().ControlDown(); }));
    m_input.MouseClick();
    m_input.KeyUp(WXK_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return m_dlg.m_clicks == 1; }));
    EXPECT_EQ(m_dlg.m_tree.GetSelectedCount(), 2u);
    auto* tree = dynamic_cast<wxTreeCtrl*>(CWxHost::WindowOf(m_dlg.m_tree.GetPeer()));
    ASSERT_TRUE(tree);
    wxArrayTreeItemIds shown;
    EXPECT_EQ(tree->GetSelections(shown), 2u) << "the widget shows the layer's selection";
}

TEST_F(CWidgetsGuiTest, RightClickInsertsAndDeleteRemovesAPoint)
{
    CGraphEditorWnd& graph = m_dlg.m_graph;
    const CRect plot = graph.GetPlotRect();
    m_input.MouseMove(ScreenPointOf(graph, plot.CenterPoint()));
    m_input.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([this] { return m_table.GetCount() == 3; }));
    EXPECT_EQ(m_table.m_selected, 2);
    ASSERT_TRUE(WaitFor([&graph] { return CWnd::GetFocus() == &graph; }));
    m_input.Char(WXK_DELETE);
    ASSERT_TRUE(WaitFor([this] { return m_table.GetCount() == 2; }));
}
} // namespace
