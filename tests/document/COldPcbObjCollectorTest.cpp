// The older parametric PCB in a project: its insert command, the binding of a pasted board's
// component types to the project's types, and the gathering of such boards that loading an
// old project converts into plain groups.
#include "document/COldPcbObjCollector.h"

#include "objects/pcb/CPcbBoardAccess.h"
#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"

#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Drives the document through its commands with a headless host installed for the length of each
// test, and looks at the outcome through the document's current object.
class COldPcbObjCollectorTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override { windows.Install(); }
    void TearDown() override { windows.Uninstall(); }

    // The result of the routing is dropped, so a test has to check the current object afterwards
    // to learn whether the command did its work.
    void Run(UINT id) { doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Gives null when nothing is current or the current object is of another class, which is why
    // the tests assert on it before use.
    CPcbObj* Current() const { return dynamic_cast<CPcbObj*>(doc.GetCurrentObject()); }

    CHeadlessHost windows;
    CPcbBoardAccess access;
    // Declared after the access object it refers to, so it is destroyed first and the registration
    // never outlasts its target.
    TScopedRegistration<IPcbBoardAccess> accessRegistration{access};
    TempFolder folder{"sorvik-oldpcb"};
};

TEST_F(COldPcbObjCollectorTest, InsertMakesTheDefaultBoard)
{
    Run(32839);
    CPcbObj* pcb = Current();
    ASSERT_NE(pcb, nullptr);
    ASSERT_EQ(pcb->GetGeneratedCount(), 2);
    EXPECT_EQ(pcb->GetChild(0)->GetName(), CString("Board"));
    EXPECT_DOUBLE_EQ(pcb->GetPcbLayout()->Board->Geom->Outline->MaxX, 0.1);
}

TEST_F(COldPcbObjCollectorTest, PastedBoardsShareTheProjectsTypes)
{
    Run(32839);
    CPcbObj* pcb = Current();
    ASSERT_NE(pcb, nullptr);
    // Saving gives the project its list of types.
    ASSERT_TRUE(doc.DoSave((folder.Path() / "board.hcc").string().c_str()));
    auto* types = dynamic_cast<CPcbCompsContainer*>(doc.GetPcbComps());
    ASSERT_NE(types, nullptr);
    // The inserted board has no placements yet, so the list starts empty and the one type counted
    // later must come from the paste.
    ASSERT_EQ(types->GetCount(), 0);

    ObjRefHolder<CPcbComp_Box> relay(new CPcbComp_Box);
    relay->Name = "Relay";
    auto placement = std::make_unique<CPcbCompInstance>();
    placement->SetCompType(relay.Get());
    placement->Name = "K1";
    pcb->GetPcbLayout()->Placements.push_back(std::move(placement));
    // The placement was added straight to the layout, so the board is generated again before it is
    // made current and copied.
    pcb->Regenerate();
    ASSERT_EQ(doc.SetCurrentObject(pcb, false, false, false), 1);
    Run(ID_EDIT_COPY);

    CPcbComp_Box* bound = nullptr;
    // The first pass adds Relay to the project's list. The second must find it there: the count
    // stays 1 and the type is the same object as in the first pass.
    for (int paste = 0; paste < 2; ++paste)
    {
        SCOPED_TRACE(paste);
        Run(ID_EDIT_PASTE);
        CPcbObj* pasted = Current();
        ASSERT_NE(pasted, nullptr);
        ASSERT_NE(pasted, pcb);
        ASSERT_EQ(types->GetCount(), 1);
        CPcbComp_Box* type = pasted->GetPcbLayout()->Placements[0]->GetCompType();
        EXPECT_EQ(type, types->GetAt(0));
        // The pasted board is bound to the list's own type, not to the object that the source
        // board still uses.
        EXPECT_NE(type, relay.Get());
        if (bound)
        {
            EXPECT_EQ(type, bound);
        }
        bound = type;
    }
}

TEST_F(COldPcbObjCollectorTest, GathersOlderBoardsAtAnyDepthOnly)
{
    ObjRefHolder<CPcbObj> top(new CPcbObj);
    top->SetDefaults(nullptr);
    ObjRefHolder<CPcbObj> nested(new CPcbObj);
    nested->SetDefaults(nullptr);
    w.group->AddChild(top.Get());
    w.loose->AddChild(nested.Get());

    // One collector serves both walks and its list grows across them, so the package walk's board
    // comes first and the components walk's second.
    COldPcbObjCollector collector;
    NodeTraversalSetup setup;
    setup.processor = &collector;
    setup.visitGroups = true;
    TraverseNodeTree(setup, doc.GetPackageRoot());
    TraverseNodeTree(setup, doc.GetComponentsRoot());
    ASSERT_EQ(collector.GetObjects().size(), 2u);
    EXPECT_EQ(collector.GetObjects()[0].Get(), top.Get());
    EXPECT_EQ(collector.GetObjects()[1].Get(), nested.Get());
}
} // namespace
