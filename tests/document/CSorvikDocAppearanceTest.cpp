// The document's state and appearance commands: the selection they gather, Selected Delete and
// Disable with their messages and questions, the undoable state commands, Reset Origin,
// painting with its refusal, and the edit group of a multi-object property dialog.
#include "DocCommandTestSupport.h"

#include "dialogs/properties/CAppearanceCommands.h"

#include "model/looks/CVisualProps.h"
#include "model/parametric/CParametricObj.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
/// A component whose selected-edit settings are its label.
class CLabelledComp : public CCompObj
{
public:
    // Copies the label and nothing else, so a changed label shows that the settings of another
    // object in the edit group were applied.
    void ApplyFrom(CNodeObj* node) override { SetLabel(node->GetLabel()); }
    CNodeObj* Clone() const override
    {
        // The copy carries only the label, which is the one setting the edit group test compares.
        auto* copy = new CLabelledComp;
        copy->SetLabel(GetLabel());
        return copy;
    }
};

/// A look whose dialog paints the run through the document and answers as told.
class CScriptedLook : public CVisualProps
{
public:
    bool EditDialog(IModelDocument*, CWnd*, CNodeObj* node) override
    {
        // The list exists only while a painting command runs, so a null pointer is recorded as 0
        // objects.
        const std::vector<CNodeObj*>* const list = CAppearanceCommands::GetPaintingList();
        seenList = list ? list->size() : 0;
        // The colour has to be on this look before the call below, which spreads the look of the
        // edited node over the other objects in the run.
        SetColor(0x123456);
        CAppearanceCommands::ApplyVisualPropsToSelection(*document, node);
        // By now the whole run is painted, so answering false obliges the calling command to take
        // back changes that are already in the objects.
        return accept;
    }
    // Static, so a test can set the answer without keeping the look itself. EditDialog
    // dereferences this pointer unchecked, so it must be set before the painting command runs.
    static inline CSorvikDoc* document = nullptr;
    static inline bool accept = false;
    static inline std::size_t seenList = 0;
};

// Gives each component a look of its own, so a colour set on one does not show up in another.
template <class T = CCompObj> T* AddComp(CGroupObj* parent, const char* name)
{
    auto* node = new T;
    node->SetName(name);
    node->SetVisualProps(new CVisualProps);
    parent->AddChild(node);
    return node;
}

template <class T = CGroupObj> T* AddGroup(CGroupObj* parent, const char* name)
{
    auto* group = new T;
    group->SetName(name);
    parent->AddChild(group);
    return group;
}

// Members are built in the order declared and destroyed in reverse. The scope takes a reference to
// appearanceCommands and so must follow it, and doc comes last so that it goes away while the
// command set is still in place.
class CSorvikDocAppearanceTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        doc.InitNewDocument();
        interior = doc.GetPackageRoot()->GetInterior();
        // Each test starts with the interior as the current object; ASSERT stops the test body
        // from running when that fails.
        ASSERT_EQ(doc.SetCurrentObject(interior, false, true, true), 1);
    }

    // True means that the command was handled, not that anything changed: a refused question or a
    // run with nothing to act on also gives true.
    bool Run(UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }

    CAppearanceCommands appearanceCommands;
    CDocCommandSetScope appearanceScope{EDocFeature::appearance, appearanceCommands};
    CQuietDoc doc;
    CGroupObj* interior = nullptr;
};
} // namespace

