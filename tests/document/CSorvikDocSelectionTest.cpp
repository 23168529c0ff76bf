// The current object, the shown root, the document modes, the selection anchor, the keys of
// the project views, the removal of nodes and the end of a property-dialog edit.
#include "DocCommandTestSupport.h"

#include "document/CDocHistory.h"
#include "document/DocumentParts.h"

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The tests share the tree in w: the model's interior holds a collapsed group with a and b in it,
// followed by c, and the project objects hold loose with q below it. Many expected counts, indexes
// and orders rest on this layout, so a change to it reaches most tests here.
class CSorvikDocSelectionTest : public CDocWithObjectsTestBase
{
};

bool Selected(const CNodeObj* node)
{
    return (node->GetFlags() & NODE_SELECTED) != 0;
}
} // namespace

TEST_F(CSorvikDocSelectionTest, SelectingAProjectObjectInPackageModeSwitchesToComponentsMode)
{
    ASSERT_EQ(doc.GetMode(), 0);
    EXPECT_EQ(doc.SetCurrentObject(w.q, true, true, true), 1);
    EXPECT_EQ(doc.GetMode(), 1);
    // Tree 2 is the project objects; the model is tree 1.
    EXPECT_EQ(doc.GetCurrentTree(), 2);
    // The three changes reach the listener combined in one hint value.
    EXPECT_EQ(w.recorder.Last(), kHintCurrentObject | kHintModeChanged | kHintShownRoot);
    // The top-level object of the project objects is what the views show, and stays shown
    // while nothing is current.
    EXPECT_EQ(doc.GetShownRoot(), w.loose);
    // The mark covers the current object and what lies below it. An ancestor such as loose does
    // not get it, although it is the shown root.
    EXPECT_TRUE(w.q->GetFlags() & NODE_IN_CURRENT);
    EXPECT_FALSE(w.loose->GetFlags() & NODE_IN_CURRENT);
    EXPECT_EQ(doc.SetCurrentObject(nullptr, true, true, true), 1);
    EXPECT_EQ(doc.GetShownRoot(), w.loose);
    EXPECT_EQ(doc.GetLastShownTopLevel(), w.loose);
    EXPECT_EQ(w.recorder.Last(), kHintCurrentObject);

    // Back to the model: package mode, the model shown again.
    EXPECT_EQ(doc.SetCurrentObject(w.c, true, true, true), 1);
    EXPECT_EQ(doc.GetMode(), 0);
    EXPECT_EQ(doc.GetShownRoot(), doc.GetPackageRoot());
    EXPECT_EQ(w.recorder.Last(), kHintCurrentObject | kHintModeChanged | kHintShownRoot);
    // The same object again: nothing to tell.
    const std::size_t heard = w.recorder.hints.size();
    // The call still returns 1, because the object is current as asked; only the notification is
    // left out.
    EXPECT_EQ(doc.SetCurrentObject(w.c, true, true, true), 1);
    EXPECT_EQ(w.recorder.hints.size(), heard);
}

TEST_F(CSorvikDocSelectionTest, AnOpenEditRefusesANewCurrentObjectUnlessTheOptimiserHoldsIt)
{
    ASSERT_EQ(doc.SetCurrentObject(w.a, true, true, true), 1);
    doc.SetObjectEditOpen(true);
    // A refusal returns 0 and changes nothing: the current object stays, and so does the mark on
    // it.
    EXPECT_EQ(doc.SetCurrentObject(w.b, true, true, true), 0);
    EXPECT_EQ(doc.GetCurrentObject(), w.a);
    EXPECT_TRUE(w.a->GetFlags() & NODE_IN_CURRENT);
    // The edit is still open. The host's flag is the only thing that differs from the refused
    // call, and now the mark moves from a to b as usual.
    host.optCenterOpen = true;
    EXPECT_EQ(doc.SetCurrentObject(w.b, true, true, true), 1);
    EXPECT_EQ(doc.GetCurrentObject(), w.b);
    EXPECT_FALSE(w.a->GetFlags() & NODE_IN_CURRENT);
}

