// Heat sinks in a project: the Components menu's inserts made by class name, undo of an insert
// and of a resize, copy and paste, a project that saves byte for byte the same after a reopen,
// and the upgrade steps of older projects.
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "tests/objects/parametric/HeatSinkTestSupport.h"

#include "document/CDocUndo.h"
#include "document/CEmissivityUpdater.h"
#include "document/CHeatsinkUpdater.h"
#include "document/CInitialTemperatureSetter.h"
#include "document/CSorvikDoc.h"

#include "model/props/IScalarProp.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"

#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using FileData = std::vector<char>;

// Two files count as the same when these byte vectors are equal. A path that cannot be opened
// gives an empty vector, so the caller asserts both saves before it compares.
FileData ReadFile(const fs::path& path)
{
    // Binary mode keeps the runtime from translating line ends, which would hide or invent
    // differences between saved projects.
    std::ifstream in(path, std::ios::binary);
    return FileData(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// Drives a document the way the menus do and looks at the result through its current object, its
// trees and the host's records. The headless windows are installed before a test body runs and
// removed after it, so commands that need a window find one.
class HeatSinkDocumentTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override { windows.Install(); }
    void TearDown() override { windows.Uninstall(); }

    // Goes through the document's command routing instead of calling a handler, so the command map
    // is tested too. The result is dropped; callers look at Current() to see whether the command
    // worked.
    void Run(UINT id) { doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Null when the document has no current object or one of another class, so tests assert it
    // before use.
    CHeatSinkPinsObj* Current() const
    {
        return dynamic_cast<CHeatSinkPinsObj*>(doc.GetCurrentObject());
    }
    /// Both trees of the project as an archive holds them.
    Bytes Trees()
    {
        // The package tree is written first and the components tree second on each call, so two
        // snapshots can be compared byte by byte. A change anywhere in either tree makes them
        // differ.
        return StoreBytes(
            [&](CArchive& ar)
            {
                ar.WriteObject(doc.GetPackageRoot());
                ar.WriteObject(doc.GetComponentsRoot());
            });
    }
    // Counts direct children of the interior: a heat sink adds one, however many parts it
    // generated.
    int InteriorCount() const { return doc.GetPackageRoot()->GetInterior()->GetChildCount(); }

    CHeadlessHost windows;
    TempFolder folder{"sorvik-heatsink"};
};

TEST_F(HeatSinkDocumentTest, InsertsMakeTheHeatSinkOfTheirFinKind)
{
    struct Case
    {
        UINT command;
        int pinFins;
        int finsY;
    };
    // The order matters: the pin-fin command 32950 runs last, and the check after the loop expects
    // it to be the remembered choice.
    for (const Case& c : {Case{32949, 0, 1}, Case{32950, 1, 5}})
    {
        SCOPED_TRACE(c.command);
        // Read anew in each pass, because the heat sink of the previous pass stays in the
        // interior.
        const int before = InteriorCount();
        Run(c.command);
        CHeatSinkPinsObj* sink = Current();
        ASSERT_NE(sink, nullptr);
        EXPECT_EQ(InteriorCount(), before + 1);
        EXPECT_EQ(sink->GetParent(), doc.GetPackageRoot()->GetInterior());
        ASSERT_NE(sink->GetHeatSinkLayout(), nullptr);
        EXPECT_EQ(sink->GetHeatSinkLayout()->PinFins, c.pinFins);
        EXPECT_EQ(sink->GetHeatSinkLayout()->FinsY, c.finsY);
        // The defaults came with the first build, and the parts carry the generated flags.
        EXPECT_EQ(sink->GetGeneratedCount(), 2);
        EXPECT_TRUE(sink->GetChild(1)->HasFlags(NODE_NO_PROPERTIES));
        EXPECT_EQ(host.choices[1], static_cast<int>(c.command));
        EXPECT_FALSE(sink->GetName().IsEmpty());
    }
    // The heat-sink button repeats the remembered choice.
    host.posted.clear();
    // The button does not insert by itself here: it posts the remembered command. The list was
    // emptied above, so the one entry must come from this run.
    Run(32838);
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0], 32950u);
}

