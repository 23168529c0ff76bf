// Tests of the viewer's objects-manager tree on the headless window host over a plot file of
// the shared writer with components, sections, streamlines, probes, mark-ups and a table:
// selection both ways, ticks (a range ticks only what takes a tick), the icon's hide part,
// renaming, Delete and Clear by kind, grouping streamlines, appearance, which hints rebuild
// the tree, the context menu's items and where a chosen command runs, and the keys.
#include "viewer/views/objman/CObjectsManagerView.h"

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{
constexpr int kTreeId = 100;

class CObjectsManagerViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetCurrentStringTable("quenvale");
        // Strips of the sizes the view composes from: 4 tick states, 7 markers, 76 kinds, 4
        // active marks.
        const struct
        {
            UINT id;
            int frames;
            int width;
        } strips[] = {{quenvale::CObjectsManagerView::kStateBitmap, 4, 18},
                      {quenvale::CObjectsManagerView::kMarkerBitmap, 7, 18},
                      {quenvale::CObjectsManagerView::kKindBitmap, 76, 17},
                      {quenvale::CObjectsManagerView::kActiveBitmap, 4, 13}};
        for (const auto& s : strips)
        {
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, s.frames * s.width, 16));
            AddResourceBitmap(s.id, bitmap);
        }
    }
    void SetUp() override
    {
        m_host.Install();
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, RichModel(1), cause)) << cause;
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        // Streamlines L1, L2 and L3 in the root group.
        for (const char* name : {"L1", "L2", "L3"})
        {
            auto line = std::make_unique<CObjManStreamtrace>();
            line->SetName(name);
            m_doc.GetStreamlines()->InsertChild(std::move(line));
        }
        m_doc.AddMarkUpLabel({10, 10}, CObjManLabel::kText);
        m_doc.AddTable(std::make_unique<CObjManTable>(m_doc.GetTables()));
        m_doc.GetSectionPart().CreateProbe({0.5, 0.5, 0.5}, nullptr, false);
        // Every root group open.
        for (CObjManNode* root : Roots())
            root->ModifyFlags(CObjManNode::kCollapsed, 0);
        m_doc.SetCurrentObject(nullptr);

        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9411, "caption": "Objects", "grid": {"columns": 1}, "controls": [
                  {"id": 100, "kind": "treeview", "size": [300, 600]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        m_view = std::make_unique<quenvale::CObjectsManagerView>(m_doc);
        ASSERT_TRUE(m_view->AttachTree(m_dlg.GetDlgItem(kTreeId)->GetSafeHwnd()));
    }
    void TearDown() override
    {
        m_view.reset();
        m_dlg.DestroyWindow();
        m_host.Uninstall();
    }

    std::vector<CObjManNode*> Roots() const
    {
        return {m_doc.GetComponentsRoot(), m_doc.GetSections(), m_doc.GetStreamlines(),
                m_doc.GetProbes(),         m_doc.GetMarkUps(),  m_doc.GetTables()};
    }
    CObjManNode* Line(int i) const { return m_doc.GetStreamlines()->GetChild(i); }
    CObjManNode* Component(int i) const { return m_doc.GetComponentsRoot()->GetChild(i); }
    /// A point on the item's label, or on its icon `x` pixels from the icon's left edge.
    CPoint LabelPoint(const CObjManNode* node) const
    {
        CRect rect;
        EXPECT_TRUE(m_view->GetItemRect(m_view->FindItem(node), &rect, TRUE));
        return rect.CenterPoint();
    }
    CPoint IconPoint(const CObjManNode* node, int x) const
    {
        CRect rect;
        EXPECT_TRUE(m_view->GetItemRect(m_view->FindItem(node), &rect, TRUE));
        return {rect.left - quenvale::CObjectsManagerView::kImageSize.cx + x, rect.CenterPoint().y};
    }
    void ClickAt(CPoint point, UINT keys = 0)
    {
        CHeadlessHost::MouseDown(*m_view, point, keys);
        CHeadlessHost::MouseUp(*m_view, point, keys);
    }

    CHeadlessHost m_host;
    TempFolder m_temp{"objman-view"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CDialog m_dlg;
    std::unique_ptr<quenvale::CObjectsManagerView> m_view;
};

} // namespace

