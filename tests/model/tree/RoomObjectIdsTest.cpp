// The room's fixed floor and ceiling identifiers: their bytes as a node stores them, and the
// flag operations over a room that recognise them with nothing registered.
#include "model/tree/RoomObjectIds.h"

#include "model/GuidValues.h"
#include "model/tree/NodeTree.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Pins the two fixed identifiers from both sides: the bytes WriteGuid puts into an archive, and
// the way flag changes over a tree treat nodes that carry them. The tree of the second test is
// built by hand, and setting the identifier on a plain node is all that makes it a floor or
// ceiling.
TEST(RoomObjectIdsTest, BytesAsStoredInTheNode)
{
    const struct
    {
        GUID id;
        Bytes stored;
    } cases[] = {
        {kRoomFloorId,
         {0xcd, 0x70, 0x73, 0xe5, 0xbe, 0x4d, 0x27, 0x45, 0x9c, 0x6d, 0xe4, 0x9e, 0x20, 0x3b, 0x09,
          0x96}},
        {kRoomCeilingId,
         {0x3e, 0x74, 0xa4, 0x77, 0x5b, 0x5f, 0xee, 0x42, 0x8a, 0x6a, 0xc3, 0x48, 0x6e, 0x9e, 0x8b,
          0x6b}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { WriteGuid(ar, c.id); }), c.stored);
}

TEST(RoomObjectIdsTest, FlagOperationsRecogniseTheIdentifiers)
{
    const ObjRefHolder<CGroupObj> interior(MakeNode<CGroupObj>("Interior"));
    auto* floor = MakeNode<CNodeObj>("Floor");
    floor->SetGuid(kRoomFloorId);
    interior->AddChild(floor);
    auto* ceiling = MakeNode<CNodeObj>("Ceiling");
    ceiling->SetGuid(kRoomCeilingId);
    interior->AddChild(ceiling);
    auto* rack = MakeNode<CNodeObj>("Rack");
    interior->AddChild(rack);

    EXPECT_TRUE(IsRoomFloorOrCeiling(*floor));
    EXPECT_TRUE(IsRoomFloorOrCeiling(*ceiling));
    EXPECT_FALSE(IsRoomFloorOrCeiling(*rack));

    // Disabling passes over both marked nodes and reaches only the rack.
    ModifyFlagsTree(interior.Get(), NODE_DISABLED, 0);
    EXPECT_FALSE(floor->HasFlags(NODE_DISABLED));
    EXPECT_FALSE(ceiling->HasFlags(NODE_DISABLED));
    EXPECT_TRUE(rack->HasFlags(NODE_DISABLED));
    // The same call with another flag does reach them, so they are spared from disabling and not
    // from flag changes as such.
    ModifyFlagsTree(interior.Get(), NODE_HIDDEN, 0);
    EXPECT_TRUE(floor->HasFlags(NODE_HIDDEN));
    EXPECT_TRUE(ceiling->HasFlags(NODE_HIDDEN));
}
} // namespace
