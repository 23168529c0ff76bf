// Copy, Cut, Paste and Delete of the document on the headless clipboard: the record and its
// placement, generated parts made ordinary, the undoable paste and delete, the next current
// object after a delete, the counting of Cut, refused records and grid zones, and the
// identities a library copy hands back to its source.
#include "ClipboardTestSupport.h"

#include "document/CDocHistory.h"

#include "grid/CObjectGridFactory.h"

#include "model/library/CObjLib.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/Clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

/// An undo host whose objects library is the test's.
class CLibraryUndoHost : public CFolderUndoHost
{
public:
    CObjLib* GetOpenObjLib() const override { return library; }
    // Null stands for no open library. The plain clipboard tests leave it so, and the library
    // fixture points it at its own library.
    CObjLib* library = nullptr;
};

// Compares with a small tolerance, since a place summed up from nested offsets need not match the
// decimal literals to the last bit.
void ExpectAt(const CNodeObj& node, const TPoint3D& expected)
{
    const TPoint3D at = node.GetTransform().GetTranslation();
    EXPECT_NEAR(at.x, expected.x, 1e-12);
    EXPECT_NEAR(at.y, expected.y, 1e-12);
    EXPECT_NEAR(at.z, expected.z, 1e-12);
}

/// The node on the clipboard now; null when there is none.
ObjRefHolder<CNodeObj> ClipboardNode()
{
    Bytes record;
    ObjRefHolder<CNodeObj> node;
    CString path;
    // The node stays null when the clipboard lacks the object format, so callers assert the holder
    // before using it. The result is decoded anew on each call and is independent of the node in
    // the document.
    if (GetClipboardData(RegisterClipboardFormat(kObjectClipboardFormat), record))
        (void)ReadNodeFromClipboard(record, node, path);
    return node;
}

class CSorvikDocClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Install();
        // The group's third child, after A and B. Several tests rely on it being the last one.
        block = FillCopiedGroup(objects);
    }
    void TearDown() override { host.Uninstall(); }

    void Run(UINT id) { objects.doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Evaluates the command's rule only. Nothing is run, so it can be asked at any point without
    // changing the document.
    bool Enabled(UINT id) { return ProbeCommand(objects.doc, id).m_enabled; }
    // Checks the result as well as the return value, because the commands work on the current
    // object. A fatal failure here leaves only this helper, not the test that called it.
    void MakeCurrent(CNodeObj* node)
    {
        ASSERT_EQ(objects.doc.SetCurrentObject(node, false, true, true), 1);
        ASSERT_EQ(objects.doc.GetCurrentObject(), node);
    }
    int InteriorCount() { return objects.doc.GetPackageRoot()->GetInterior()->GetChildCount(); }
    std::vector<CString> Messages() const
    {
        std::vector<CString> texts;
        for (const auto& box : host.GetMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // The order of these members matters. The hosts come before the registrations that refer to
    // them and the document comes after both, so on destruction the document goes first, then the
    // registrations, then the hosts.
    CHeadlessHost host;
    CFakeDocumentHost app;
    CLibraryUndoHost undo;
    TScopedRegistration<IDocumentHost> appRegistration{app};
    TScopedRegistration<const IUndoHost> undoRegistration{undo};
    TDocWithObjects objects;
    CNodeObj* block = nullptr;
};

TEST_F(CSorvikDocClipboardTest, ACopiedSubtreePastesEqualInOneUndoableEdit)
{
    CSorvikDoc& doc = objects.doc;
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    MakeCurrent(objects.group);
    Run(ID_EDIT_COPY);
    // The document remembers the source node beside the record on the clipboard. The library tests
    // below depend on this link to hand identities back.
    EXPECT_EQ(doc.GetClipboard().GetLastCopiedObject(), objects.group);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));

    const int before = InteriorCount();
    const int records = doc.GetUndo().GetRecordCount();
    // Drops the hints sent so far, so that the search below sees only those that the paste sends.
    objects.recorder.hints.clear();
    Run(ID_EDIT_PASTE);

    CNodeObj* pasted = doc.GetCurrentObject();
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, objects.group);
    // The copied group is itself current during the paste, and the copy becomes its sibling in the
    // interior, not its child.
    EXPECT_EQ(pasted->GetParent(), doc.GetPackageRoot()->GetInterior());
    EXPECT_EQ(InteriorCount(), before + 1);
    // Everything but the name the history gives it is the copied group's.
    EXPECT_EQ(Normalised(*pasted), Normalised(*objects.group));
    ExpectAt(*pasted, {0.2, 0.3, 0.4});
    EXPECT_NE(pasted->GetName(), "G");
    // The history now refers to the pasted node, so its name must be the new one and not the "G"
    // of the source.
    EXPECT_EQ(doc.GetHistory()->GetName(), pasted->GetName());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    bool propertiesHint = false;
    // A hint can carry several bits, so it is masked before the comparison. It counts only if it
    // has the whole pattern, not just a part of it.
    for (const std::uint64_t hint : objects.recorder.hints)
        propertiesHint =
            propertiesHint || (hint & kHintPropertiesApplied) == kHintPropertiesApplied;
    EXPECT_TRUE(propertiesHint);

    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(InteriorCount(), before);
}