TEST_F(CObjectsManagerViewTest, TheTreeShowsTheRootsAndFollowsTheCurrentObject)
{
    std::vector<std::string> top;
    for (HTREEITEM item = m_view->GetRootItem(); item; item = m_view->GetNextSiblingItem(item))
        top.push_back(m_view->GetItemText(item).str());
    ASSERT_GE(top.size(), 6u);
    EXPECT_EQ(top[2], "Streamlines");
    EXPECT_EQ(top[5], "Tables");
    const HTREEITEM lines = m_view->FindItem(m_doc.GetStreamlines());
    int count = 0;
    for (HTREEITEM item = m_view->GetChildItem(lines); item;
         item = m_view->GetNextSiblingItem(item))
        ++count;
    EXPECT_EQ(count, 3);

    // The tree's selection makes the node current ...
    ASSERT_TRUE(m_view->SelectItem(m_view->FindItem(Component(0))));
    EXPECT_EQ(m_doc.GetCurrentObject(), Component(0));
    // ... and the document's current object selects its item.
    m_doc.SetCurrentObject(Line(1));
    EXPECT_EQ(m_view->NodeOf(m_view->GetSelectedItem()), Line(1));
    // State pictures: a streamline has a tick box (2 unticked), a component none (1).
    EXPECT_EQ(m_view->GetItemStateImage(m_view->FindItem(Line(0))), 2);
    EXPECT_EQ(m_view->GetItemStateImage(m_view->FindItem(Component(0))), 1);
}

TEST_F(CObjectsManagerViewTest, ClicksTickHideAndTickRanges)
{
    // Ctrl+click ticks; clicking the tick box again unticks.
    ClickAt(LabelPoint(Line(0)), MK_CONTROL);
    EXPECT_TRUE(Line(0)->HasFlags(CObjManNode::kChecked));
    EXPECT_EQ(m_view->GetItemStateImage(m_view->FindItem(Line(0))), 3);
    m_view->SetTargetItem(m_view->FindItem(Line(0)));
    ASSERT_TRUE(m_view->RunCommand(kTreeToggleTickCommand));
    EXPECT_FALSE(Line(0)->HasFlags(CObjManNode::kChecked));

    // The icon's left part hides and shows; its middle only selects.
    ClickAt(IconPoint(Component(0), 25));
    EXPECT_FALSE(Component(0)->HasFlags(CObjManNode::kHidden));
    ClickAt(IconPoint(Component(0), 5));
    EXPECT_TRUE(Component(0)->HasFlags(CObjManNode::kHidden));
    ClickAt(IconPoint(Component(0), 5));
    EXPECT_FALSE(Component(0)->HasFlags(CObjManNode::kHidden));

    // Shift+click from a component down to L2: only the streamlines take ticks.
    m_doc.SetCurrentObject(Component(1));
    ClickAt(LabelPoint(Line(1)), MK_SHIFT);
    EXPECT_TRUE(Line(0)->HasFlags(CObjManNode::kChecked));
    EXPECT_TRUE(Line(1)->HasFlags(CObjManNode::kChecked));
    EXPECT_FALSE(Line(2)->HasFlags(CObjManNode::kChecked));
    EXPECT_FALSE(Component(1)->HasFlags(CObjManNode::kChecked));
    EXPECT_FALSE(m_doc.GetSections()->HasFlags(CObjManNode::kChecked));
}

TEST_F(CObjectsManagerViewTest, LabelEditing)
{
    CObjManNode* label = m_doc.GetMarkUps()->GetChild(0);
    CWndPeer* peer = m_view->GetPeer();
    struct TCase
    {
        const CString* typed;
        const char* name;
    };
    const CString empty;
    const CString typed = "Note";
    // Escape keeps the name; an empty text empties it.
    const TCase cases[] = {{nullptr, "Text-1"}, {&typed, "Note"}, {&empty, ""}};
    for (const TCase& c : cases)
    {
        ASSERT_TRUE(m_view->EditLabel(m_view->FindItem(label)));
        ASSERT_TRUE(peer->EndNodeLabelEdit(c.typed));
        EXPECT_EQ(label->GetName(), c.name);
    }
    // Components cannot be renamed.
    EXPECT_FALSE(m_view->EditLabel(m_view->FindItem(Component(0))));
}