TEST_F(CSorvikDocAppearanceTest, SelectionGathersLeavesThenSelectedParametricObjects)
{
    CGroupObj* g = AddGroup(interior, "G");
    CCompObj* a = AddComp(g, "A");
    CCompObj* b = AddComp(g, "B");
    CGroupObj* empty = AddGroup(interior, "Empty");
    auto* fan = AddGroup<CTestParametric>(interior, "Fan");
    CCompObj* part = AddComp(fan, "Part");
    CCompObj* alone = AddComp(interior, "Alone");
    AddComp(interior, "Unselected");
    // The casts give the braced list one element type, which it needs because the pointers have
    // different classes.
    for (CNodeObj* node : {static_cast<CNodeObj*>(g), static_cast<CNodeObj*>(empty),
                           static_cast<CNodeObj*>(fan), static_cast<CNodeObj*>(alone)})
        node->ModifyFlags(NODE_SELECTED, 0);
    // A selected group stands for its contents: G yields A and B, and Fan yields Part, though none
    // of these is flagged. A group without children is listed itself. The order is that of the
    // tree.
    EXPECT_EQ(doc.GetSelection().GatherSelection(false),
              (std::vector<CNodeObj*>{a, b, empty, part, alone}));
    // With true, the selected parametric object is listed too, after all the leaves, so a caller
    // walking the list reaches Part before Fan.
    EXPECT_EQ(doc.GetSelection().GatherSelection(true),
              (std::vector<CNodeObj*>{a, b, empty, part, alone, fan}));
}

TEST_F(CSorvikDocAppearanceTest, SelectedDeleteRemovesPartsBeforeTheirObjectAndKeepsProtected)
{
    auto* outer = AddGroup<CTestParametric>(interior, "Outer");
    auto* inner = AddGroup<CTestParametric>(outer, "Inner");
    AddComp(inner, "Part");
    CCompObj* kept = AddComp(interior, "Kept");
    // The first argument of ModifyFlags holds the bits to set, the second the bits to clear.
    kept->ModifyFlags(NODE_SELECTED | NODE_NO_DELETE, 0);
    // Outer and Inner are both flagged although one contains the other, so the command has to cope
    // with selected objects that disappear along with a selected parent.
    outer->ModifyFlags(NODE_SELECTED, 0);
    inner->ModifyFlags(NODE_SELECTED, 0);
    ASSERT_TRUE(Run(33017));
    EXPECT_EQ(host.asked, std::vector<EDocConfirm>{EDocConfirm::deleteSelected});
    ASSERT_EQ(interior->GetChildCount(), 1);
    EXPECT_EQ(interior->GetChild(0), kept);
    // Kept was selected and passed over without a message. The message is for the case where
    // nothing in the selection can be deleted, as in the next run.
    EXPECT_TRUE(doc.messages.empty());
    EXPECT_TRUE(doc.IsModified());
    // The host's counter for this command stays at 0, unlike the one for Reset Origin, which goes
    // to 1.
    EXPECT_EQ(host.counts[33017], 0);

    // Only protected objects, then nothing selected, then the question refused.
    ASSERT_TRUE(Run(33017));
    ASSERT_EQ(doc.messages.size(), 1u);
    EXPECT_NE(doc.messages[0].find("can be deleted"), std::string::npos);
    kept->ModifyFlags(0, NODE_SELECTED);
    ASSERT_TRUE(Run(33017));
    ASSERT_EQ(doc.messages.size(), 2u);
    EXPECT_EQ(doc.messages[1], "Please select at least one component.");
    host.confirm = false;
    // Selects Kept and lifts its protection in one call, so the refused question is the only thing
    // left that can save it.
    kept->ModifyFlags(NODE_SELECTED, NODE_NO_DELETE);
    ASSERT_TRUE(Run(33017));
    EXPECT_EQ(interior->GetChildCount(), 1);
    EXPECT_EQ(doc.messages.size(), 2u);
}

TEST_F(CSorvikDocAppearanceTest, SelectedDisableSkipsProtectedAndDisabledObjects)
{
    CCompObj* a = AddComp(interior, "A");
    CCompObj* fixed = AddComp(interior, "Fixed");
    a->ModifyFlags(NODE_SELECTED, 0);
    fixed->ModifyFlags(NODE_SELECTED | NODE_NO_DISABLE, 0);
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(Run(33018));
    EXPECT_TRUE(a->HasFlags(NODE_DISABLED));
    EXPECT_FALSE(fixed->HasFlags(NODE_DISABLED));
    // Selected Disable adds no undo record, whereas command 32789, which disables the current
    // object, adds one.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    // The same selection again: A is already disabled and Fixed is protected, so nothing is left
    // to disable and the message appears.
    ASSERT_TRUE(Run(33018));
    ASSERT_EQ(doc.messages.size(), 1u);
    EXPECT_NE(doc.messages[0].find("can be disabled"), std::string::npos);
}

