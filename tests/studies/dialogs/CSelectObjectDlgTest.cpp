// Select Object on the headless host: the tree as the objects manager shows it (bold
// containers, the disabled mark, collapsed groups, parametric objects as leaves), one object
// preselected in single choice, several in multiple choice coming back in tree order, and
// nothing after Cancel or an empty OK.
#include "studies/dialogs/CSelectObjectDlg.h"

#include "model/parametric/CParametricObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "tests/dialogs/properties/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs the chooser over a small model and compares what it shows and what it hands back. The tree
// is Model with Box A, Folder holding Inner, Array holding Generated, and Box B. SetUp builds it
// anew for each test, and Run opens one dialog on it, lets a script act and returns the result
// code with the chosen names. Run does not close the dialog itself, so a script that needs a
// certain result has to click the button.
class CSelectObjectDlgTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        root->SetName("Model");
        boxA = Add(root.Get(), new CGroupObj, "Box A");
        // The first argument sets flags and the second clears them, so Box A ends up disabled and
        // open, and Folder below collapsed.
        boxA->ModifyFlags(NODE_DISABLED, NODE_COLLAPSED);
        folder = Add(root.Get(), new CContainerObj, "Folder");
        folder->ModifyFlags(NODE_COLLAPSED, 0);
        inner = Add(folder, new CGroupObj, "Inner");
        array = Add(root.Get(), new CParametricObj, "Array");
        array->ModifyFlags(0, NODE_COLLAPSED);
        Add(array, new CGroupObj, "Generated");
        boxB = Add(root.Get(), new CGroupObj, "Box B");
        root->ModifyFlags(0, NODE_COLLAPSED);
    }
    template <class T> T* Add(CGroupObj* parent, T* node, const char* name)
    {
        // Holds the new node until the parent has it; without this nobody would own it in between.
        // The plain pointer returned then counts on the parent keeping the node.
        ObjRefHolder<CNodeObj> held(node);
        node->SetName(name);
        node->ModifyFlags(0, NODE_COLLAPSED);
        parent->AddChild(node);
        return node;
    }
    /// Runs the dialog with the script and gives the result with the chosen names.
    std::pair<INT_PTR, std::vector<std::string>> Run(bool multiple, CNodeObj* preselect,
                                                     std::function<void(CSelectObjectDlg&)> act)
    {
        CSelectObjectDlg dialog(root.Get(), nullptr, multiple, preselect);
        m_host.OnModal([&](CDialog& d) { act(static_cast<CSelectObjectDlg&>(d)); });
        const INT_PTR result = dialog.DoModal();
        std::vector<std::string> names;
        // The choice is read after DoModal has returned, so the dialog object must keep it beyond
        // the life of its window.
        for (const CNodeObj* node : dialog.GetChosenObjects())
            names.emplace_back(node->GetName().GetString());
        return {result, names};
    }

    // Owns the whole tree; the plain pointers below point into it and are valid as long as it
    // lives.
    ObjRefHolder<CGroupObj> root{new CGroupObj};
    CGroupObj* boxA = nullptr;
    CContainerObj* folder = nullptr;
    CGroupObj* inner = nullptr;
    CParametricObj* array = nullptr;
    CGroupObj* boxB = nullptr;
};
} // namespace

TEST_F(CSelectObjectDlgTest, TreeShowsTheModelAsTheObjectsManagerDoes)
{
    (void)Run(false, nullptr,
              [&](CSelectObjectDlg& d)
              {
                  CMultiTree& tree = d.GetTree();
                  // The six are Model, Box A, Folder, Inner, Array and Box B.
                  ASSERT_EQ(tree.GetCount(), 6u) << "the generated part is not offered";
                  EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "Model");
                  const HTREEITEM a = d.FindItem(boxA);
                  const HTREEITEM f = d.FindItem(folder);
                  const HTREEITEM arr = d.FindItem(array);
                  // Inner must have an item although Folder is collapsed: a closed branch is
                  // filled all the same, so its objects can be found and preselected.
                  ASSERT_TRUE(a && f && arr && d.FindItem(inner));
                  EXPECT_EQ(tree.GetItemState(a, TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));
                  EXPECT_EQ(tree.GetItemState(d.FindItem(boxB), TVIS_OVERLAYMASK), 0u);
                  EXPECT_NE(tree.GetItemState(f, TVIS_BOLD), 0u);
                  EXPECT_EQ(tree.GetItemState(a, TVIS_BOLD), 0u);
                  EXPECT_EQ(tree.GetItemState(f, TVIS_EXPANDED), 0u) << "marked collapsed";
                  EXPECT_NE(tree.GetItemState(tree.GetRootItem(), TVIS_EXPANDED), 0u);
                  EXPECT_EQ(tree.GetChildItem(arr), nullptr);
              });
}

TEST_F(CSelectObjectDlgTest, ChoicesComeBackInTreeOrder)
{
    const auto select = [](CSelectObjectDlg& d, std::initializer_list<CNodeObj*> nodes)
    {
        for (CNodeObj* node : nodes)
            (void)d.GetTree().SetItemSelection(d.FindItem(node), TVIS_SELECTED, TVIS_SELECTED);
    };
    struct TCase
    {
        const char* name;
        bool multiple;
        CNodeObj* preselect;
        std::function<void(CSelectObjectDlg&)> act;
        INT_PTR result;
        std::vector<std::string> chosen;
    };
    // The table is built after SetUp, so the node pointers copied into it are already set.
    const TCase cases[] = {
        {"preselected, OK", false, inner,
         [&](CSelectObjectDlg& d)
         {
             // Selected and shown although its folder opens collapsed.
             EXPECT_EQ(d.GetTree().GetSelectedItem(), d.FindItem(inner));
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK, {"Inner"}},
        {"several, picked bottom up", true, nullptr,
         [&](CSelectObjectDlg& d)
         {
             // Picked from the bottom up, while the expected names run from the top down.
             select(d, {boxB, array, boxA});
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK, {"Box A", "Array", "Box B"}},
        {"cancel after picking", true, nullptr,
         [&](CSelectObjectDlg& d)
         {
             // The picks are made before Cancel, so an empty result shows that they were dropped
             // and not merely missing.
             select(d, {boxB, boxA});
             CHeadlessHost::Click(d, IDCANCEL);
         },
         IDCANCEL, {}},
        {"OK with nothing", true, nullptr, [](CSelectObjectDlg& d) { CHeadlessHost::Click(d, IDOK); },
         IDOK, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case opens a dialog of its own, so no selection carries over to the next.
        const auto [result, chosen] = Run(c.multiple, c.preselect, c.act);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(chosen, c.chosen);
    }
}