TEST_F(CObjectsManagerViewTest, DeleteAndClearByKind)
{
    struct TCase
    {
        CObjManNode* node;
        const char* text;
        bool enabled;
    };
    const TCase cases[] = {
        {m_doc.GetTables(), "Cl&ear\tDel", true},
        {m_doc.GetTables()->GetChild(0), "&Delete\tDel", true},
        {Component(0), "&Delete\tDel", false},
        {m_doc.GetComponentsRoot(), "Cl&ear\tDel", false},
    };
    for (const TCase& c : cases)
    {
        m_view->SetTargetItem(m_view->FindItem(c.node));
        const quenvale::CObjectsManagerView::TCommandState state =
            m_view->GetCommandState(kTreeDeleteCommand);
        EXPECT_EQ(state.text, c.text) << c.node->GetName().str();
        EXPECT_EQ(state.enabled, c.enabled) << c.node->GetName().str();
    }
    // The Delete key asks first: on the "Tables" root whether to clear it.
    m_doc.SetCurrentObject(m_doc.GetTables());
    m_host.AnswerMessageBox(IDYES);
    EXPECT_TRUE(m_view->OnKey(VK_DELETE));
    ASSERT_FALSE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(m_host.GetMessageBoxes().back().text, "Do you really want to clear this group item?");
    EXPECT_EQ(m_doc.GetTables()->GetChildCount(), 0);
    EXPECT_EQ(m_view->GetChildItem(m_view->FindItem(m_doc.GetTables())), nullptr);
    // On a component nothing is asked.
    const std::size_t asked = m_host.GetMessageBoxes().size();
    m_doc.SetCurrentObject(Component(0));
    m_view->OnKey(VK_DELETE);
    EXPECT_EQ(m_host.GetMessageBoxes().size(), asked);
    // The probe goes with its item, and a target on it is forgotten.
    CObjManNode* probe = m_doc.GetProbes()->GetChild(0);
    m_view->SetTargetItem(m_view->FindItem(probe));
    ASSERT_TRUE(m_view->RunCommand(kTreeDeleteCommand));
    EXPECT_EQ(m_doc.GetProbes()->GetChildCount(), 0);
    EXPECT_EQ(m_view->GetTargetItem(), nullptr);
    // A streamline goes alone, undoably; on the Streamlines root every streamline goes.
    m_view->SetTargetItem(m_view->FindItem(m_doc.GetStreamlines()->GetChild(1)));
    ASSERT_TRUE(m_view->RunCommand(kTreeDeleteCommand));
    ASSERT_EQ(m_doc.GetStreamlines()->GetChildCount(), 2);
    EXPECT_EQ(m_doc.GetStreamlines()->GetChild(1)->GetName(), "L3");
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(m_doc.GetStreamlines()->GetChildCount(), 3);
    m_view->SetTargetItem(m_view->FindItem(m_doc.GetStreamlines()));
    ASSERT_TRUE(m_view->RunCommand(kTreeDeleteCommand));
    EXPECT_EQ(m_doc.GetStreamlines()->GetChildCount(), 0);
}