TEST_F(CSorvikDocClipboardTest, TheClipboardObjectKeepsItsPlaceInItsFrame)
{
    CSorvikDoc& doc = objects.doc;
    // Inside a group: placed as in the shown root, the group's offset included.
    MakeCurrent(block);
    Run(ID_EDIT_COPY);
    ObjRefHolder<CNodeObj> copied = ClipboardNode();
    ASSERT_TRUE(copied);
    // The group lies at (0.2, 0.3, 0.4), so the block contributes (0.05, 0.1, 0). A record with
    // the block's placement in its parent alone would lose the group's share.
    ExpectAt(*copied, {0.25, 0.4, 0.4});

    // On an enclosure side: placed as on that side, whatever the side's own placement.
    CESideObj* side = doc.GetPackageRoot()->GetEnclosure()->GetSide(2);
    ObjRefHolder<CCompObj> fan = CreateComponent(PROPS_EFN, 0);
    fan->SetName("F");
    fan->SetTransform(At(0.01, 0.02, 0));
    side->AddChild(fan.Get());
    MakeCurrent(fan.Get());
    Run(ID_EDIT_COPY);
    copied = ClipboardNode();
    ASSERT_TRUE(copied);
    // Exactly the fan's own transform from above. Unlike the group's offset, the side's placement
    // is not added, so the fan keeps its position on the side.
    ExpectAt(*copied, {0.01, 0.02, 0});
    EXPECT_EQ(doc.GetClipboard().GetLastCopiedObject(), fan.Get());
}

TEST_F(CSorvikDocClipboardTest, AGeneratedPartCopiesAsAnOrdinaryClosedAssembly)
{
    CInteriorObj* interior = objects.doc.GetPackageRoot()->GetInterior();
    auto* parametric = TDocWithObjects::Add(interior, new CTestParametric, "Sink");
    auto* fins = TDocWithObjects::Add(parametric, new CGroupObj, "Fins");
    auto* fin = TDocWithObjects::Add(fins, new CCompObj, "Fin");
    // Restricts the group and, below, its child as a parametric object does with its generated
    // parts, so the copy has something to lift.
    fins->ModifyFlags(NODE_NO_DELETE | NODE_NO_COPY | NODE_NO_DRAG | NODE_NO_PAINT, 0);
    fin->ModifyFlags(kFixedPartFlags | NODE_HIDDEN, 0);
    // The source is left open on purpose: a collapsed copy can then only be the work of the
    // copying and not a flag carried over.
    fins->ModifyFlags(0, NODE_COLLAPSED);

    MakeCurrent(fins);
    Run(ID_EDIT_COPY);
    const ObjRefHolder<CNodeObj> copied = ClipboardNode();
    ASSERT_TRUE(copied);
    const CGroupObj* group = copied->AsGroupObj();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetChildCount(), 1);
    // Of all the restrictions only the size lock is left on the copied group, which together with
    // the collapsed flag makes it a closed assembly. The part inside keeps none.
    EXPECT_EQ(copied->GetFlags() & kFixedPartFlags, NODE_SIZE_LOCKED);
    EXPECT_TRUE(copied->HasFlags(NODE_COLLAPSED));
    EXPECT_EQ(group->GetChild(0)->GetFlags() & kFixedPartFlags, 0u);
    // Flags that are no restriction stay.
    EXPECT_TRUE(group->GetChild(0)->HasFlags(NODE_HIDDEN));
    // The source keeps its restrictions.
    EXPECT_TRUE(fin->HasFlags(kFixedPartFlags));

    // Outside a parametric object nothing is cleared.
    objects.c->ModifyFlags(NODE_NO_RENAME, 0);
    // This object has no parametric ancestor, so its rename restriction is its own and must reach
    // the clipboard unchanged.
    MakeCurrent(objects.c);
    Run(ID_EDIT_COPY);
    EXPECT_TRUE(ClipboardNode()->HasFlags(NODE_NO_RENAME));
}

