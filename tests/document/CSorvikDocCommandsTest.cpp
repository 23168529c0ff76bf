// The document's command table: its ids, its counting, its routing and its update rules over
// a set of document states; the Properties command with its undoable edit; the accelerators.
#include "DocCommandTestSupport.h"

#include "document/DocCommandTable.h"

#include "model/IPropsDialogs.h"
#include "model/props/CProps_SBL.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/NodeFlags.h"

#include "platform/window/CDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace
{
const std::set<UINT> kNoCount = {32789, 32796, 32797, 32802, 32807, 32809, 32811, 32849,
                                 32878, 32885, 32900, 32924, 32926, 32927, 32928, 32929,
                                 32930, 32938, 32941, 33002, 33010, 33012, 33013, 33017,
                                 33018, 33039, 33044, 33070, 33081, 33083, 33084};

/// A solid block component with a box shape.
CCompObj* MakeBlock()
{
    auto* block = new CCompObj;
    auto* shape = new CGeom_Box;
    shape->SetSize(TPoint3D(1, 1, 1));
    block->SetGeometry(shape);
    block->SetProps(new CProps_SBL);
    return block;
}

/// Property dialogs that open a modeless dialog when asked to.
class CModelessDialogs : public IPropsDialogs
{
public:
    bool RunPropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*, int*) override
    {
        return false;
    }
    CWnd* CreatePropsDialog(CModelProps&, CCompObj*, IModelDocument*, CWnd*) override
    {
        ++opened;
        return open ? &dialog : nullptr;
    }
    bool open = true;
    int opened = 0;
    CDialog dialog;
};

class CSorvikDocCommandsTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override
    {
        block = TDocWithObjects::Add(w.doc.GetPackageRoot()->GetInterior(), MakeBlock(), "S");
    }

    CCompObj* block = nullptr;
};
} // namespace

TEST(DocCommandTableTest, HoldsTheDocumentsCommandsOnce)
{
    const auto rows = GetDocCommands();
    EXPECT_EQ(rows.size(), 169u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const auto& x, const auto& y) { return x.id < y.id; }));
    std::set<UINT> uncounted;
    for (const TDocCommand& row : rows)
    {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(FindDocCommand(row.id), &row);
        if (row.flags & kDocCmdNoCount)
            uncounted.insert(row.id);
        // A drop-down button names its menu.
        if (row.flags & kDocCmdMenuButton)
        {
            EXPECT_NE(row.menuGroup, 0);
        }
    }
    EXPECT_EQ(uncounted, kNoCount);
    EXPECT_EQ(FindDocCommand(32769), nullptr);
    EXPECT_EQ(FindDocCommand(57600), nullptr);
}

TEST(DocCommandTableTest, AcceleratorsNameCommandsOfTheTable)
{
    const auto keys = GetDocAccelerators();
    EXPECT_EQ(keys.size(), 18u);
    for (const TAccelerator& key : keys)
    {
        SCOPED_TRACE(key.command);
        EXPECT_NE(FindDocCommand(key.command), nullptr);
    }
    const auto has = [&](unsigned int modifiers, unsigned int code, UINT command)
    {
        return std::any_of(keys.begin(), keys.end(),
                           [&](const TAccelerator& k) {
                               return k.modifiers == modifiers && k.key == code &&
                                      k.command == command;
                           });
    };
    EXPECT_TRUE(has(kAccelControl, 'A', 57644));
    EXPECT_TRUE(has(kAccelControl, 'Z', 57643));
    EXPECT_TRUE(has(0, 0x71, 32855));
    EXPECT_TRUE(has(0, 0x72, 32857));
    EXPECT_TRUE(has(0, 0x73, 32856));
    EXPECT_TRUE(has(0, 0x2E, 32788));
}

namespace
{
/// A feature's command set that records what it is given.
class CRecordingCommandSet : public IDocCommandSet
{
public:
    void Execute(CSorvikDoc& doc, UINT id) override { runs.emplace_back(&doc, id); }
    std::vector<std::pair<CSorvikDoc*, UINT>> runs;
};
} // namespace