TEST_F(CObjectsManagerViewTest, AssembleAndDisassembleStreamlines)
{
    CObjManGroup* root = m_doc.GetStreamlines();
    auto group1 = std::make_unique<CObjManGroupStreamtrace>();
    group1->SetName("Group1");
    auto line4 = std::make_unique<CObjManStreamtrace>();
    line4->SetName("L4");
    group1->InsertChild(std::move(line4));
    auto* g1 = static_cast<CObjManGroup*>(root->InsertChild(std::move(group1)));
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);

    // Ticks in two groups: refused with the message.
    Line(0)->ModifyFlags(0, CObjManNode::kChecked);
    g1->GetChild(0)->ModifyFlags(0, CObjManNode::kChecked);
    m_view->SetTargetItem(m_view->FindItem(Line(0)));
    EXPECT_FALSE(m_view->RunCommand(kTreeAssembleCommand));
    ASSERT_FALSE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(m_host.GetMessageBoxes().back().text.Left(38),
              "Unable to create a complex object.\nAll");
    EXPECT_EQ(root->GetChildCount(), 4);

    // L1 and L2 ticked in the root beside Group1: they go into Group2, unticked.
    g1->GetChild(0)->ModifyFlags(CObjManNode::kChecked, 0);
    Line(1)->ModifyFlags(0, CObjManNode::kChecked);
    CObjManNode* l1 = Line(0);
    ASSERT_TRUE(m_view->RunCommand(kTreeAssembleCommand));
    auto* made = dynamic_cast<CObjManGroupStreamtrace*>(m_doc.GetCurrentObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Group2");
    ASSERT_EQ(made->GetChildCount(), 2);
    EXPECT_EQ(made->GetChild(0), l1);
    EXPECT_FALSE(l1->HasFlags(CObjManNode::kChecked));
    EXPECT_NE(m_view->FindItem(l1), nullptr);
    EXPECT_EQ(m_view->GetParentItem(m_view->FindItem(l1)), m_view->FindItem(made));

    // Disassemble: the lines back to the end of the root, the group gone, the root current.
    m_view->SetTargetItem(m_view->FindItem(made));
    ASSERT_TRUE(m_view->GetCommandState(kTreeDisassembleCommand).enabled);
    ASSERT_TRUE(m_view->RunCommand(kTreeDisassembleCommand));
    EXPECT_EQ(m_doc.GetCurrentObject(), root);
    std::vector<std::string> names;
    for (int i = 0; i < root->GetChildCount(); ++i)
        names.push_back(root->GetChild(i)->GetName().str());
    EXPECT_EQ(names, (std::vector<std::string>{"L3", "Group1", "L1", "L2"}));
    EXPECT_EQ(m_view->GetTargetItem(), nullptr);
    // The root itself is not disassembled.
    m_view->SetTargetItem(m_view->FindItem(root));
    EXPECT_FALSE(m_view->GetCommandState(kTreeDisassembleCommand).enabled);
}

TEST_F(CObjectsManagerViewTest, AppearanceOfTheRootAndTheHintsThatRebuild)
{
    CObjManNode* components = m_doc.GetComponentsRoot();
    m_view->SetTargetItem(m_view->FindItem(components));
    const UINT variable = kTreeAppearanceFirstCommand + CObjManNode::kVariableColour;
    ASSERT_TRUE(m_view->RunCommand(kTreeAppearanceFirstCommand));
    ASSERT_TRUE(m_view->RunCommand(variable));
    EXPECT_TRUE(m_view->GetCommandState(variable).checked);
    for (int i = 0; i < m_doc.GetComponentsRoot()->GetChildCount(); ++i)
        EXPECT_EQ(Component(i)->GetAppearance(), CObjManNode::kVariableColour);

    struct TCase
    {
        std::uint32_t hint;
        int refills;
    };
    // Only the document and look hints rebuild everything; the others refresh one group.
    const TCase cases[] = {{CPlot3DDoc::hintDocument, 1}, {CPlot3DDoc::hintObjectLook, 1},
                           {CPlot3DDoc::hintTables, 0},   {CPlot3DDoc::hintLabels, 0},
                           {CPlot3DDoc::hintProbes, 0},   {CPlot3DDoc::hintCurrentObject, 0}};
    for (const TCase& c : cases)
    {
        const int before = m_view->GetRefillCount();
        m_view->OnUpdate(nullptr, c.hint);
        EXPECT_EQ(m_view->GetRefillCount() - before, c.refills) << std::hex << c.hint;
    }
    // A new mark-up appears through its hint.
    CObjManLabel* added = m_doc.AddMarkUpLabel({0, 0}, CObjManLabel::kLine);
    EXPECT_NE(m_view->FindItem(added), nullptr);
}