TEST_F(CSorvikDocClipboardTest, DeleteMakesTheNeighbourOrParentCurrentAndUndoes)
{
    CSorvikDoc& doc = objects.doc;
    // G holds A, B and D in that order.
    MakeCurrent(objects.a);
    Run(ID_EDIT_DELETE);
    EXPECT_EQ(doc.GetCurrentObject(), objects.b) << "the next sibling";
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(objects.group->GetChildCount(), 2);

    // The group now holds B and the block. The block is last and has no next sibling, so the
    // choice falls back to the one before it.
    MakeCurrent(block);
    Run(ID_EDIT_DELETE);
    EXPECT_EQ(doc.GetCurrentObject(), objects.b) << "the previous one after the last child";

    // B is current from the previous delete and is the only child left, so with no sibling on
    // either side the parent becomes current.
    Run(ID_EDIT_DELETE);
    EXPECT_EQ(doc.GetCurrentObject(), objects.group) << "the parent after its only child";
    EXPECT_EQ(objects.group->GetChildCount(), 0);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);

    // Each delete is an edit of its own, so one undo brings back only the last: the group has one
    // child again, not three.
    doc.GetUndo().OnEditUndo();
    ASSERT_EQ(doc.GetPackageRoot()->GetInterior()->GetChildCount(), 2);
    // Looked up from the package root, because the group pointer taken before the undo need not be
    // part of the restored tree.
    const CGroupObj* group = doc.GetPackageRoot()->GetInterior()->GetChild(0)->AsGroupObj();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetChildCount(), 1);
}

TEST_F(CSorvikDocClipboardTest, DeleteDoesNothingWhenDeclinedOrDuringALibraryUpdate)
{
    CSorvikDoc& doc = objects.doc;
    MakeCurrent(objects.c);
    const int before = InteriorCount();
    const int records = doc.GetUndo().GetRecordCount();
    app.confirmDelete = false;
    Run(ID_EDIT_DELETE);
    // The question was asked and declined. One question shows that the delete got as far as the
    // user and stopped at the answer.
    EXPECT_EQ(app.deleteQuestions, 1);
    // Set back to yes, so that the open library dialog is the only thing left to prevent the
    // second delete.
    app.confirmDelete = true;
    doc.SetLibraryDialogOpen(true);
    Run(ID_EDIT_DELETE);
    doc.SetLibraryDialogOpen(false);
    EXPECT_EQ(InteriorCount(), before);
    EXPECT_EQ(doc.GetCurrentObject(), objects.c);
    EXPECT_FALSE(doc.IsModified());
    // Neither attempt may leave an empty undo record behind, which the user would meet as an undo
    // step without effect.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
}