TEST(DocCommandSetTest, AFeaturesRowIsAvailableWhileItsSetIsRegistered)
{
    const TDocCommand row{32978, "Export STL", EDocRule::free,       0,
                          0,     nullptr,      EDocFeature::exchange};
    const TDocCommand awaiting{32978, "Export STL", EDocRule::free,       kDocCmdAwaiting,
                               0,     nullptr,      EDocFeature::exchange};
    ASSERT_EQ(GetDocCommandSet(EDocFeature::exchange), nullptr);
    EXPECT_FALSE(row.IsAvailable());
    CRecordingCommandSet set;
    CRecordingCommandSet other;
    {
        const CDocCommandSetScope scope(EDocFeature::exchange, set);
        EXPECT_TRUE(row.IsAvailable());
        EXPECT_FALSE(awaiting.IsAvailable());
        {
            const CDocCommandSetScope inner(EDocFeature::exchange, other);
            EXPECT_EQ(GetDocCommandSet(EDocFeature::exchange), &other);
            EXPECT_EQ(GetDocCommandSet(EDocFeature::pcb), nullptr);
        }
        EXPECT_EQ(GetDocCommandSet(EDocFeature::exchange), &set) << "the scope puts back its own";
    }
    EXPECT_EQ(GetDocCommandSet(EDocFeature::exchange), nullptr);
    EXPECT_FALSE(row.IsAvailable());
    // The document's own rows take no set: their handler decides.
    EXPECT_EQ(SetDocCommandSet(EDocFeature::document, &set), nullptr);
    EXPECT_EQ(GetDocCommandSet(EDocFeature::document), nullptr);
    const TDocCommand own{32978, "Export STL", EDocRule::free, 0, 0, nullptr};
    EXPECT_FALSE(own.IsAvailable());
}