TEST_F(CObjectsManagerViewTest, PropertiesOfAMarkUpOpenItsDialog)
{
    CObjManNode* label = m_doc.GetMarkUps()->GetChild(0);
    m_view->SetTargetItem(m_view->FindItem(label));
    ASSERT_TRUE(m_view->GetCommandState(kTreePropertiesCommand).enabled);
    UINT opened = 0;
    m_host.OnModal([&](CDialog& d) { opened = d.GetTemplateId(); });
    ASSERT_TRUE(m_view->RunCommand(kTreePropertiesCommand));
    EXPECT_EQ(opened, 475u);
    // Components have none.
    m_view->SetTargetItem(m_view->FindItem(Component(0)));
    EXPECT_FALSE(m_view->GetCommandState(kTreePropertiesCommand).enabled);
    // A section's properties are the main window's section bar.
    std::vector<UINT> posted;
    m_view->SetMainCommandPoster([&](UINT command) { posted.push_back(command); });
    ASSERT_GT(m_doc.GetSections()->GetChildCount(), 0);
    m_view->SetTargetItem(m_view->FindItem(m_doc.GetSections()->GetChild(0)));
    ASSERT_TRUE(m_view->RunCommand(kTreePropertiesCommand));
    EXPECT_EQ(posted, std::vector<UINT>{kSectionBarCommand});
}

TEST_F(CObjectsManagerViewTest, StreamlinePatternOpensItsDialogWhileStreamlinesCanBeTraced)
{
    // The file has a velocity: streamlines can be traced, whatever node is targeted.
    ASSERT_NE(m_doc.GetTracingContext(), nullptr);
    m_view->SetTargetItem(nullptr);
    ASSERT_TRUE(m_view->GetCommandState(kTreeStreamlinePatternCommand).enabled);
    UINT opened = 0;
    m_host.OnModal([&](CDialog& d) { opened = d.GetTemplateId(); });
    ASSERT_TRUE(m_view->RunCommand(kTreeStreamlinePatternCommand));
    EXPECT_EQ(opened, 161u);

    // A document without a result has no tracing context: the command is offered greyed.
    CPlot3DDoc empty;
    quenvale::CObjectsManagerView other(empty);
    EXPECT_FALSE(other.GetCommandState(kTreeStreamlinePatternCommand).enabled);
    EXPECT_FALSE(other.RunCommand(kTreeStreamlinePatternCommand));
}

namespace
{
/// A menu item found by its command, at any depth; null when none.
const CMenuItemInfo* FindMenuItem(const std::vector<CMenuItemInfo>& items, UINT id)
{
    for (const CMenuItemInfo& item : items)
    {
        if (!item.popup && !item.separator && item.id == id)
            return &item;
        if (const CMenuItemInfo* found = FindMenuItem(item.subItems, id))
            return found;
    }
    return nullptr;
}
} // namespace

