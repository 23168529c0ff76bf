// The viewer's pickers and the dialogs built on them, on the headless host over a model of our
// own (an enclosure wall, interior blocks, a fan and a block named with HTML's special
// characters): Select Object in both modes, Select Variables' groups and codes, Create Results
// Table's lists and OK, the results-table commands of the document, and Find Object's criteria.
#include "viewer/dialogs/CAddTableDlg.h"
#include "viewer/dialogs/CFindObjectDlg.h"
#include "viewer/dialogs/CSelectObjectDlg.h"
#include "viewer/dialogs/CSelectParamsDlg.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ReportModel.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"

#include "platform/paint/CGdiObject.h"
#include "platform/window/CClientDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

// Each test gets its own headless host, temporary folder and document, with a one-step model
// already open. Dialogs are driven by scripts: a handler is handed to m_host.OnModal first, and
// the DoModal call that follows runs it against the open dialog. A handler registered after
// DoModal would come too late, because DoModal returns only once the dialog is finished.
class ViewerSelectionDialogsTest : public ::testing::Test
{
protected:
    // The string table is chosen once for the whole suite, before any fixture exists. Tests
    // compare against its texts, such as "Common Variables" and "Max Temperature", so another
    // table would make them fail.
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }

    void SetUp() override
    {
        // The host goes in before the document is touched and comes out in TearDown. The component
        // data factory is likewise set before Open, so it is in place when the model is read.
        m_host.Install();
        m_doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
        Open(1);
    }
    void TearDown() override { m_host.Uninstall(); }

    // Writes a model with the given number of steps and opens it in m_doc. A second call reuses
    // the path model.plt and replaces the open model, so nodes should be looked up again with Find
    // rather than kept across it. The ASSERT macros leave only this helper: a failure during SetUp
    // keeps the test body from running, but a failure in a call from a test body does not stop
    // that test.
    void Open(int steps)
    {
        const std::string path = (m_folder.Path() / "model.plt").string();
        std::string cause;
        ASSERT_TRUE(WriteReportModelFile(path, "<html></html>\n", steps, cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        ASSERT_NE(Find("Block-A"), nullptr);
    }

    /// The node of the component tree with the name.
    CObjManNode* Find(const char* name) const
    {
        // Depth-first search that tests a node before its children and returns the first match, so
        // the names used in these tests must be unique in the tree. It is a std::function captured
        // by reference because the lambda has to call itself.
        const std::function<CObjManNode*(CObjManNode*)> find = [&](CObjManNode* node)
        {
            if (node->GetName() == name)
                return node;
            if (auto* group = dynamic_cast<CObjManGroup*>(node))
                for (int i = 0; i < group->GetChildCount(); ++i)
                    if (CObjManNode* found = find(group->GetChild(i)))
                        return found;
            // The cast gives this return the same type as the others. The lambda's return type is
            // deduced, and a plain nullptr would conflict with CObjManNode*.
            return static_cast<CObjManNode*>(nullptr);
        };
        return m_doc.GetComponentsRoot() ? find(m_doc.GetComponentsRoot()) : nullptr;
    }

    // Reads the rows of a list box from top to bottom. If the control is missing or is not a
    // CListBox, the cast gives null and the result is an empty vector.
    static std::vector<std::string> Texts(CWnd& dialog, int id)
    {
        std::vector<std::string> texts;
        auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
        for (int i = 0; list && i < list->GetCount(); ++i)
        {
            CString text;
            list->GetText(i, text);
            texts.emplace_back(text.GetString());
        }
        return texts;
    }

    /// Scripts the next "Select Object" to choose the named nodes and press OK.
    void ChooseObjects(std::vector<const char*> names)
    {
        // Only registers the script, so it must be called before the click that opens the picker.
        // The vector is captured by value because it is gone by the time the script runs. Only the
        // pointers are copied, so the characters they point to must live until then.
        m_host.OnModal(
            [this, names](CDialog& d)
            {
                // A reference cast throws std::bad_cast if some other dialog opens, so a script
                // that meets the wrong dialog fails the test instead of acting on it.
                auto& picker = dynamic_cast<quenvale::CSelectObjectDlg&>(d);
                for (const char* name : names)
                {
                    // The groups open collapsed: the user opens them to pick inside.
                    (void)picker.GetTree().EnsureVisible(picker.FindItem(Find(name)));
                    (void)picker.GetTree().SetItemSelection(picker.FindItem(Find(name)),
                                                            TVIS_SELECTED, TVIS_SELECTED);
                }
                CHeadlessHost::Click(d, IDOK);
            });
    }

    // Members are destroyed in reverse order: the document goes first, then the folder its model
    // file lies in, then the host.
    CHeadlessHost m_host;
    TempFolder m_folder;
    CPlot3DDoc m_doc;
};

TEST_F(ViewerSelectionDialogsTest, SelectObjectShowsTheComponentTreeAndReturnsTreeOrder)
{
    // One scripted session of the picker. "preset" names the node focused beforehand, or is null
    // for none. "chosen" holds the names expected from GetResult, in order. "current" is compared
    // with m_pCurrentObject only when it is not null, so the multiple-selection and cancel cases
    // say nothing about that member.
    struct TCase
    {
        const char* name;
        bool multiple;
        const char* preset;
        std::function<void(quenvale::CSelectObjectDlg&)> act;
        INT_PTR result;
        std::vector<std::string> chosen;
        const char* current;
    };
    // Adds each named node to the selection without clearing the earlier ones. EnsureVisible comes
    // first because the groups start collapsed.
    const auto pick = [this](quenvale::CSelectObjectDlg& d, std::vector<const char*> names)
    {
        for (const char* name : names)
        {
            (void)d.GetTree().EnsureVisible(d.FindItem(Find(name)));
            (void)d.GetTree().SetItemSelection(d.FindItem(Find(name)), TVIS_SELECTED,
                                               TVIS_SELECTED);
        }
    };
    const TCase cases[] = {
        {"several, picked bottom up",
         true,
         nullptr,
         [&](quenvale::CSelectObjectDlg& d)
         {
             // Picked as Fan-1, Wall-1, Block-A but expected back as Wall-1, Block-A, Fan-1: the
             // result follows the tree, not the order of picking.
             pick(d, {"Fan-1", "Wall-1", "Block-A"});
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK,
         {"Wall-1", "Block-A", "Fan-1"},
         nullptr},
        {"preset focused in single mode",
         false,
         "block-b",
         [&](quenvale::CSelectObjectDlg& d)
         {
             EXPECT_EQ(d.GetTree().GetSelectedItem(), d.FindItem(Find("block-b")));
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK,
         {"block-b"},
         "block-b"},
        {"double-click takes the item",
         false,
         nullptr,
         [&](quenvale::CSelectObjectDlg& d)
         {
             (void)d.GetTree().EnsureVisible(d.FindItem(Find("Fan-1")));
             (void)d.GetTree().SelectItem(d.FindItem(Find("Fan-1")));
             // The double-click is imitated by sending the dialog the notification a tree control
             // would send. No OK click follows, so the expected IDOK can only come from the
             // dialog's handling of NM_DBLCLK.
             NMHDR header{};
             header.idFrom = quenvale::CSelectObjectDlg::kTree;
             header.code = NM_DBLCLK;
             (void)d.SendMessage(WM_NOTIFY, quenvale::CSelectObjectDlg::kTree,
                                 reinterpret_cast<LPARAM>(&header));
         },
         IDOK,
         {"Fan-1"},
         "Fan-1"},
        {"cancel",
         true,
         nullptr,
         [&](quenvale::CSelectObjectDlg& d)
         {
             // A node is selected before cancelling to show that the selection is dropped:
             // GetResult must be empty after IDCANCEL.
             pick(d, {"Fan-1"});
             CHeadlessHost::Click(d, IDCANCEL);
         },
         IDCANCEL,
         {},
         nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        quenvale::CSelectObjectDlg dialog(m_doc, nullptr, c.multiple);
        dialog.m_pCurrentObject = c.preset ? Find(c.preset) : nullptr;
        // Capturing by reference is enough here, since DoModal runs the script within the same
        // pass of the loop, while c is still alive.
        m_host.OnModal(
            [&](CDialog& d)
            {
                auto& picker = dynamic_cast<quenvale::CSelectObjectDlg&>(d);
                // The whole tree: root, two groups, five components.
                EXPECT_EQ(picker.GetTree().GetCount(), 8u);
                c.act(picker);
            });
        EXPECT_EQ(dialog.DoModal(), c.result);
        std::vector<std::string> chosen;
        for (const CObjManNode* node : dialog.GetResult())
            chosen.emplace_back(node->GetName().GetString());
        EXPECT_EQ(chosen, c.chosen);
        if (c.current)
        {
            EXPECT_EQ(dialog.m_pCurrentObject, Find(c.current));
        }
    }
}

TEST_F(ViewerSelectionDialogsTest, SelectVariablesOffersTheCataloguesParametersByGroup)
{
    CObjManGroupTable* tables = m_doc.GetTables();
    ASSERT_NE(tables, nullptr);
    // Bit n of the mask stands for group n, and a set bit means the group is shown open. All bits
    // set opens every group.
    tables->m_groupMask = 0xFFFFFFFFu;
    const CDeviceParamTable& catalogue = *m_doc.GetObjManCatalogue();
    const auto count = [](CMultiTree& tree, HTREEITEM group)
    {
        int n = 0;
        for (HTREEITEM item = tree.GetChildItem(group); item; item = tree.GetNextSiblingItem(item))
            ++n;
        return n;
    };
    // "codes" is what GetResult must hold afterwards. Every case starts from the code 7, so {7} in
    // a row means the starting list was left alone. "mask" is the table's group mask expected
    // after the dialog closes.
    struct TCase
    {
        const char* name;
        std::function<void(CSelectParamsDlg&)> act;
        INT_PTR result;
        std::vector<int> codes;
        std::uint32_t mask;
    };
    const auto select = [](CSelectParamsDlg& d, HTREEITEM item)
    { (void)d.GetTree().SetItemSelection(item, TVIS_SELECTED, TVIS_SELECTED); };
    const TCase cases[] = {
        {"parameters in tree order",
         [&](CSelectParamsDlg& d)
         {
             CMultiTree& tree = d.GetTree();
             EXPECT_EQ(tree.GetItemText(d.GetGroupItem(0)), "Common Variables");
             EXPECT_EQ(count(tree, d.GetGroupItem(0)), 7);
             // Code 60 has no parameter in the catalogue: seven of the eight are offered.
             EXPECT_EQ(count(tree, d.GetGroupItem(3)), 7);
             // The item from group 1 is selected before the one from group 0, yet the expected
             // codes are {2, 15}. Code 2 is Max Temperature, the second item of group 0, and 15 is
             // the first item of group 1, so the codes come back in tree order.
             const HTREEITEM surfaceFirst = tree.GetChildItem(d.GetGroupItem(1));
             const HTREEITEM commonSecond =
                 tree.GetNextSiblingItem(tree.GetChildItem(d.GetGroupItem(0)));
             EXPECT_EQ(tree.GetItemText(commonSecond), "Max Temperature");
             select(d, surfaceFirst);
             select(d, commonSecond);
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK,
         {2, 15},
         0xFFFFFFFFu},
        {"only groups: an empty result",
         [&](CSelectParamsDlg& d)
         {
             // A group heading counts as a selection, so OK closes the dialog, but it adds no
             // code. The starting 7 is replaced by an empty list, unlike in the next case, where
             // nothing is selected and OK is refused.
             select(d, d.GetGroupItem(4));
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK,
         {},
         0xFFFFFFFFu},
        {"nothing selected keeps the dialog open",
         [&](CSelectParamsDlg& d) { CHeadlessHost::Click(d, IDOK); },
         IDCANCEL,
         {7},
         0xFFFFFFFFu},
        {"closed groups remembered on cancel",
         [&](CSelectParamsDlg& d)
         {
             (void)CHeadlessHost::ExpandNode(d, CSelectParamsDlg::kTree, d.GetGroupItem(2), false);
             (void)CHeadlessHost::ExpandNode(d, CSelectParamsDlg::kTree, d.GetGroupItem(8), false);
             // The open and closed groups are stored even on cancel, while the codes stay {7}.
             // Closing groups 2 and 8 clears the bits 0x4 and 0x100, which turns 0xFFFFFFFF into
             // 0xFFFFFEFB.
             CHeadlessHost::Click(d, IDCANCEL);
         },
         IDCANCEL,
         {7},
         ~((1u << 2) | (1u << 8))},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The dialog writes to this mask, so it is reset for every case. Otherwise groups closed
        // in one case would start closed in the next.
        tables->m_groupMask = 0xFFFFFFFFu;
        CSelectParamsDlg dialog(nullptr, {7}, catalogue, tables);
        m_host.OnModal([&](CDialog& d) { c.act(dynamic_cast<CSelectParamsDlg&>(d)); });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.GetResult(), c.codes);
        EXPECT_EQ(tables->m_groupMask, c.mask);
    }
    // The next opening shows the closed groups closed.
    tables->m_groupMask = ~(1u << 2);
    CSelectParamsDlg dialog(nullptr, {}, catalogue, tables);
    // This script only looks at the tree and clicks nothing, so the result of DoModal is ignored.
    // Group 1 is checked as well, to show that just the group with the cleared bit is closed.
    m_host.OnModal(
        [](CDialog& d)
        {
            auto& params = dynamic_cast<CSelectParamsDlg&>(d);
            EXPECT_EQ(params.GetTree().GetItemState(params.GetGroupItem(2), TVIS_EXPANDED), 0u);
            EXPECT_NE(params.GetTree().GetItemState(params.GetGroupItem(1), TVIS_EXPANDED), 0u);
        });
    (void)dialog.DoModal();
}

TEST_F(ViewerSelectionDialogsTest, AddTableEditsTheTableOnlyOnOk)
{
    const CString wall = Find("Wall-1")->GetPath();
    const CString blockA = Find("Block-A")->GetPath();
    // The table's entry, then the package's own objects in their order (Wall-1 among them).
    std::vector<CString> packageRows{blockA};
    // Only the direct children of the root are taken, not their descendants. Block-A is skipped
    // because it is already the first row. Wall-1, which the case picks along with the root, is
    // appended below only if the loop did not already add it.
    const CObjManGroupComp* package = m_doc.GetComponentsRoot();
    for (int i = 0; i < package->GetChildCount(); ++i)
        if (package->GetChild(i)->GetPath() != blockA)
            packageRows.push_back(package->GetChild(i)->GetPath());
    if (std::find(packageRows.begin(), packageRows.end(), wall) == packageRows.end())
        packageRows.push_back(wall);
    // "paths", "codes", "groupBy" and "tableName" describe the table after the dialog has closed,
    // not the dialog's lists. A cancelled case therefore expects exactly the values the table was
    // given before.
    struct TCase
    {
        const char* name;
        std::function<void(CDialog&)> act;
        INT_PTR result;
        std::vector<CString> paths;
        std::vector<int> codes;
        int groupBy;
        const char* tableName;
    };
    const TCase cases[] = {
        {"the same component twice is listed once",
         [&](CDialog& d)
         {
             auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CAddTableDlg::kObjects));
             ASSERT_NE(list, nullptr);
             // The table already lists Block-A, so picking it again with Wall-1 must give two
             // rows, not three. The script has to be registered before the click, because the
             // click opens the nested picker.
             ChooseObjects({"Block-A", "Wall-1"});
             CHeadlessHost::Click(d, CAddTableDlg::kAddObjects);
             // The list scrolls across its widest entry, 5 pixels to spare; it is widened
             // only, never narrowed.
             {
                 // The widths are measured in ANSI_VAR_FONT, and the expected extent is the wider
                 // of the two paths plus 5. The block ends the device context's life before the
                 // script goes on.
                 CClientDC dc(list);
                 (void)dc.SelectStockObject(ANSI_VAR_FONT);
                 int widest = 0;
                 for (const CString& path : {blockA, wall})
                     widest = std::max(widest, static_cast<int>(dc.GetTextExtent(path).cx));
                 EXPECT_EQ(list->GetHorizontalExtent(), widest + 5);
             }
             // 5000 stands in for an extent wider than the texts need. Adding Wall-1 again brings
             // no new row and must not pull the extent back to the text width.
             list->SetHorizontalExtent(5000);
             ChooseObjects({"Wall-1"});
             CHeadlessHost::Click(d, CAddTableDlg::kAddObjects);
             EXPECT_EQ(list->GetHorizontalExtent(), 5000);
             CHeadlessHost::Type(d, CAddTableDlg::kName, "Mine");
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK,
         {blockA, wall},
         {2},
         CObjManTable::kByParameter,
         "Mine"},
        {"removing entries 1 and 3 of five keeps 0, 2 and 4",
         [&](CDialog& d)
         {
             // Block-A is listed already: the table's entry and four new ones.
             ChooseObjects({"Wall-1", "Block-A", "block-b", "Fan-1", "<b>&\"x\""});
             CHeadlessHost::Click(d, CAddTableDlg::kAddObjects);
             auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CAddTableDlg::kObjects));
             // The rows are Block-A, Wall-1, block-b, Fan-1 and the block with special characters.
             // Removing row 1 moves Fan-1 from row 3 to row 2, so a removal that went upwards with
             // the old indices would take out the wrong entry.
             EXPECT_EQ(list->GetCount(), 5);
             (void)list->SetSel(1);
             (void)list->SetSel(3);
             CHeadlessHost::Click(d, CAddTableDlg::kRemoveObjects);
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK,
         {blockA, Find("block-b")->GetPath(), Find("<b>&\"x\"")->GetPath()},
         {2},
         CObjManTable::kByParameter,
         "T"},
        {"variables added from the picker, an unknown code dropped",
         [&](CDialog& d)
         {
             // A script inside a script: it is registered while the table dialog is open and is
             // used by the variables picker that the next click opens.
             m_host.OnModal(
                 [](CDialog& p)
                 {
                     auto& params = dynamic_cast<CSelectParamsDlg&>(p);
                     CMultiTree& tree = params.GetTree();
                     // The first two items of group 0 are Min Temperature, code 1, and Max
                     // Temperature, code 2. The table already has 2, so that one keeps its place
                     // and 1 is added after it, giving {2, 1}. The table's code 999 has no row in
                     // the list and is gone after OK.
                     const HTREEITEM first = tree.GetChildItem(params.GetGroupItem(0));
                     (void)tree.SetItemSelection(first, TVIS_SELECTED, TVIS_SELECTED);
                     (void)tree.SetItemSelection(tree.GetNextSiblingItem(first), TVIS_SELECTED,
                                                 TVIS_SELECTED);
                     CHeadlessHost::Click(p, IDOK);
                 });
             CHeadlessHost::Click(d, CAddTableDlg::kAddVariables);
             EXPECT_EQ(Texts(d, CAddTableDlg::kVariables),
                       (std::vector<std::string>{"Max Temperature", "Min Temperature"}));
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK,
         {blockA},
         {2, 1},
         CObjManTable::kByParameter,
         "T"},
        {"the package stands for the objects it holds, never for an empty entry",
         [&](CDialog& d)
         {
             ChooseObjects({m_doc.GetComponentsRoot()->GetName().GetString(), "Wall-1"});
             CHeadlessHost::Click(d, CAddTableDlg::kAddObjects);
             for (const std::string& text : Texts(d, CAddTableDlg::kObjects))
                 EXPECT_FALSE(text.empty());
             CHeadlessHost::Click(d, IDOK);
         },
         IDOK,
         packageRows,
         {2},
         CObjManTable::kByParameter,
         "T"},
        {"cancel after adding changes nothing",
         [&](CDialog& d)
         {
             // Objects are added and all variables removed before cancelling. The table must still
             // hold {2, 999}: even the unknown code stays, because codes are dropped only when OK
             // writes the lists back.
             ChooseObjects({"Wall-1"});
             CHeadlessHost::Click(d, CAddTableDlg::kAddObjects);
             CHeadlessHost::Click(d, CAddTableDlg::kRemoveAllVariables);
             CHeadlessHost::Click(d, IDCANCEL);
         },
         IDCANCEL,
         {blockA},
         {2, 999},
         CObjManTable::kByParameter,
         "T"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new table for each case, since OK changes it. It starts with one object, one known
        // code and one unknown code, so each case also shows what happens to the unknown one.
        CObjManTable table;
        table.SetName("T");
        table.SetObjectPaths({blockA});
        table.SetParamCodes({2, 999});
        table.SetGroupBy(CObjManTable::kByParameter);
        CAddTableDlg dialog(m_doc, table);
        m_host.OnModal(
            [&](CDialog& d)
            {
                // A steady result offers no grouping.
                EXPECT_EQ(d.GetDlgItem(CAddTableDlg::kByObject)->GetStyle() & WS_VISIBLE, 0u);
                c.act(d);
            });
        EXPECT_EQ(dialog.DoModal(), c.result);
        std::vector<CString> paths;
        for (int i = 0; i < table.GetObjectPathCount(); ++i)
            paths.push_back(table.GetObjectPath(i));
        EXPECT_EQ(paths, c.paths);
        std::vector<int> codes;
        for (int i = 0; i < table.GetParamCodeCount(); ++i)
            codes.push_back(table.GetParamCode(i));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(table.GetGroupBy(), c.groupBy);
        EXPECT_EQ(table.GetName(), c.tableName);
    }
}

TEST_F(ViewerSelectionDialogsTest, TransientTablesOfferTheGrouping)
{
    // Replaces the one-step model from SetUp with one of three steps, which is what makes the
    // grouping buttons visible. The table is left as constructed, and OK must accept it that way.
    Open(3);
    CObjManTable table;
    CAddTableDlg dialog(m_doc, table);
    m_host.OnModal(
        [](CDialog& d)
        {
            EXPECT_NE(d.GetDlgItem(CAddTableDlg::kByObject)->GetStyle() & WS_VISIBLE, 0u);
            CHeadlessHost::Click(d, CAddTableDlg::kByParameter);
            CHeadlessHost::Click(d, IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(table.GetGroupBy(), CObjManTable::kByParameter);
}

TEST_F(ViewerSelectionDialogsTest, DocumentCommandsAddTablesOnlyOnOk)
{
    TReportDialogFactories factories;
    bool accept = true;
    int shown = 0;
    // Stands in for the application's table editor and returns true only when the dialog ended
    // with OK. "accept" is captured by reference, so changing it later alters the next call. Both
    // factories refer to locals of this test and must not be called after it returns.
    factories.editTable = [&](CObjManTable& table)
    {
        CAddTableDlg dialog(m_doc, table);
        m_host.OnModal([&](CDialog& d) { CHeadlessHost::Click(d, accept ? IDOK : IDCANCEL); });
        return dialog.DoModal() == IDOK;
    };
    factories.showObjectsManager = [&] { ++shown; };
    m_doc.GetReportWindowPart().SetReportDialogFactories(std::move(factories));
    CObjManGroup* tables = m_doc.GetTables();
    const int before = tables->GetChildCount();

    // A cancelled creation returns null and leaves the number of tables unchanged.
    accept = false;
    EXPECT_EQ(m_doc.GetReportWindowPart().CreateResultsTableFor(Find("Fan-1")), nullptr);
    EXPECT_EQ(tables->GetChildCount(), before);

    accept = true;
    EXPECT_TRUE(m_doc.GetReportWindowPart().RunReportCommand(kCreateResultsTableCommand, nullptr));
    ASSERT_EQ(tables->GetChildCount(), before + 1);
    CObjManTable* table = m_doc.GetReportWindowPart().CreateResultsTableFor(Find("Fan-1"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(m_doc.GetCurrentObject(), table);
    // Two tables were accepted and one was cancelled, so the objects manager was shown only for
    // the accepted ones.
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(table->GetObjectPathCount(), 1);
    EXPECT_EQ(table->GetObjectPath(0), Find("Fan-1")->GetPath());

    // Adding to an existing table keeps the component even when the dialog is cancelled.
    accept = false;
    // False reports only that the dialog was cancelled. The table had Fan-1 alone, and Wall-1 is
    // its second path despite that.
    EXPECT_FALSE(m_doc.GetReportWindowPart().EditResultsTable(*table, Find("Wall-1")));
    EXPECT_EQ(table->GetObjectPathCount(), 2);
}

TEST_F(ViewerSelectionDialogsTest, FindObjectListsWhatMatchesAndPicksTheCurrentObject)
{
    // block-b is hidden for the whole test and so must be missing from every result, even when its
    // exact name is searched for.
    ASSERT_TRUE(m_doc.SetObjectHidden(Find("block-b"), true));
    struct TCase
    {
        const char* name;
        quenvale::CFindObjectDlg::TSettings settings;
        std::vector<std::string> found;
    };
    using TSettings = quenvale::CFindObjectDlg::TSettings;
    // The modes are plain numbers. As the cases use them, name mode 0 does not filter, 1 wants the
    // exact name and 3 matches part of the path. Type mode 1 wants the type chosen in the list.
    // Power mode 2 means zero power and 3 means more than the threshold.
    const auto settings = [](int nameMode, const char* text, int caseSensitive, int typeMode,
                             int powerMode, double threshold)
    {
        TSettings s;
        s.nameMode = nameMode;
        s.text = text;
        s.caseSensitive = caseSensitive;
        s.typeMode = typeMode;
        s.powerMode = powerMode;
        s.threshold = threshold;
        return s;
    };
    const TCase cases[] = {
        {"first opening: every visible solid block",
         TSettings{},
         {"Model/Interior/Block-A", "Model/Interior/<b>&\"x\""}},
        {"exact name without case", settings(1, "BLOCK-A", 0, 0, 0, 0), {"Model/Interior/Block-A"}},
        {"exact name with case", settings(1, "BLOCK-A", 1, 0, 0, 0), {}},
        {"hidden nodes never listed", settings(1, "block-b", 1, 0, 0, 0), {}},
        {"partial name plus path finds below a group",
         settings(3, "interior/", 0, 0, 0, 0),
         {"Model/Interior/Block-A", "Model/Interior/Fan-1", "Model/Interior/<b>&\"x\""}},
        {"the type of a fan, groups never", settings(0, "", 0, 1, 0, 0), {}},
        {"power greater than 2 W",
         settings(0, "", 0, 0, 3, 2.0),
         {"Model/Enclosure/Wall-1", "Model/Interior/Block-A"}},
        {"zero power", settings(0, "", 0, 0, 2, 0), {"Model/Interior/Fan-1"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The settings are shared by all openings of the dialog, so they are replaced as a whole
        // before each one is constructed. Otherwise a case would start from the criteria of the
        // case before it.
        quenvale::CFindObjectDlg::GetSettings() = c.settings;
        quenvale::CFindObjectDlg dialog(m_doc, nullptr);
        std::vector<std::string> found;
        m_host.OnModal(
            [&](CDialog& d)
            {
                auto& find = dynamic_cast<quenvale::CFindObjectDlg&>(d);
                // The type is picked by its text once the dialog is open, because its position
                // depends on the sorted list. This case's expected result is written out after
                // DoModal, and the empty list in its table row is not used.
                if (std::string(c.name) == "the type of a fan, groups never")
                {
                    // "Fan" sorts before "Solid Block" in the list of types.
                    auto* types =
                        dynamic_cast<CComboBox*>(d.GetDlgItem(quenvale::CFindObjectDlg::kType));
                    (void)CHeadlessHost::Select(d, quenvale::CFindObjectDlg::kType,
                                                types->FindStringExact(-1, "Fan"));
                }
                CHeadlessHost::Click(d, quenvale::CFindObjectDlg::kFind);
                for (int i = 0; i < find.GetResults().GetItemCount(); ++i)
                    found.emplace_back(find.GetResults().GetItemText(i, 0).GetString());
                EXPECT_EQ(d.GetDlgItemText(quenvale::CFindObjectDlg::kCount),
                          FormatString("%d", static_cast<int>(found.size())));
                // Selecting a row must make its node the document's current object at once, while
                // the dialog is still open. With no results there is no row 0 to select, so the
                // check is skipped.
                if (!found.empty())
                {
                    (void)find.GetResults().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED,
                                                         LVIS_SELECTED | LVIS_FOCUSED);
                    EXPECT_EQ(m_doc.GetCurrentObject(), find.GetResultNode(0));
                }
            });
        (void)dialog.DoModal();
        if (std::string(c.name) == "the type of a fan, groups never")
        {
            EXPECT_EQ(found, (std::vector<std::string>{"Model/Interior/Fan-1"}));
        }
        else
        {
            EXPECT_EQ(found, c.found);
        }
    }
}

} // namespace