TEST_F(CSorvikDocClipboardTest, CutCountsThreeUsesAndPastesBack)
{
    CSorvikDoc& doc = objects.doc;
    MakeCurrent(objects.c);
    // Taken before the cut, since the node leaves the document with it and could not be compared
    // afterwards.
    const Bytes original = Normalised(*objects.c);
    const int before = InteriorCount();
    Run(ID_EDIT_CUT);
    // Cut runs as a copy followed by a delete, and each part is counted under its own command. One
    // cut therefore raises three counters by one.
    EXPECT_EQ(app.counts[ID_EDIT_CUT], 1);
    EXPECT_EQ(app.counts[ID_EDIT_COPY], 1);
    EXPECT_EQ(app.counts[ID_EDIT_DELETE], 1);
    EXPECT_EQ(InteriorCount(), before - 1);
    // The deleted node was the copied one: it is forgotten.
    EXPECT_EQ(doc.GetClipboard().GetLastCopiedObject(), nullptr);

    Run(ID_EDIT_PASTE);
    ASSERT_NE(doc.GetCurrentObject(), nullptr);
    EXPECT_EQ(InteriorCount(), before);
    EXPECT_EQ(Normalised(*doc.GetCurrentObject()), original);
}

TEST_F(CSorvikDocClipboardTest, DeletingTheGroupOfTheCopiedObjectForgetsIt)
{
    CSorvikDoc& doc = objects.doc;
    MakeCurrent(objects.a);
    Run(ID_EDIT_COPY);
    // The delete is applied to the parent and not to the copied node, so forgetting the node has
    // to take the whole removed subtree into account.
    MakeCurrent(objects.group);
    Run(ID_EDIT_DELETE);
    EXPECT_EQ(doc.GetClipboard().GetLastCopiedObject(), nullptr);
}

TEST_F(CSorvikDocClipboardTest, PasteNeedsTheFormatAndAFreeDocument)
{
    CSorvikDoc& doc = objects.doc;
    // The clipboard is not empty but holds another format, which is not enough to enable Paste.
    ASSERT_TRUE(host.SetClipboardText("text"));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    MakeCurrent(objects.c);
    Run(ID_EDIT_COPY);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    doc.SetObjectEditOpen(true);
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    doc.SetObjectEditOpen(false);
    // Text copied elsewhere replaces the object.
    ASSERT_TRUE(host.SetClipboardText("text"));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    const int before = InteriorCount();
    // Runs the command although its rule says disabled: the paste has to find out for itself that
    // the object format is missing.
    Run(ID_EDIT_PASTE);
    EXPECT_EQ(InteriorCount(), before);
}

TEST_F(CSorvikDocClipboardTest, AnUnreadableRecordIsRefusedWithAMessage)
{
    CSorvikDoc& doc = objects.doc;
    MakeCurrent(objects.c);
    Run(ID_EDIT_COPY);
    Bytes good;
    const UINT format = RegisterClipboardFormat(kObjectClipboardFormat);
    // A valid record is fetched first, so that half of it can serve as the truncated case: it
    // begins correctly and ends too early.
    ASSERT_TRUE(GetClipboardData(format, good));
    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // Three ways to be unreadable: no bytes at all, bytes that are no record, and a good record
    // cut in half. In each case the format itself is present, so the paste gets as far as reading.
    const Bytes cases[] = {{}, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x7F}, truncated};
    const int records = doc.GetUndo().GetRecordCount();
    for (const Bytes& record : cases)
    {
        SCOPED_TRACE(record.size());
        // Clears the box of the previous case, because the check below expects exactly one message
        // in the list.
        host.ClearMessageBoxes();
        ASSERT_TRUE(SetClipboardData(format, record));
        const int before = InteriorCount();
        Run(ID_EDIT_PASTE);
        EXPECT_EQ(InteriorCount(), before);
        EXPECT_EQ(doc.GetCurrentObject(), objects.c);
        // The record must be rejected before an undoable edit leaves a trace, so a failed paste
        // adds nothing to undo.
        EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
        EXPECT_EQ(Messages(),
                  std::vector<CString>{LoadResString(CDocClipboard::kUnreadableClipboardId)});
    }
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CSorvikDocClipboardTest, GridZonesAreRefusedInTheProjectObjects)
{
    CSorvikDoc& doc = objects.doc;
    CObjectGridFactory grids;
    const TScopedRegistration<IObjectGridFactory> registration(grids);
    CGroupObj* zone = TDocWithObjects::Add(doc.GetPackageRoot()->GetInterior(), new CGroupObj, "Z");
    // Gives the plain group a grid, which is what turns it into a zone. The registered factory has
    // to be in place before this call.
    ASSERT_NE(CreateObjectGrid(zone, 0), nullptr);
    MakeCurrent(zone);
    Run(ID_EDIT_COPY);

    // Making this object current switches the document to the project objects, and the mode
    // decides where the paste would go.
    MakeCurrent(objects.q);
    ASSERT_EQ(doc.GetMode(), 1);
    const int before = doc.GetComponentsRoot()->GetChildCount();
    Run(ID_EDIT_PASTE);
    EXPECT_EQ(Messages(), std::vector<CString>{LoadResString(1559)});
    EXPECT_EQ(doc.GetComponentsRoot()->GetChildCount(), before);
    EXPECT_EQ(doc.GetCurrentObject(), objects.q);

    // Into the model the zone pastes.
    MakeCurrent(objects.c);
    // Counted again here, as the earlier count belongs to the project objects. The zone itself is
    // already included, so the paste adds one.
    const int interior = InteriorCount();
    Run(ID_EDIT_PASTE);
    EXPECT_EQ(InteriorCount(), interior + 1);
}