TEST_F(CObjectsManagerViewTest, TheContextMenuOffersWhatTheTargetTakes)
{
    CObjManTable* table = dynamic_cast<CObjManTable*>(m_doc.GetTables()->GetChild(0));
    ASSERT_NE(table, nullptr);
    table->SetName("Temperatures");
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintTables);
    struct TCase
    {
        CObjManNode* node;
        UINT id;
        bool enabled;
        const char* text;
    };
    const TCase cases[] = {
        // A component: no delete; appearance, a new table and the existing one; no 3-D view
        // to fit.
        {Component(0), kTreeDeleteCommand, false, "&Delete\tDel"},
        {Component(0), kTreeHideCommand, true, "&Hide"},
        {Component(0), kTreeAppearanceFirstCommand, true, "Wireframe"},
        {Component(0), kTreeAppearanceLastCommand, true, "Variable Max color"},
        {Component(0), kTreeNewTableCommand, true, "&New Table..."},
        {Component(0), kTreeAddToTableFirstCommand, true, "Temperatures"},
        {Component(0), kTreeFitObjectCommand, false, "Fi&t Object in Window"},
        {Component(0), kFindObjectCommand, true, "&Find Object...\tCtrl-F"},
        // A root group of results clears; it takes no table.
        {m_doc.GetTables(), kTreeDeleteCommand, true, "Cl&ear\tDel"},
        {m_doc.GetTables(), kTreeAddToTableFirstCommand, false, "Temperatures"},
        {m_doc.GetTables(), kTreeAppearanceFirstCommand, false, "Wireframe"},
        // A streamline: renamed, its properties, a new one beside it.
        {Line(0), kTreeRenameCommand, true, "&Rename\tF2"},
        {Line(0), kTreePropertiesCommand, true, "&Properties"},
        {Line(0), kTreeCreateStreamlineCommand, true, "Create Stream&line"},
        {Line(0), kTreeDisassembleCommand, false, "D&isassemble"},
    };
    std::vector<UINT> chosen;
    for (const TCase& c : cases)
    {
        m_host.ClearPopupMenus();
        m_host.OnPopupMenu([](const std::vector<CMenuItemInfo>&) { return 0u; });
        const CPoint at = LabelPoint(c.node);
        ASSERT_TRUE(CHeadlessHost::RightDown(*m_view, at));
        ASSERT_TRUE(CHeadlessHost::RightUp(*m_view, at));
        ASSERT_EQ(m_host.GetPopupMenus().size(), 1u) << c.node->GetName().str();
        EXPECT_EQ(m_view->NodeOf(m_view->GetTargetItem()), c.node);
        const CMenuItemInfo* item = FindMenuItem(m_host.GetPopupMenus().back().items, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->grayed, !c.enabled) << c.node->GetName().str() << " " << c.id;
        EXPECT_EQ(item->text, c.text) << c.node->GetName().str() << " " << c.id;
    }
    // The component's appearance carries the check mark.
    m_view->SetTargetItem(m_view->FindItem(Component(0)));
    const std::vector<CMenuItemInfo> menu = m_view->BuildContextMenu();
    const UINT mode =
        kTreeAppearanceFirstCommand + static_cast<UINT>(Component(0)->GetAppearance());
    ASSERT_NE(FindMenuItem(menu, mode), nullptr);
    EXPECT_TRUE(FindMenuItem(menu, mode)->checked);

    // Within each level of the menu the access keys differ (a key two items share only
    // moves between them).
    const std::function<void(const std::vector<CMenuItemInfo>&)> expectDistinctKeys =
        [&](const std::vector<CMenuItemInfo>& items)
    {
        std::string keys;
        for (const CMenuItemInfo& item : items)
        {
            const std::string text = item.text.str();
            const std::size_t amp = text.find('&');
            if (amp != std::string::npos && amp + 1 < text.size())
            {
                const char key = static_cast<char>(std::tolower(text[amp + 1]));
                EXPECT_EQ(keys.find(key), std::string::npos) << text;
                keys += key;
            }
            expectDistinctKeys(item.subItems);
        }
    };
    expectDistinctKeys(menu);

    // Below every item nothing is offered.
    m_host.ClearPopupMenus();
    CRect client;
    m_view->GetClientRect(&client);
    ASSERT_TRUE(CHeadlessHost::RightUp(*m_view, CPoint(5, client.bottom - 2)));
    EXPECT_TRUE(m_host.GetPopupMenus().empty());
}

TEST_F(CObjectsManagerViewTest, AChosenCommandRunsInTheViewOrInTheMainWindow)
{
    std::vector<UINT> posted;
    m_view->SetMainCommandPoster([&](UINT command) { posted.push_back(command); });
    const CPoint at = LabelPoint(Component(0));
    // Hide runs in the view: the component hides.
    m_host.OnPopupMenu([](const std::vector<CMenuItemInfo>&) { return kTreeHideCommand; });
    ASSERT_TRUE(CHeadlessHost::RightUp(*m_view, at));
    EXPECT_TRUE(Component(0)->HasFlags(CObjManNode::kHidden));
    EXPECT_TRUE(posted.empty());
    // Find Object and Create Section are the main window's.
    for (const UINT id : {kFindObjectCommand, kCreateSectionCommand})
    {
        m_host.OnPopupMenu([id](const std::vector<CMenuItemInfo>&) { return id; });
        ASSERT_TRUE(CHeadlessHost::RightUp(*m_view, at));
    }
    EXPECT_EQ(posted, (std::vector<UINT>{kFindObjectCommand, kCreateSectionCommand}));
    // A streamline's properties are the main window's streamline options; a section's its
    // section bar.
    posted.clear();
    for (CObjManNode* node : {Line(1), m_doc.GetSections()->GetChild(0)})
    {
        m_view->SetTargetItem(m_view->FindItem(node));
        ASSERT_TRUE(m_view->RunCommand(kTreePropertiesCommand));
    }
    EXPECT_EQ(posted, (std::vector<UINT>{kStreamlineOptionsCommand, kSectionBarCommand}));

    // From the keyboard (Shift+F10) the menu is about the selected item, at its label.
    m_doc.SetCurrentObject(Line(2));
    m_host.ClearPopupMenus();
    m_view->SetFocus();
    m_host.SetMouseKeyFlags(MK_SHIFT);
    ASSERT_TRUE(m_host.KeyDown(VK_F10));
    m_host.SetMouseKeyFlags(0);
    ASSERT_EQ(m_host.GetPopupMenus().size(), 1u);
    EXPECT_EQ(m_view->NodeOf(m_view->GetTargetItem()), Line(2));
    CPoint label = LabelPoint(Line(2));
    m_view->ClientToScreen(&label);
    EXPECT_EQ(m_host.GetPopupMenus().back().screen, label);
}