TEST_F(CSorvikDocSelectionTest, ModeCommandsMakeTheTreesRootCurrentAndShowIt)
{
    ASSERT_EQ(doc.SetCurrentObject(w.a, true, true, true), 1);
    // Command 32855 selects mode 1, 32856 mode 2 and 32857 mode 0.
    ASSERT_TRUE(doc.OnCmdMsg(32855, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.GetMode(), 1);
    // The project-objects root is no object: nothing is current, its tree is.
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
    EXPECT_EQ(doc.GetCurrentTree(), 2);
    EXPECT_EQ(doc.GetShownRoot(), doc.GetComponentsRoot());
    // The last hint has no kHintCurrentObject bit, although a was current before the command.
    EXPECT_EQ(w.recorder.Last(), kHintModeChanged | kHintShownRoot);
    EXPECT_EQ(host.counts[32855], 1);

    // The cast holds only while the registered window host is a CHeadlessHost, whose counters are
    // read below.
    auto& screen = static_cast<CHeadlessHost&>(TRegistry<IWindowHost>::Get());
    const int waits = screen.m_waitCursorShown;
    ASSERT_TRUE(doc.OnCmdMsg(32856, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.GetMode(), 2);
    EXPECT_EQ(doc.GetCurrentObject(), doc.GetPackageRoot());
    EXPECT_EQ(doc.GetShownRoot(), doc.GetPackageRoot());
    // Switching to grid mode shows the wait cursor once. The depth of 0 afterwards proves that it
    // was also taken down again.
    EXPECT_EQ(screen.m_waitCursorShown, waits + 1);
    EXPECT_EQ(screen.m_waitCursorDepth, 0);

    // Package mode shows the same tree as grid mode: only the mode hint.
    ASSERT_TRUE(doc.OnCmdMsg(32857, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.GetMode(), 0);
    EXPECT_EQ(w.recorder.Last(), kHintModeChanged);
}

TEST(CSorvikDocModeTest, GridModeIsRefusedWhileTheModelHasConflicts)
{
    struct CConflicts : IPreprocModelData
    {
        void Rebuild(CNodeObj*) override {}
        void Update() override {}
        // Any count above zero would do to stand for a conflicting model; the other two methods
        // have nothing to keep up to date.
        int CountConflicts() override { return 2; }
    };
    struct CFactory : IPreprocModelDataFactory
    {
        std::unique_ptr<IPreprocModelData> Create(CSorvikDoc*) const override
        {
            return std::make_unique<CConflicts>();
        }
    } factory;
    // Registered before the document is made and, being declared earlier, released after it, so
    // the document finds this factory during its whole life.
    const TScopedRegistration<const IPreprocModelDataFactory> registration(factory);
    CQuietDoc doc;
    doc.InitNewDocument();
    EXPECT_FALSE(doc.SetDocumentMode(2));
    EXPECT_EQ(doc.GetMode(), 0);
    ASSERT_EQ(doc.messages.size(), 1u);
    EXPECT_EQ(doc.messages[0], "This model contains conflicts.");
    // Conflicts bar grid mode only; mode 1 is entered without a further message.
    EXPECT_TRUE(doc.SetDocumentMode(1));
    // Asked with true, the check reports the conflicts but adds no message, so the count stays at
    // the one from the refusal.
    EXPECT_TRUE(doc.HasModelConflicts(true));
    EXPECT_EQ(doc.messages.size(), 1u);
}

TEST_F(CSorvikDocSelectionTest, TheAnchorIsTheFirstSelectedAndFollowsItsRemoval)
{
    // Starting without an anchor lets the first toggled node become it.
    doc.GetSelection().SetSelectionAnchor(nullptr);
    doc.GetSelection().ToggleNodeSelection(w.c, false);
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), w.c);
    EXPECT_EQ(w.recorder.Last(), 0x1000u);
    // A second selected node does not take the anchor over.
    doc.GetSelection().ToggleNodeSelection(w.a, false);
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), w.c);
    // The anchor unselected: the first selected node in tree order takes over.
    doc.GetSelection().ToggleNodeSelection(w.c, false);
    EXPECT_FALSE(Selected(w.c));
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), w.a);
    // The only selected node toggled again: the anchor comes back to it.
    doc.GetSelection().ToggleNodeSelection(w.a, false);
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), nullptr);
    // Nothing is selected and there is no anchor at this point, so the next node toggled on takes
    // the role, just as c did at the start.
    doc.GetSelection().ToggleNodeSelection(w.b, false);
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), w.b);

    // The current object's own selection is hint 0x4000, through command 32802 too.
    ASSERT_EQ(doc.SetCurrentObject(w.c, true, true, true), 1);
    ASSERT_TRUE(doc.OnCmdMsg(32802, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(Selected(w.c));
    EXPECT_EQ(w.recorder.Last(), 0x4000u);
    // The host is not told of command 32802, unlike 32805 below. count() is used because
    // operator[] would itself insert an entry.
    EXPECT_EQ(host.counts.count(32802), 0u);

    ASSERT_TRUE(doc.OnCmdMsg(32805, CN_COMMAND, nullptr, nullptr));
    // Command 32805 clears the whole selection, b as well as the current object c, and the anchor
    // with it.
    EXPECT_FALSE(Selected(w.b) || Selected(w.c));
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), nullptr);
    EXPECT_EQ(host.counts[32805], 1);
}