class CSorvikDocClipboardLibraryTest : public CSorvikDocClipboardTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it installs the host and fills the document that the
        // library is then used with.
        CSorvikDocClipboardTest::SetUp();
        ASSERT_TRUE(library.New());
        undo.library = &library;
        shelf = TDocWithObjects::Add(library.GetContent(), new CGroupObj, "Shelf");
        shelf->ModifyFlags(0, NODE_COLLAPSED);
        item = TDocWithObjects::Add(shelf, new CCompObj, "Item");
        // Building the shelf and the item should not count as a change, so that a modified library
        // later on points to the paste.
        library.SetModified(false);
    }
    void TearDown() override
    {
        // The library belongs to this derived fixture and is destroyed before the base's members.
        // Without the reset, the undo host would hold a dangling pointer while the document is
        // torn down.
        undo.library = nullptr;
        CSorvikDocClipboardTest::TearDown();
    }

    /// The model's group G with its children gets identities of its own.
    void GiveIdentities()
    {
        // Fresh identities are recorded in the order A, B, block. That is also the children's
        // order in the group, so the tests can compare them by index.
        AssignNewGuids(objects.group);
        for (CNodeObj* node : {objects.a, objects.b, block})
            sourceIds.push_back(node->GetGuid());
    }
    /// Pastes with the library's item current (the library is then shown).
    CNodeObj* PasteIntoLibrary()
    {
        // The current object picks the target: with an item of the library current, the paste
        // lands beside it on the shelf instead of in the model.
        MakeCurrent(item);
        EXPECT_EQ(objects.doc.GetMode(), 1);
        Run(ID_EDIT_PASTE);
        CNodeObj* pasted = objects.doc.GetCurrentObject();
        EXPECT_NE(pasted, item);
        EXPECT_EQ(pasted ? pasted->GetParent() : nullptr, shelf);
        return pasted;
    }

    CObjLib library{nullptr};
    CGroupObj* shelf = nullptr;
    CNodeObj* item = nullptr;
    std::vector<GUID> sourceIds;
};

