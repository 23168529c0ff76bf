// The tree and drop-down page selectors on the headless host, with an adaptor that records the
// pages it is asked to show: paths sharing their folders, a path given twice, folder picks,
// selection without notice, and empty titles.
#include "ui/CTreePageSelector.h"
#include "ui/CComboBoxPageSelector.h"

#include "ui/IMultiPageAdaptorItf.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace page_selector_test
{
// These three ids are repeated as plain numbers in the JSON text in SetUp, which cannot use the
// constants, so a change here must be made there too.
constexpr UINT kSelectorTemplate = 64311;
constexpr int kTree = 1301;
constexpr int kCombo = 1302;

// Keeps every index in call order, so a test can tell one notice from two and can see the -1 that
// a folder pick sends.
class CRecordingAdaptor : public IMultiPageAdaptorItf
{
public:
    std::vector<int> m_shown;
    void ShowPage(int index) override { m_shown.push_back(index); }
};

class CSelectorsDlg : public CDialog
{
public:
    CTreePageSelector m_tree;
    CComboBoxPageSelector m_combo;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The combo is attached only if the tree was, because && stops at the first failure.
        return m_tree.SubclassDlgItem(kTree, this) && m_combo.SubclassDlgItem(kCombo, this);
    }
};

class CPageSelectorTest : public ::testing::Test
{
protected:
    // The order matters: the template is registered and the host installed before Create needs
    // them, and the selectors get their adaptor once the dialog exists. If Create fails, the
    // assertion leaves SetUp and the test body is skipped, but TearDown still runs.
    void SetUp() override
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": 64311, "caption": "Selectors", "controls": [
                  {"id": 1301, "kind": "treeview", "size": [120, 100]},
                  {"id": 1302, "kind": "combo", "style": ["dropdownlist"], "size": [120, 60]}]})",
            "page-selectors"));
        m_host.Install();
        ASSERT_TRUE(m_dlg.Create(kSelectorTemplate));
        m_dlg.m_tree.SetAdaptor(&m_adaptor, &m_dlg, 0);
        m_dlg.m_combo.SetAdaptor(&m_adaptor, &m_dlg, 0);
    }
    void TearDown() override
    {
        // The window goes while its host is still installed and while the adaptor, which is
        // destroyed before the dialog object, is still alive.
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }

    CHeadlessHost m_host;
    CSelectorsDlg m_dlg;
    CRecordingAdaptor m_adaptor;
};
} // namespace page_selector_test

using page_selector_test::CPageSelectorTest;
using page_selector_test::kCombo;
using page_selector_test::kTree;

TEST_F(CPageSelectorTest, TreePathsShareFoldersAndPicksShowTheirPages)
{
    CTreePageSelector& tree = m_dlg.m_tree;
    // A title's place in this array is its page number: pages 0 and 3 share one path, and page 4
    // differs from them only in case.
    const char* const titles[] = {"Streamlines\\Seeds", "Streamlines\\Particles", "Colours",
                                  "Streamlines\\Seeds", "Streamlines\\seeds"};
    for (const char* title : titles)
        tree.AddItem(title, nullptr);
    const std::vector<HTREEITEM>& items = tree.GetPageItems();
    ASSERT_EQ(items.size(), 5u);
    // One folder, shared; the path given twice names one item for two pages; names are
    // compared with their case.
    const HTREEITEM folder = tree.GetChildItem(TVI_ROOT);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(tree.GetItemText(folder), "Streamlines");
    EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(folder)), "Colours");
    EXPECT_EQ(tree.GetNextSiblingItem(tree.GetNextSiblingItem(folder)), nullptr);
    EXPECT_EQ(items[0], items[3]);
    EXPECT_NE(items[0], items[4]);
    EXPECT_EQ(tree.GetItemText(items[4]), "seeds");
    EXPECT_EQ(tree.InsertPath(""), nullptr);
    EXPECT_EQ(tree.InsertPath("Colours"), items[2]);

    struct TPick
    {
        HTREEITEM item;
        int page;
    };
    // Item 3 is the same node as item 0, so picking it reports page 0, the first page with that
    // path. No pick repeats the one before it, so each changes the selection.
    const TPick picks[] = {{items[1], 1}, {items[3], 0}, {folder, -1}, {items[2], 2}};
    for (const TPick& pick : picks)
    {
        SCOPED_TRACE(pick.page);
        m_adaptor.m_shown.clear();
        ASSERT_TRUE(CHeadlessHost::SelectNode(m_dlg, kTree, pick.item));
        EXPECT_EQ(m_adaptor.m_shown, std::vector<int>{pick.page});
    }
    // Selecting a page from the program tells no one; an index of no page changes nothing.
    m_adaptor.m_shown.clear();
    // The last pick left page 2 selected, so this is a real change, and the empty record below
    // proves it was silent.
    tree.SelectItem(1);
    EXPECT_EQ(tree.GetSelectedItem(), items[1]);
    // With five pages the valid indexes are 0 to 4, so 7 and -1 test both sides.
    tree.SelectItem(7);
    tree.SelectItem(-1);
    EXPECT_EQ(tree.GetSelectedItem(), items[1]);
    EXPECT_TRUE(m_adaptor.m_shown.empty());
}

TEST_F(CPageSelectorTest, ComboEntriesFollowThePagesAndPicksShowThem)
{
    CComboBoxPageSelector& combo = m_dlg.m_combo;
    for (const char* title : {"Lines", "", "Ribbons", "Tubes"})
        combo.AddItem(title, nullptr);
    ASSERT_EQ(combo.GetCount(), 3) << "an empty title adds no entry";
    combo.SelectItem(1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_TRUE(m_adaptor.m_shown.empty());
    for (int pick : {2, 0})
    {
        m_adaptor.m_shown.clear();
        // Pages are counted by entries, not by AddItem calls: "Tubes" is the fourth title but
        // entry 2, and picking it shows page 2.
        ASSERT_TRUE(CHeadlessHost::Select(m_dlg, kCombo, pick));
        EXPECT_EQ(m_adaptor.m_shown, std::vector<int>{pick});
    }
}
