// PCB objects in the project: a project with a PCB saved, reopened and saved again byte for
// byte, and the conversion of old boards after loading.
#include "DocCommandTestSupport.h"

#include "document/CPCBUpdater.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardAccess.h"
#include "objects/pcb/CPcbBoardPropsQuery.h"

#include "model/tree/NodeTree.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Binary mode keeps the bytes as stored, which the byte-for-byte comparison needs. A file that
// cannot be opened reads as an empty string, so the saves are asserted before their files are
// compared.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CSorvikDocPcbTest : public CDocWithObjectsTestBase
{
protected:
    // The two services are declared before their registrations, which are built from references to
    // them. Members are destroyed in reverse order, so each registration ends while its service
    // still exists.
    CPcbBoardAccess m_access;
    CPcbBoardPropsQuery m_query;
    TScopedRegistration<IPcbBoardAccess> m_accessRegistration{m_access};
    TScopedRegistration<IPcbBoardPropsQuery> m_queryRegistration{m_query};
};
} // namespace

TEST_F(CSorvikDocPcbTest, ProjectWithPcbSavesReopensAndSavesAlike)
{
    TempFolder folder{"sorvik-docpcb"};
    const std::string first = (folder.Path() / "pcb1.hcc").string();
    const std::string second = (folder.Path() / "pcb2.hcc").string();
    const std::string third = (folder.Path() / "pcb3.hcc").string();
    {
        // The inner scope destroys the source document before the file is opened again, so the
        // checks below rest on the file alone.
        CQuietDoc source;
        ASSERT_TRUE(source.NewDocument());
        auto* pcb = new CNewPcbObj;
        pcb->SetName("Board A");
        CNewPcbLayer* layer = pcb->GetLayer(3);
        layer->m_nArtwork = 1;
        ASSERT_TRUE(layer->AddEntity(new CNewPcbLayerEntity_Line(0.01F, 0.01F, 0.1F, 0.01F,
                                                                 1e-5F, 1)));
        ASSERT_TRUE(layer->AddEntity(new CNewPcbLayerEntity_Polygon(
            {{0.02, 0.02}, {0.05, 0.02}, {0.05, 0.06}, {0.02, 0.06}}, {4}, 1.2e-3)));
        // One imported via, so that the board group also has data of its own to carry through the
        // file.
        pcb->GetBoardGroup()->GetImportedVias().push_back({0.03, 0.04, 3e-4});
        source.GetPackageRoot()->GetInterior()->AddChild(pcb);
        ASSERT_TRUE(source.DoSave(first.c_str()));
    }
    CQuietDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(first.c_str()));
    EXPECT_TRUE(reopened.messages.empty());
    const CNodeObj* node = reopened.GetPackageRoot()->GetInterior()->FindChildByName("Board A");
    const CNewPcbObj* pcb = node ? node->AsNewPcbObj() : nullptr;
    // A missing child and a child of another class both end up as null here, and the test stops
    // before the pointer is used.
    ASSERT_NE(pcb, nullptr);
    EXPECT_EQ(pcb->GetBoardGroup(), pcb->GetChild(0));
    EXPECT_EQ(pcb->GetLayer(3)->GetEntityCount(), 2);
    EXPECT_EQ(pcb->GetBoardGroup()->GetImportedVias().size(), 1u);
    // Only the second and third files are compared. Both are saved from a document that was itself
    // loaded, while the first comes from a model built in memory.
    ASSERT_TRUE(reopened.DoSave(second.c_str()));
    CQuietDoc again;
    ASSERT_TRUE(again.OpenDocumentFile(second.c_str()));
    ASSERT_TRUE(again.DoSave(third.c_str()));
    EXPECT_EQ(ReadFile(second), ReadFile(third));
}

TEST_F(CSorvikDocPcbTest, UpdaterLeavesBoardsWithoutAnOldBoardAlone)
{
    auto* pcb = new CNewPcbObj;
    doc.GetComponentsRoot()->AddChild(pcb);
    CPCBUpdater updater;
    NodeTraversalSetup setup;
    setup.processor = &updater;
    // A PCB object is itself a group, so the traversal is asked to hand groups to the updater too.
    setup.visitGroups = true;
    TraverseNodeTree(setup, doc.GetComponentsRoot());
    EXPECT_EQ(updater.GetCount(), 0);
    updater.Run(doc);
    // The one child is the board group that a new PCB object already has. Running the updater with
    // nothing collected must neither replace it nor add a second.
    EXPECT_EQ(pcb->GetChildCount(), 1);
}

TEST_F(CSorvikDocPcbTest, UpdaterConvertsOldBoardsAndMovesTheCurrentObjectOff)
{
    // A PCB object as old files stored it: its board an old board component among its
    // children, referred to again after the layers (schema 0).
    const ObjRefHolder<CNewPcbObj> written(new CNewPcbObj);
    (void)written->RemoveChildAt(0);
    auto* oldBoard = new CNewPcbBoard;
    oldBoard->m_nConductionMode = 0;
    written->AddChild(oldBoard);
    Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            // The object is written by hand in the order a load reads it. MapObject gives it its
            // place in the archive's numbering, without which later back references would point at
            // the wrong entry.
            ar.WriteClass(RUNTIME_CLASS(CNewPcbObj));
            ar.MapObject(written.Get());
            StoreBasePart(ar, RUNTIME_CLASS(CGroupObj), [&] { written->CGroupObj::Serialize(ar); });
            ar << std::int32_t(0);
            // The board was already stored among the children, so this writes a back reference to
            // it and not a second copy.
            ar.WriteObject(oldBoard);
        });
    // The stream opens with a two-byte new-class tag followed by the two-byte schema number.
    // Clearing bytes 2 and 3 therefore turns the current schema into schema 0.
    bytes[2] = 0;
    bytes[3] = 0;
    ObjRefHolder<CNewPcbObj> read;
    LoadBytes(bytes, [&](CArchive& ar)
              { read = ObjRefHolder<CNewPcbObj>(static_cast<CNewPcbObj*>(
                    ar.ReadObject(RUNTIME_CLASS(CNewPcbObj)))); });
    ASSERT_NE(read.Get(), nullptr);
    ASSERT_TRUE(read->IsOldBoardPending());
    doc.GetComponentsRoot()->AddChild(read.Get());
    CNodeObj* board = read->GetOldBoard();
    // The back reference must resolve to the very child that was loaded, not to a separate board.
    ASSERT_EQ(board->GetParent(), read.Get());
    ASSERT_EQ(doc.SetCurrentObject(board, false, true, false), 1);

    CPCBUpdater updater;
    NodeTraversalSetup setup;
    setup.processor = &updater;
    setup.visitGroups = true;
    TraverseNodeTree(setup, doc.GetComponentsRoot());
    ASSERT_EQ(updater.GetCount(), 1);
    updater.Run(doc);
    EXPECT_EQ(doc.GetCurrentObject(), read.Get());
    ASSERT_NE(read->GetBoardGroup(), nullptr);
    EXPECT_EQ(read->GetChild(0), read->GetBoardGroup());
    // The old board was stored with mode 0 and the converted group has 1, so the conversion does
    // not carry this value over unchanged.
    EXPECT_EQ(read->GetBoardGroup()->m_nConductionMode, 1);
    EXPECT_EQ(read->GetChildCount(), 1);
    EXPECT_EQ(board->GetParent(), nullptr);
}