TEST_F(CSorvikDocAppearanceTest, StateCommandsAreOneUndoableEditEach)
{
    CGroupObj* g = AddGroup(interior, "G");
    CCompObj* a = AddComp(g, "A");
    // Which object is current: none, the group or its component.
    enum ECurrent
    {
        none,
        group,
        component
    };
    struct TCase
    {
        UINT id;
        ECurrent current;
        std::function<bool()> changed;
    };
    // The lambdas capture g and a by reference, so they see the pointers that the loop reassigns
    // for each case. Wireframe and custom look share the field 0x60000, so the whole field is
    // compared; testing one bit would miss a leftover of the other.
    const TCase cases[] = {
        {32789, component, [&] { return a->HasFlags(NODE_DISABLED); }},
        {33070, component, [&] { return a->HasFlags(NODE_POS_LOCKED); }},
        {32900, group, [&] { return a->HasFlags(NODE_HIDDEN) && g->HasFlags(NODE_HIDDEN); }},
        {32926, group, [&] { return (a->GetFlags() & 0x60000) == NODE_WIREFRAME; }},
        {32928, group, [&] { return (a->GetFlags() & 0x60000) == NODE_CUSTOM_LOOK; }},
        {32908, none, [&] { return (a->GetFlags() & 0x60000) == NODE_WIREFRAME; }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Each case starts from the tree Undo restored.
        CGroupObj* now = doc.GetPackageRoot()->GetInterior();
        g = now->GetChild(0)->AsGroupObj();
        a = static_cast<CCompObj*>(g->GetChild(0));
        CNodeObj* const current = c.current == group       ? static_cast<CNodeObj*>(g)
                                  : c.current == component ? a
                                                           : nullptr;
        // The interior is looked up afresh and set before the object of the case. In the last case
        // the current object is then null, and the command must still reach A through the shown
        // model.
        ASSERT_EQ(doc.SetCurrentObject(now, false, true, true), 1);
        ASSERT_EQ(doc.SetCurrentObject(current, false, true, true), 1);
        // Cleared here so that the check after the command proves that this very case marked the
        // document as modified.
        doc.SetModifiedFlag(FALSE);
        // The index is the position in the undo list; each case moves it one forward, and the undo
        // at the end of the case takes that step back.
        const int records = doc.GetUndo().GetIndex();
        ASSERT_TRUE(Run(c.id));
        EXPECT_TRUE(c.changed());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetUndo().GetIndex(), records + 1);
        doc.GetUndo().OnEditUndo();
        CGroupObj* restored = doc.GetPackageRoot()->GetInterior()->GetChild(0)->AsGroupObj();
        // The mask covers the look field 0x60000 and the lower state bits that the cases set. A
        // must be read from the restored tree, as the old pointer may no longer belong to it.
        EXPECT_EQ(restored->GetChild(0)->GetFlags() & 0x60043u, 0u);
    }
}

TEST_F(CSorvikDocAppearanceTest, DisableRefusedByTheQuestionLeavesNoRecord)
{
    CCompObj* a = AddComp(interior, "A");
    ASSERT_EQ(doc.SetCurrentObject(a, false, true, true), 1);
    host.confirm = false;
    const int records = doc.GetUndo().GetRecordCount();
    ASSERT_TRUE(Run(32789));
    EXPECT_FALSE(a->HasFlags(NODE_DISABLED));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    // A refusal must also leave no edit open, or later changes would be nested inside it.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    // Enabling asks nothing.
    a->ModifyFlags(NODE_DISABLED, 0);
    // The same command switches both ways. The question is still set to be refused, so A becoming
    // enabled, with the count of questions staying at 1, shows that none was asked.
    ASSERT_TRUE(Run(32789));
    EXPECT_FALSE(a->HasFlags(NODE_DISABLED));
    EXPECT_EQ(host.asked.size(), 1u);
}