TEST_F(CObjectsManagerViewTest, CreateStreamlineGoesBesideTheTargetOrIntoItsGroup)
{
    CObjManGroup* root = m_doc.GetStreamlines();
    auto group = std::make_unique<CObjManGroupStreamtrace>();
    group->SetName("Group1");
    auto* g1 = static_cast<CObjManGroup*>(root->InsertChild(std::move(group)));
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);
    struct TCase
    {
        CObjManNode* target;
        CObjManGroup* into;
    };
    const TCase cases[] = {{Line(0), root}, {g1, g1}, {Component(0), root}, {nullptr, root}};
    for (const TCase& c : cases)
    {
        const int before = c.into->GetChildCount();
        m_view->SetTargetItem(c.target ? m_view->FindItem(c.target) : nullptr);
        ASSERT_TRUE(m_view->RunCommand(kTreeCreateStreamlineCommand));
        EXPECT_EQ(c.into->GetChildCount(), before + 1)
            << (c.target ? c.target->GetName().str() : "none");
        EXPECT_EQ(m_doc.GetCurrentObject(), c.into->GetChild(c.into->GetChildCount() - 1));
    }
}

TEST_F(CObjectsManagerViewTest, KeysFindAndCloseAndALabelEditSetsTheProgramsKeysAside)
{
    std::vector<UINT> posted;
    int closed = 0;
    int focused = 0;
    std::vector<bool> editing;
    m_view->SetMainCommandPoster([&](UINT command) { posted.push_back(command); });
    m_view->SetFrameCloser([&] { ++closed; });
    m_view->SetFocusListener([&] { ++focused; });
    m_view->SetLabelEditListener([&](bool on) { editing.push_back(on); });
    m_doc.SetCurrentObject(Line(2));
    // The keyboard comes to the view from elsewhere.
    m_dlg.SetFocus();
    m_view->SetFocus();
    EXPECT_EQ(focused, 1);

    // F alone is the tree's (a jump by letter); Ctrl+F finds objects.
    ASSERT_TRUE(m_host.KeyDown('F'));
    EXPECT_TRUE(posted.empty());
    m_host.SetMouseKeyFlags(MK_CONTROL);
    ASSERT_TRUE(m_host.KeyDown('F'));
    m_host.SetMouseKeyFlags(0);
    EXPECT_EQ(posted, std::vector<UINT>{kFindObjectCommand});

    // A label edit, ended with a text or with Escape, sets the keys aside and gives them back;
    // a refused one (a component) never takes them.
    CWndPeer* peer = m_view->GetPeer();
    const CString typed = "Mine";
    for (const CString* text : {&typed, static_cast<const CString*>(nullptr)})
    {
        ASSERT_TRUE(m_view->EditLabel(m_view->FindItem(Line(2))));
        EXPECT_TRUE(m_view->IsEditingLabel());
        ASSERT_TRUE(peer->EndNodeLabelEdit(text));
        EXPECT_FALSE(m_view->IsEditingLabel());
    }
    EXPECT_FALSE(m_view->EditLabel(m_view->FindItem(Component(0))));
    EXPECT_EQ(editing, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(Line(2)->GetName(), "Mine");

    // Escape closes the frame.
    ASSERT_TRUE(m_host.KeyDown(VK_ESCAPE));
    EXPECT_EQ(closed, 1);
}