TEST_F(CSorvikDocCommandsTest, EveryCommandRoutesToItsSlotAndCountsItsUse)
{
    // Delete and Cut are declined, so that the block stays for the next command.
    host.confirmDelete = false;
    for (const TDocCommand& row : GetDocCommands())
    {
        SCOPED_TRACE(row.id);
        // Each command in a fresh state: free, package mode, the block current. The block is
        // found again: the inserts leave undo records, and Undo rebuilds the trees.
        doc.SetObjectEditOpen(false);
        ASSERT_TRUE(doc.SetDocumentMode(0));
        CNodeObj* const current = doc.GetPackageRoot()->GetInterior()->FindChildByName("S");
        ASSERT_NE(current, nullptr);
        ASSERT_EQ(doc.SetCurrentObject(current, false, true, true), 1);
        host.counts.clear();
        AFX_CMDHANDLERINFO info;
        const BOOL has = doc.OnCmdMsg(row.id, CN_COMMAND, nullptr, &info);
        EXPECT_EQ(has != FALSE, row.IsAvailable());
        if (!row.IsAvailable())
        {
            // A command whose family is not here is neither run nor counted, and disabled.
            EXPECT_FALSE(doc.OnCmdMsg(row.id, CN_COMMAND, nullptr, nullptr));
            EXPECT_TRUE(host.counts.empty());
            EXPECT_FALSE(ProbeCommand(doc, row.id).m_enabled);
            continue;
        }
        if (row.id == 57604 || row.id == 57603)
            continue; // the file dialog; tested in the file tests
        // Undo would take the tree back to a record made by the commands above, releasing
        // the block this loop makes current; routed and counted in their own test.
        if (row.id == 57643 || row.id == 57644)
            continue;
        EXPECT_TRUE(doc.OnCmdMsg(row.id, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(host.counts[row.id], kNoCount.count(row.id) ? 0 : 1);
    }
    doc.SetObjectEditOpen(false);
}

namespace
{
/// One state of the document the rules read.
struct TState
{
    const char* name;
    std::function<void(CSorvikDocCommandsTest&, CSorvikDoc&, CCompObj*)> apply;
};

struct TRuleCase
{
    UINT id;
    /// Expected enabled state in: free with the block current, no current object, edit in
    /// progress, grid mode, library dialog open; then the check while free (-1: none).
    bool enabled[5];
    int check;
};
} // namespace

TEST_F(CSorvikDocCommandsTest, RulesEnableAndCheckByTheDocumentsState)
{
    const TState states[] = {
        {"free", [](auto&, CSorvikDoc&, CCompObj*) {}},
        {"no current object",
         [](auto&, CSorvikDoc& d, CCompObj*) { d.SetCurrentObject(nullptr, false, false, true); }},
        {"edit in progress", [](auto&, CSorvikDoc& d, CCompObj*) { d.SetObjectEditOpen(true); }},
        {"grid mode", [](auto&, CSorvikDoc& d, CCompObj*) { ASSERT_TRUE(d.SetDocumentMode(2)); }},
        {"library dialog open",
         [](auto&, CSorvikDoc& d, CCompObj*) { d.SetLibraryDialogOpen(true); }},
    };
    // Rules of commands this program has, and of the ones still waiting for their family
    // (read through EvaluateCommandRule, whose answer the routed update hides for now).
    const TRuleCase cases[] = {
        {32798, {true, false, false, true, false}, -1},   // Properties
        {32802, {true, false, true, true, true}, 0},      // select current
        {32805, {false, false, false, false, false}, -1}, // Unselect All: nothing selected
        {32855, {true, true, false, true, true}, 0},      // Components Mode
        {32857, {true, true, false, true, true}, 1},      // Package Mode (grid mode: 0)
        {32867, {true, true, false, true, true}, -1},     // Enclosure Properties
        {32897, {true, true, true, true, true}, -1},      // Reset Views
        {33072, {true, true, true, true, true}, -1},      // Open Configuration File
        {57634, {true, false, false, true, true}, -1},    // Copy
        {32788, {true, false, false, true, false}, -1},   // Delete
        {32842, {true, true, false, false, true}, -1},    // Solid Block insert
        {32941, {false, false, false, true, false}, 0},   // Show Solver Grid Cells
        {33011, {true, true, false, false, true}, 0},     // Prisms Baffle: an insert
        {32800, {true, false, false, true, true}, -1},    // Rename
        {33051, {true, false, false, true, true}, -1},    // Transform Local Triad: a box
        {33083, {true, false, true, true, true}, -1},     // Object Rotate: a solid block
        {32926, {true, false, true, true, true}, 0},      // object Wireframe
        {32927, {true, false, true, true, true}, 1},      // object Component-type color
    };
    for (std::size_t s = 0; s < std::size(states); ++s)
    {
        SCOPED_TRACE(states[s].name);
        doc.SetObjectEditOpen(false);
        doc.SetLibraryDialogOpen(false);
        ASSERT_TRUE(doc.SetDocumentMode(0));
        ASSERT_EQ(doc.SetCurrentObject(block, false, true, true), 1);
        states[s].apply(*this, doc, block);
        for (const TRuleCase& c : cases)
        {
            SCOPED_TRACE(c.id);
            bool enabled = false;
            int check = -1;
            ASSERT_TRUE(doc.EvaluateCommandRule(c.id, enabled, check));
            EXPECT_EQ(enabled, c.enabled[s]);
            // The check marks as the block, current and free, shows them.
            if (s == 0)
            {
                EXPECT_EQ(check, c.check);
            }
            // What the menus see: the rule where the command exists, disabled elsewhere.
            const TDocCommand* row = FindDocCommand(c.id);
            EXPECT_EQ(ProbeCommand(doc, c.id).m_enabled, row->IsAvailable() && c.enabled[s]);
        }
    }
    doc.SetObjectEditOpen(false);
    doc.SetLibraryDialogOpen(false);
}

TEST_F(CSorvikDocCommandsTest, SelectionRulesReadTheIdlePassFlags)
{
    bool enabled = true;
    int check = 0;
    ASSERT_TRUE(doc.EvaluateCommandRule(32805, enabled, check));
    EXPECT_FALSE(enabled);
    doc.GetSelection().ToggleNodeSelection(w.c, false);
    // Seen only after the next idle pass, as the toolbar sees it.
    ASSERT_TRUE(doc.EvaluateCommandRule(32805, enabled, check));
    EXPECT_FALSE(enabled);
    doc.OnIdle();
    EXPECT_TRUE(ProbeCommand(doc, 32805).m_enabled);
    ASSERT_TRUE(doc.EvaluateCommandRule(32785, enabled, check));
    EXPECT_TRUE(enabled);
    doc.SetObjectEditOpen(true);
    ASSERT_TRUE(doc.EvaluateCommandRule(32785, enabled, check));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(ProbeCommand(doc, 32805).m_enabled);
    doc.SetObjectEditOpen(false);
}

TEST_F(CSorvikDocCommandsTest, DropDownMembersAreCheckedByTheRememberedChoice)
{
    host.choices[3] = 32993;
    bool enabled = false;
    int check = -1;
    ASSERT_TRUE(doc.EvaluateCommandRule(32993, enabled, check));
    EXPECT_EQ(check, 1);
    ASSERT_TRUE(doc.EvaluateCommandRule(32828, enabled, check));
    EXPECT_EQ(check, 0);
    // The button itself carries no check.
    ASSERT_TRUE(doc.EvaluateCommandRule(33007, enabled, check));
    EXPECT_EQ(check, -1);
}

TEST_F(CSorvikDocCommandsTest, TheMeasureButtonRunsTheRememberedTool)
{
    // Before any tool was chosen the button does nothing; then it runs the last one chosen.
    host.posted.clear();
    ASSERT_TRUE(doc.OnCmdMsg(33043, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(host.posted.empty());
    EXPECT_TRUE(ProbeCommand(doc, 33043).m_enabled);
    for (const UINT tool : {32944u, 32794u, 32799u})
    {
        SCOPED_TRACE(tool);
        host.choices[8] = static_cast<int>(tool);
        host.posted.clear();
        ASSERT_TRUE(doc.OnCmdMsg(33043, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(host.posted, std::vector<UINT>{tool});
    }
    // In grid mode the measure tools are off, the button with them.
    ASSERT_TRUE(doc.SetDocumentMode(2));
    EXPECT_FALSE(ProbeCommand(doc, 33043).m_enabled);
    ASSERT_TRUE(doc.SetDocumentMode(0));
}

TEST_F(CSorvikDocCommandsTest, PropertiesOpensTheDialogInAnUndoableEdit)
{
    CModelessDialogs dialogs;
    const TScopedRegistration<IPropsDialogs> registered(dialogs);
    ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    ASSERT_TRUE(doc.OnCmdMsg(32798, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(doc.GetEditDialog(), &dialogs.dialog);
    EXPECT_TRUE(doc.IsObjectEditOpen());
    EXPECT_EQ(doc.GetUndo().GetDepth(), 1);
    EXPECT_EQ(host.counts[32798], 1);
    // A second Properties while the first is open does nothing; the current object stays.
    ASSERT_TRUE(doc.OnCmdMsg(32798, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(doc.SetCurrentObject(w.c, true, true, true), 0);
    EXPECT_FALSE(ProbeCommand(doc, 57634).m_enabled);
    EXPECT_FALSE(ProbeCommand(doc, 57643).m_enabled);
    EXPECT_FALSE(ProbeCommand(doc, 32857).m_enabled);

    doc.EndCurrentObjectEdit(1);
    EXPECT_EQ(doc.GetEditDialog(), nullptr);
    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);

    // No dialog (as headless): no edit stays open.
    dialogs.open = false;
    ASSERT_TRUE(doc.OnCmdMsg(32798, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    // The library's copy dialog open: Properties does nothing.
    dialogs.open = true;
    doc.SetLibraryDialogOpen(true);
    ASSERT_TRUE(doc.OnCmdMsg(32798, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(dialogs.opened, 2);
    EXPECT_FALSE(doc.IsObjectEditOpen());
    doc.SetLibraryDialogOpen(false);
}

TEST_F(CSorvikDocCommandsTest, GridModeTakesPropertiesOnlyForComponents)
{
    ASSERT_TRUE(doc.SetDocumentMode(2));
    ASSERT_EQ(doc.SetCurrentObject(doc.GetPackageRoot(), false, false, true), 1);
    bool enabled = true;
    int check = 0;
    ASSERT_TRUE(doc.EvaluateCommandRule(32798, enabled, check));
    EXPECT_FALSE(enabled);
    ASSERT_EQ(doc.SetCurrentObject(block, false, false, true), 1);
    ASSERT_TRUE(doc.EvaluateCommandRule(32798, enabled, check));
    EXPECT_TRUE(enabled);
    block->ModifyFlags(NODE_NO_PROPERTIES, 0);
    ASSERT_TRUE(doc.EvaluateCommandRule(32798, enabled, check));
    EXPECT_FALSE(enabled);
}

TEST_F(CSorvikDocCommandsTest, ResetViewsTellsTheDocumentsOwnListeners)
{
    ASSERT_TRUE(doc.OnCmdMsg(32897, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(w.recorder.Last(), 8u);
    EXPECT_EQ(host.counts[32897], 1);
}

TEST_F(CSorvikDocCommandsTest, UndoAndRedoRouteThroughTheTable)
{
    EXPECT_FALSE(ProbeCommand(doc, 57643).m_enabled);
    EXPECT_FALSE(ProbeCommand(doc, 57644).m_enabled);
    ASSERT_TRUE(doc.OnCmdMsg(57643, CN_COMMAND, nullptr, nullptr));
    ASSERT_TRUE(doc.OnCmdMsg(57644, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(host.counts[57643], 1);
    EXPECT_EQ(host.counts[57644], 1);
}