TEST_F(CSorvikDocSelectionTest, ACollapsedGroupIsSelectedForItsParts)
{
    ASSERT_TRUE(w.group->GetFlags() & NODE_COLLAPSED);
    // Passing true sends the selection up to the collapsed group. The anchor test passes false for
    // the same node in the same collapsed group, and there a itself is selected.
    doc.GetSelection().ToggleNodeSelection(w.a, true);
    EXPECT_TRUE(Selected(w.group));
    EXPECT_FALSE(Selected(w.a));
    EXPECT_EQ(doc.SelectNode(w.b, true, true), 1);
    EXPECT_EQ(doc.GetCurrentObject(), w.group);
}

TEST_F(CSorvikDocSelectionTest, RubberBandLeavesTheEnclosureOut)
{
    CNodeObj* enclosure = doc.GetPackageRoot()->GetEnclosure();
    doc.GetSelection().SetSelectionAnchor(nullptr);
    // The enclosure comes first in the list, so it would be the anchor if it were not skipped. The
    // anchor goes to the first accepted node in list order, which is c, although a comes earlier
    // in the tree.
    doc.GetSelection().SelectNodes({enclosure, w.c, w.a});
    EXPECT_FALSE(Selected(enclosure));
    EXPECT_TRUE(Selected(w.c));
    EXPECT_TRUE(Selected(w.a));
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), w.c);
    EXPECT_EQ(w.recorder.Last(), 0x1000u);
}

TEST_F(CSorvikDocSelectionTest, ModeSwitchReestablishesTheAnchorInTheShownTree)
{
    doc.GetSelection().ToggleNodeSelection(w.q, false);
    doc.GetSelection().ToggleNodeSelection(w.c, false);
    // q was selected first but lies in the project objects, which package mode does not show, so
    // it does not become the anchor.
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), w.c);
    EXPECT_TRUE(doc.SetDocumentMode(1));
    // q kept its selection while the model was shown, so it can take over as soon as its own tree
    // is.
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), w.q);
    EXPECT_TRUE(doc.SetDocumentMode(2));
    // Grid mode shows the model's tree again, but c does not come back as the anchor.
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), nullptr);
}