TEST_F(CSorvikDocAppearanceTest, EnableAllAndUnhideAllClearTheShownModel)
{
    CGroupObj* g = AddGroup(interior, "G");
    CCompObj* a = AddComp(g, "A");
    ModifyFlagsTree(g, NODE_DISABLED | NODE_HIDDEN, 0);
    ASSERT_TRUE(Run(32791));
    EXPECT_FALSE(a->HasFlags(NODE_DISABLED));
    // The two commands are independent: enabling everything leaves the hidden bit alone until the
    // second command clears it.
    EXPECT_TRUE(a->HasFlags(NODE_HIDDEN));
    g = doc.GetPackageRoot()->GetInterior()->GetChild(0)->AsGroupObj();
    ASSERT_TRUE(Run(32919));
    EXPECT_FALSE(g->GetChild(0)->HasFlags(NODE_HIDDEN));
}

TEST_F(CSorvikDocAppearanceTest, ResetOriginLeavesEveryChildWhereItWas)
{
    CGroupObj* g = AddGroup(interior, "G");
    g->SetTransform(CTransform(TPoint3D(1, 1, 1), TAxesOrientation()));
    CCompObj* a = AddComp(g, "A");
    a->SetTransform(CTransform(TPoint3D(2, 3, 4), TAxesOrientation()));
    auto* shape = new CGeom_Box;
    shape->SetSize(TPoint3D(1, 1, 1));
    a->SetGeometry(shape);
    ASSERT_EQ(doc.SetCurrentObject(g, false, true, true), 1);
    ASSERT_TRUE(Run(32801));
    // The group moves to where A stood in its parent's space: 1+2, 1+3 and 1+4 give (3, 4, 5). A
    // drops to zero within the group, so the sum, and with it A's place in the model, is
    // unchanged.
    EXPECT_EQ(g->GetTransform().GetTranslation(), TPoint3D(3, 4, 5));
    EXPECT_EQ(a->GetTransform().GetTranslation(), TPoint3D(0, 0, 0));
    EXPECT_EQ(host.counts[32801], 1);
}

TEST_F(CSorvikDocAppearanceTest, RefusedPaintingGivesEveryObjectItsLookBack)
{
    CScriptedLook::document = &doc;
    CGroupObj* g = AddGroup(interior, "G");
    auto* edited = new CCompObj;
    edited->SetName("E");
    // Built by hand because AddComp would give it a plain look, and the scripted dialog must be
    // the one that opens.
    edited->SetVisualProps(new CScriptedLook);
    g->AddChild(edited);
    CCompObj* other = AddComp(g, "O");
    other->GetVisualProps()->SetColor(0xFF);
    // A flag and a colour that both differ from what painting sets, so a partial restore would be
    // noticed.
    other->ModifyFlags(NODE_WIREFRAME, 0);
    CCompObj* skipped = AddComp(g, "S");
    skipped->ModifyFlags(NODE_NO_PAINT, 0);
    skipped->GetVisualProps()->SetColor(0x1);
    ASSERT_EQ(doc.SetCurrentObject(g, false, true, true), 1);

    const int records = doc.GetUndo().GetRecordCount();
    CScriptedLook::accept = false;
    ASSERT_TRUE(Run(32806));
    // Of the three components in the group, the one marked NODE_NO_PAINT is left out of the run.
    EXPECT_EQ(CScriptedLook::seenList, 2u);
    EXPECT_EQ(other->GetVisualProps()->GetColor(), 0xFFu);
    EXPECT_EQ(other->GetFlags() & 0x60000u, std::uint32_t(NODE_WIREFRAME));
    // The dialog changed the edited object's own look directly, so that look has to be restored as
    // well, not just those it was copied to.
    EXPECT_EQ(edited->GetVisualProps()->GetColor(), 0u);
    EXPECT_EQ(CAppearanceCommands::GetPaintingList(), nullptr);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);

    CScriptedLook::accept = true;
    ASSERT_TRUE(Run(32806));
    EXPECT_EQ(other->GetVisualProps()->GetColor(), 0x123456u);
    // Painting replaces the wireframe value in the look field instead of adding to it.
    EXPECT_EQ(other->GetFlags() & 0x60000u, std::uint32_t(NODE_CUSTOM_LOOK));
    EXPECT_EQ(skipped->GetVisualProps()->GetColor(), 0x1u);
    // The accepted run over several objects makes a single undo record.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    // Outside a painting run nothing is copied.
    CAppearanceCommands::ApplyVisualPropsToSelection(doc, other);
    // The static pointer outlives the fixture's document, so it is cleared before that document is
    // destroyed.
    CScriptedLook::document = nullptr;
}