TEST_F(CSorvikDocClipboardLibraryTest, TheSourceTakesTheIdentitiesOfItsLibraryCopy)
{
    GiveIdentities();
    MakeCurrent(objects.group);
    Run(ID_EDIT_COPY);
    // The copy is done, so a modified document after the paste can only come from the source nodes
    // taking over new identities.
    objects.doc.SetModifiedFlag(FALSE);

    CNodeObj* pasted = PasteIntoLibrary();
    ASSERT_NE(pasted, nullptr);
    const CGroupObj* copy = pasted->AsGroupObj();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildCount(), 3);
    EXPECT_TRUE(library.IsModified());
    EXPECT_TRUE(objects.doc.IsModified());
    // The library copy has identities of its own, and the model's source now carries them.
    const CNodeObj* sources[] = {objects.a, objects.b, block};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Two checks that belong together: the copy no longer has the identity recorded before,
        // and the source has changed to match the copy. Either one alone would also hold if the
        // identities had been handled differently.
        EXPECT_FALSE(copy->GetChild(i)->GetGuid() == sourceIds[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(sources[i]->GetGuid() == copy->GetChild(i)->GetGuid());
    }
}

TEST_F(CSorvikDocClipboardLibraryTest, AnotherCopyOnTheClipboardLeavesTheSourceAlone)
{
    GiveIdentities();
    MakeCurrent(objects.group);
    Run(ID_EDIT_COPY);
    // Another instance copies its own object, which the record of this one's no longer is.
    const ObjRefHolder<CNodeObj> other(objects.group->Clone());
    // The clone comes from the remembered group, but its new name makes its record differ from the
    // one this document wrote.
    other->SetName("Elsewhere");
    // Replaces the clipboard's content without the document's Copy, so the remembered source and
    // the record no longer belong together.
    ASSERT_TRUE(SetClipboardData(RegisterClipboardFormat(kObjectClipboardFormat),
                                 WriteNodeToClipboard(other.Get(), CString())));

    ASSERT_NE(PasteIntoLibrary(), nullptr);
    // The paste itself succeeds, yet the sources keep the identities recorded before the copy,
    // since the pasted record was not made from them.
    const CNodeObj* sources[] = {objects.a, objects.b, block};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sources[i]->GetGuid() == sourceIds[static_cast<std::size_t>(i)]);
}
} // namespace

namespace
{
TEST_F(CSorvikDocClipboardLibraryTest, ClosingTheLibraryBringsTheViewsBackToTheModel)
{
    CSorvikDoc& doc = objects.doc;
    // A library object shown: the library's closing brings the model back in package mode.
    MakeCurrent(item);
    ASSERT_EQ(doc.GetMode(), 1);
    ASSERT_EQ(doc.GetShownRoot(), shelf);
    // Selects the item on top of making it current, so the closing has a selection in the library
    // to clear as well.
    doc.GetSelection().ToggleNodeSelection(item, false);
    ASSERT_NE(item->GetFlags() & NODE_SELECTED, 0u);
    // The hint announces the closing while the library's nodes still exist, which gives the
    // document the chance to let go of its references to them.
    doc.NotifyUpdate(nullptr, kHintObjLibClosing, nullptr);
    EXPECT_EQ(doc.GetMode(), 0);
    EXPECT_EQ(doc.GetShownRoot(), doc.GetPackageRoot());
    EXPECT_EQ(doc.GetCurrentObject(), doc.GetSelectableAncestor(doc.GetModelRoot()));
    EXPECT_EQ(doc.GetLastShownTopLevel(), nullptr);
    // The item outlives the notification in this test, so its flag can be read directly to see
    // that it was deselected and not merely forgotten.
    EXPECT_EQ(item->GetFlags() & NODE_SELECTED, 0u);
    EXPECT_NE(doc.GetSelection().GetSelectionAnchor(), item);

    // A model object shown: the closing leaves the current object and the mode alone.
    MakeCurrent(objects.q);
    // Mode and shown root are noted beforehand, because the second notification has to leave both
    // as they are and not switch to package mode.
    const int mode = doc.GetMode();
    CNodeObj* const shown = doc.GetShownRoot();
    doc.NotifyUpdate(nullptr, kHintObjLibClosing, nullptr);
    EXPECT_EQ(doc.GetCurrentObject(), objects.q);
    EXPECT_EQ(doc.GetMode(), mode);
    EXPECT_EQ(doc.GetShownRoot(), shown);
}
} // namespace