TEST_F(HeatSinkDocumentTest, UndoTakesBackTheInsertAndTheResizeExactly)
{
    // Three states are compared as bytes: before the insert, after it, and after the resize. Undo
    // must restore the exact archive image, not just the same number of objects.
    const Bytes before = Trees();
    Run(32950);
    ASSERT_NE(Current(), nullptr);
    const Bytes inserted = Trees();
    EXPECT_NE(inserted, before);

    // The begin and end calls bracket the resize so that it becomes an undo step of its own. The
    // first undo below then returns to the inserted state and the second to the empty one.
    doc.BeginUndoableEdit();
    Current()->SetSize({0.15, 0.13, 0.1});
    doc.EndUndoableEdit(1);
    EXPECT_NE(Trees(), inserted);

    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Trees(), inserted);
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Trees(), before);
}

TEST_F(HeatSinkDocumentTest, ASavedProjectReopensToTheSameBytes)
{
    Run(32950);
    CHeatSinkPinsObj* sink = Current();
    ASSERT_NE(sink, nullptr);
    // Values other than the insert's defaults, so the round trip also covers layout fields that
    // were edited. Regenerate then brings the parts in line with the layout before the save.
    sink->GetHeatSinkLayout()->Attachment = 1;
    sink->GetHeatSinkLayout()->Tapered = 1;
    sink->Regenerate();
    const std::string first = (folder.Path() / "first.hcc").string();
    const std::string second = (folder.Path() / "second.hcc").string();
    ASSERT_TRUE(doc.DoSave(first.c_str()));

    // A second document reads the first file and writes it again; a field lost or altered on
    // reading would show up as a difference between the two files.
    CQuietDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(first.c_str()));
    EXPECT_TRUE(reopened.messages.empty());
    ASSERT_TRUE(reopened.DoSave(second.c_str()));
    EXPECT_EQ(ReadFile(first), ReadFile(second));
}

TEST_F(HeatSinkDocumentTest, CopyAndPasteGiveAnIndependentLayout)
{
    Run(32949);
    CHeatSinkPinsObj* original = Current();
    ASSERT_NE(original, nullptr);
    Run(ID_EDIT_COPY);
    Run(ID_EDIT_PASTE);
    CHeatSinkPinsObj* pasted = Current();
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, original);
    // Equal content in separate objects: with a shared layout the edit of the copy below would
    // reach the original too.
    ASSERT_NE(pasted->GetLayout(), original->GetLayout());
    EXPECT_TRUE(pasted->GetLayout()->IsEqual(*original->GetLayout()));
    // The copy drops to 3 fins while the original keeps FinsX 5, and with one row its fin group
    // still holds 5 children.
    pasted->GetHeatSinkLayout()->FinsX = 3;
    pasted->Regenerate();
    EXPECT_EQ(original->GetHeatSinkLayout()->FinsX, 5);
    EXPECT_EQ(original->GetChild(1)->AsGroupObj()->GetChildCount(), 5);
}

TEST_F(HeatSinkDocumentTest, UpgradeConvertsInvalidHeatSinksAndRebuildsShiftedFins)
{
    // Two heat sinks as an old project would hold them: one flagged invalid, one whose tapered
    // fins were built without their shift.
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    ObjRefHolder<CHeatSinkPinsObj> invalid = MakeHeatSink(false);
    invalid->SetName("Old");
    invalid->GetHeatSinkLayout()->Invalid = 1;
    interior->AddChild(invalid.Get());
    ObjRefHolder<CHeatSinkPinsObj> tapered = MakeHeatSink(false);
    tapered->SetName("Tapered");
    tapered->GetHeatSinkLayout()->Tapered = 1;
    tapered->GetHeatSinkLayout()->TipWidth = 0.004;
    interior->AddChild(tapered.Get());
    // Replaces the generated parts by a single empty group, so the checks for two parts and 15 fin
    // pieces can pass only if the updater really rebuilds.
    tapered->RemoveGeneratedChildren();
    tapered->AddGeneratedChild(new CGroupObj);

    // The tapered cylinders of a third keep their parts.
    ObjRefHolder<CHeatSinkPinsObj> cylinders = MakeHeatSink(true);
    cylinders->GetHeatSinkLayout()->Tapered = 1;
    cylinders->GetHeatSinkLayout()->FinShape = 3;
    interior->AddChild(cylinders.Get());
    // The id is noted before the update. Finding the same id afterwards shows that the part was
    // left in place and not generated again.
    const int kept = cylinders->GetChild(0)->GetObjectId();

    CHeatsinkUpdater updater;
    NodeTraversalSetup setup;
    setup.processor = &updater;
    setup.visitGroups = true;
    TraverseNodeTree(setup, doc.GetPackageRoot());
    // Of the three heat sinks just the tapered plates count: neither the invalid one nor the
    // tapered cylinders are due for a rebuild.
    EXPECT_EQ(updater.GetCount(), 1);
    updater.Run();
    doc.ConvertInvalidParametricObjects();

    // Looked up by name again, because the conversion puts a plain group in place of the
    // parametric object.
    CNodeObj* converted = interior->FindChildByName("Old");
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->AsParametricObj(), nullptr);
    ASSERT_NE(converted->AsGroupObj(), nullptr);
    EXPECT_EQ(converted->AsGroupObj()->GetChildCount(), 2);
    EXPECT_EQ(tapered->GetGeneratedCount(), 2);
    EXPECT_EQ(tapered->GetChild(1)->AsGroupObj()->GetChildCount(), 15);
    EXPECT_EQ(cylinders->GetChild(0)->GetObjectId(), kept);
}