TEST_F(CSorvikDocSelectionTest, KeysStepThroughSiblingsAndGroups)
{
    // The first argument holds the flags to set, the second those to clear. The group is opened
    // here so that its collapse on leaving can be seen below.
    w.group->ModifyFlags(0, NODE_COLLAPSED);
    ASSERT_EQ(doc.SetCurrentObject(w.b, true, true, true), 1);
    // The group holds just a and b, so true leads from b to a and false leads back.
    doc.GetSelection().SelectSibling(true);
    EXPECT_EQ(doc.GetCurrentObject(), w.a);
    doc.GetSelection().SelectSibling(false);
    EXPECT_EQ(doc.GetCurrentObject(), w.b);
    // Going up to the group also collapses it, and entering it opens it again and makes its first
    // child current. The two calls undo each other's flag change.
    doc.GetSelection().SelectParentGroup();
    EXPECT_EQ(doc.GetCurrentObject(), w.group);
    EXPECT_TRUE(w.group->GetFlags() & NODE_COLLAPSED);
    doc.GetSelection().EnterCurrentGroup();
    EXPECT_EQ(doc.GetCurrentObject(), w.a);
    EXPECT_FALSE(w.group->GetFlags() & NODE_COLLAPSED);

    // An empty group is not entered.
    CGroupObj* empty = TDocWithObjects::Add(w.group, new CGroupObj, "E");
    ASSERT_EQ(doc.SetCurrentObject(empty, true, true, true), 1);
    doc.GetSelection().EnterCurrentGroup();
    EXPECT_EQ(doc.GetCurrentObject(), empty);
    doc.GetSelection().ClearCurrentObject();
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
    // Without a current object the keys do nothing.
    doc.GetSelection().SelectSibling(true);
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
}

TEST_F(CSorvikDocSelectionTest, RemoveNodeClearsWhatPointsIntoIt)
{
    ASSERT_EQ(doc.SetCurrentObject(w.a, true, true, true), 1);
    doc.GetSelection().SetSelectionAnchor(w.b);
    // Neither the current object nor the anchor lies in c, so there is no hint to pass on.
    EXPECT_EQ(doc.RemoveNode(w.c, true), 0u);
    EXPECT_EQ(doc.GetPackageRoot()->GetInterior()->GetChildCount(), 1);
    // The current object a goes with its group. The anchor b is cleared as well, but the returned
    // hints have no bit for that.
    EXPECT_EQ(doc.RemoveNode(w.group, true), kHintCurrentObject);
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
    EXPECT_EQ(doc.GetSelection().GetSelectionAnchor(), nullptr);

    ASSERT_EQ(doc.SetCurrentObject(w.q, true, true, true), 1);
    ASSERT_EQ(doc.GetShownRoot(), w.loose);
    // Kept by the caller: the node lives on outside the tree.
    const ObjRefHolder<CNodeObj> keep(w.loose);
    // Both hints come back, because loose is the shown root and also contains the current object
    // q.
    EXPECT_EQ(doc.RemoveNode(w.loose, true), kHintCurrentObject | kHintShownRoot);
    EXPECT_EQ(doc.GetShownRoot(), nullptr);
    EXPECT_EQ(doc.GetLastShownTopLevel(), nullptr);
    EXPECT_EQ(keep->GetParent(), nullptr);
}