namespace
{
/// A layout that keeps the names of the parts it was asked to take a colour from.
class CColourTakingLayout : public CObjLayout
{
public:
    CObjLayout* Clone() const override { return new CColourTakingLayout; }
    void TakeColorFromChild(CNodeObj* child) override { taken.push_back(child->GetName().str()); }
    std::vector<std::string> taken;
};
} // namespace

TEST_F(CSorvikDocAppearanceTest, AcceptedPaintingLetsTheOwnersLayoutTakeTheColour)
{
    CScriptedLook::document = &doc;
    // The raw pointer is kept to read the names later; the layout itself is handed to the
    // parametric object on the next line.
    auto* layout = new CColourTakingLayout;
    auto* owner = new CParametricObj(layout);
    owner->SetName("Owner");
    interior->AddChild(owner);
    // A part deeper down answers to its nearest parametric owner too.
    CGroupObj* inner = AddGroup(owner, "Inner");
    auto* edited = new CCompObj;
    edited->SetName("E");
    edited->SetVisualProps(new CScriptedLook);
    inner->AddChild(edited);
    AddComp(owner, "O");
    ASSERT_EQ(doc.SetCurrentObject(owner, false, true, true), 1);

    CScriptedLook::accept = false;
    ASSERT_TRUE(Run(32806));
    EXPECT_TRUE(layout->taken.empty()) << "a refused painting gives the layout nothing";

    CScriptedLook::accept = true;
    ASSERT_TRUE(Run(32806));
    std::vector<std::string> taken = layout->taken;
    // Sorting keeps the order of the calls out of the test, while a part reported twice would
    // still make the comparison fail.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::string>{"E", "O"}));
    CScriptedLook::document = nullptr;
}

TEST_F(CSorvikDocAppearanceTest, EditGroupAppliesTheFirstObjectsSettingsAndRevertsThem)
{
    auto* first = AddComp<CLabelledComp>(interior, "F");
    auto* second = AddComp<CLabelledComp>(interior, "S");
    auto* third = AddComp<CLabelledComp>(interior, "T");
    first->SetLabel("new");
    second->SetLabel("two");
    third->SetLabel("three");
    doc.GetSelection().SetSelectedEditGroup({first, second, third});
    EXPECT_EQ(doc.GetSelection().GetSelectedEditCount(), 3);
    // Forming the group saves nothing yet; the states are taken at the first Apply.
    EXPECT_EQ(doc.GetSelection().GetSelectedSavedCount(), 0);
    // Cancel before any Apply: nothing was changed.
    doc.RevertSelectedObjects();
    EXPECT_STREQ(second->GetLabel().GetString(), "two");

    doc.ApplyToSelectedObjects();
    EXPECT_EQ(doc.GetSelection().GetSelectedSavedCount(), 3);
    EXPECT_STREQ(second->GetLabel().GetString(), "new");
    EXPECT_STREQ(third->GetLabel().GetString(), "new");
    // A second Apply keeps the first saved states.
    first->SetLabel("newer");
    doc.ApplyToSelectedObjects();
    EXPECT_STREQ(third->GetLabel().GetString(), "newer");
    // Going back to the labels before the first Apply, "two" and "three", shows that the second
    // Apply did not overwrite the saved states; otherwise both would read "new" here.
    doc.RevertSelectedObjects();
    EXPECT_STREQ(second->GetLabel().GetString(), "two");
    EXPECT_STREQ(third->GetLabel().GetString(), "three");
    // Ends the edit group altogether: the list of objects is emptied along with their saved
    // states.
    doc.GetSelection().FreeSelectedStates();
    EXPECT_EQ(doc.GetSelection().GetSelectedEditCount(), 0);
    EXPECT_EQ(doc.GetSelection().GetSelectedSavedCount(), 0);
}