TEST_F(HeatSinkDocumentTest, SmallHeatSinksStopRadiatingWithTheModelWidePass)
{
    struct Case
    {
        double threshold;
        bool switchedOff;
    };
    // The same default heat sink counts as small at a threshold of 0.2 but not at 0.05, so one
    // pass must switch radiation off and the other must leave it alone.
    for (const Case& c : {Case{0.2, true}, Case{0.05, false}})
    {
        SCOPED_TRACE(c.threshold);
        ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(true);
        // The material of bonded fins lies on no part: only the layout can switch it off.
        sink->GetHeatSinkLayout()->Attachment = 1;
        sink->Regenerate();
        CEmissivityUpdater updater(c.threshold);
        NodeTraversalSetup setup;
        setup.processor = &updater;
        setup.visitGroups = true;
        TraverseNodeTree(setup, sink.Get());
        EXPECT_EQ(updater.HasChanged(), c.switchedOff);
        EXPECT_EQ(HasEmissivityProp(*sink->GetHeatSinkLayout()->BaseProps), !c.switchedOff);
        EXPECT_EQ(HasEmissivityProp(*sink->GetHeatSinkLayout()->FinProps), !c.switchedOff);
    }
}

TEST_F(HeatSinkDocumentTest, NewReferenceTemperatureReachesTheHeatSinksSets)
{
    CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
    ObjRefHolder<CHeatSinkPinsObj> sink = MakeHeatSink(true);
    // Bonded fins: their material lies on no part, only the layout reaches it.
    sink->GetHeatSinkLayout()->Attachment = 1;
    // The parts must be rebuilt after the attachment changes, or they would still reflect the
    // default one.
    sink->Regenerate();
    interior->AddChild(sink.Get());
    const ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    interior->AddChild(block.Get());

    CInitialTemperatureSetter setter(330.0);
    NodeTraversalSetup setup;
    setup.processor = &setter;
    setup.visitGroups = true;
    TraverseNodeTree(setup, doc.GetPackageRoot());

    CHeatSinkPinsLayout& layout = *sink->GetHeatSinkLayout();
    // Pointers to the layout's own holders, so the check reads the sets the setter was meant to
    // change.
    for (const ObjRefHolder<CModelProps>* props : {&layout.BaseProps, &layout.FinProps})
    {
        TObjRef<IScalarProp> temperature;
        ASSERT_TRUE((*props)->GetTemperatureProp(temperature));
        // Exact comparison is right here: the value is stored as given, not computed.
        EXPECT_EQ(temperature->Get(), 330.0);
    }
    // The parts' own sets, and a plain component's.
    const CCompObj* fin = sink->GetChild(1)->AsGroupObj()->GetChild(12)->AsCompObj();
    // Index 12 needs at least 13 fins in the group, and the child must be a component for its set
    // to be read.
    ASSERT_NE(fin, nullptr);
    // The cast gives both entries one type, which the braced list needs for its deduction.
    for (const CCompObj* component : {fin, static_cast<const CCompObj*>(block.Get())})
    {
        TObjRef<IScalarProp> temperature;
        ASSERT_TRUE(component->GetProps()->GetTemperatureProp(temperature));
        EXPECT_EQ(temperature->Get(), 330.0);
    }
}