TEST_F(CSorvikDocSelectionTest, EndingAnEditCommitsOrTakesTheNewObjectBack)
{
    ASSERT_EQ(doc.SetCurrentObject(w.c, true, true, true), 1);
    // Cleared first, so that the modified flag seen after the commit can only come from the edit.
    doc.SetModifiedFlag(FALSE);
    doc.BeginUndoableEdit();
    ASSERT_EQ(doc.GetUndo().GetDepth(), 1);
    doc.SetObjectEditOpen(true);
    // The argument 1 commits: the open undo level closes, leaving one record, and the document
    // becomes modified.
    doc.EndCurrentObjectEdit(1);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.IsObjectEditOpen());
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetCurrentObject(), w.c);

    // Cancelled: an object made for the edit goes again; nothing is marked modified.
    doc.SetModifiedFlag(FALSE);
    doc.BeginUndoableEdit();
    doc.SetObjectEditOpen(true);
    // This flag is what makes the cancel remove the object. c was in the tree all along, yet it is
    // taken out and the interior drops from two children to one.
    doc.SetEditOfNewObject(true);
    doc.EndCurrentObjectEdit(0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsEditOfNewObject());
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetCurrentObject(), nullptr);
    EXPECT_EQ(doc.GetPackageRoot()->GetInterior()->GetChildCount(), 1);
    EXPECT_EQ(w.recorder.Last(), kHintCurrentObject | 0x400);

    // Cancelled without a new object: the object stays.
    ASSERT_EQ(doc.SetCurrentObject(w.group, true, true, true), 1);
    doc.SetObjectEditOpen(true);
    // The same cancel without the new-object flag. The count of 1 is the group itself, since c
    // went in the step before.
    doc.EndCurrentObjectEdit(0);
    EXPECT_EQ(doc.GetCurrentObject(), w.group);
    EXPECT_EQ(doc.GetPackageRoot()->GetInterior()->GetChildCount(), 1);
}

TEST_F(CSorvikDocSelectionTest, EndingAnEditRemembersTheObjectsPropertySet)
{
    // New objects of the kind start from the set the dialog left on the current object.
    const ObjRefHolder<CModelProps> block(CreateModelProps(PROPS_SBL));
    static_cast<CCompObj*>(w.c)->SetProps(block.Get());
    // No set is remembered yet, so the one found later must come from this edit.
    ASSERT_EQ(doc.GetHistory()->GetProps(PROPS_SBL), nullptr);
    ASSERT_EQ(doc.SetCurrentObject(w.c, true, true, true), 1);
    doc.BeginUndoableEdit();
    doc.SetObjectEditOpen(true);
    doc.EndCurrentObjectEdit(1);
    const CModelProps* remembered = doc.GetHistory()->GetProps(PROPS_SBL);
    ASSERT_NE(remembered, nullptr);
    // The history keeps a copy with equal values and not the object's own set, so later changes to
    // the object do not reach what is remembered.
    EXPECT_NE(remembered, block.Get());
    EXPECT_TRUE(remembered->IsEqual(*block));
}

namespace
{
/// A wrapper made around an object for one edit, as the new objects array is.
class CWrapper : public CGroupObj, public IObjectWrapper
{
public:
    // The wrapped object is simply the first child. No separate pointer is kept that could outlive
    // a change of the children, and an empty wrapper gives null.
    CNodeObj* GetWrappedObject() const override
    {
        return GetChildCount() > 0 ? GetChild(0) : nullptr;
    }
};
} // namespace

TEST_F(CSorvikDocSelectionTest, CancellingANewWrapperPutsTheWrappedObjectBack)
{
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    // The wrapper takes C's place; C moves inside it.
    ObjRefHolder<CNodeObj> object = RemoveFromParent(w.c);
    auto* wrapper = TDocWithObjects::Add(interior, new CWrapper, "Array");
    // The holder keeps c alive between leaving the interior and entering the wrapper, and goes on
    // holding it to the end of the test.
    wrapper->AddChild(object.Get());
    ASSERT_EQ(doc.SetCurrentObject(wrapper, true, true, true), 1);
    doc.SetObjectEditOpen(true);
    doc.SetEditOfNewObject(true);
    doc.EndCurrentObjectEdit(0);
    // The group is at index 0 and the wrapper was at 1, so c must return to the wrapper's place
    // and not merely to the same parent.
    EXPECT_EQ(interior->GetChild(1), w.c);
    EXPECT_EQ(w.c->GetParent(), interior);
    EXPECT_EQ(doc.GetCurrentObject(), w.c);
    EXPECT_FALSE(doc.IsObjectEditOpen());
    // The mask lets other bits be set too, but kHintCurrentObject, 0x400, 0x800 and 0x1000 must
    // all be there.
    EXPECT_EQ(w.recorder.Last() & (kHintCurrentObject | 0x1C00), kHintCurrentObject | 0x1C00);
}
