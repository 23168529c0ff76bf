// The room settings' stored form against hand-built bytes, both schemas, and the room-model
// answer the document asks for.
#include "objects/datacenter/CRoomSettings.h"

#include "tests/document/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace settings_bytes;

// Checks the room settings' archive form in both directions and the answer of IsRoomModel. These
// bytes are the shared reference: the store test compares output with them, the read test feeds
// them in. The schema number and the two trailing leakages are chosen separately, so a caller must
// pair them itself; schema 0 goes without leakages.
Bytes RoomBytes(std::uint16_t schema, bool withLeakages)
{
    Bytes bytes = Cat({NewClass("CRoomSettings", schema), Dbl(0.3), Dbl(0.5), Int(1), Dbl(2.0),
                          Int(0), Int(1)});
    if (withLeakages)
        bytes = Cat({bytes, Dbl(1.5), Dbl(0.25)});
    return bytes;
}

TEST(CRoomSettingsTest, StoresTheFieldsInOrder)
{
    // DropCeiling is left unset, so the zero expected between the ceiling height and the return
    // ducts also pins its default.
    CRoomSettings room;
    room.FloorHeight = 0.3;
    room.TileSize = 0.5;
    room.RaisedFloor = 1;
    room.CeilingHeight = 2.0;
    room.ReturnDucts = 1;
    room.FloorLeakage = 1.5;
    room.CeilingLeakage = 0.25;
    EXPECT_EQ(StoreObject(&room), RoomBytes(1, true));
}

TEST(CRoomSettingsTest, ReadsBothSchemas)
{
    struct Case
    {
        std::uint16_t schema;
        double floorLeakage;
        double ceilingLeakage;
    };
    // Schema 0 ends before the leakages, so the object must keep its defaults of 0.2 and 0.0.
    for (const Case& test : {Case{1, 1.5, 0.25}, Case{0, 0.2, 0.0}})
    {
        SCOPED_TRACE(test.schema);
        const auto room = LoadObject<CRoomSettings>(RoomBytes(test.schema, test.schema >= 1));
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->FloorHeight, 0.3);
        EXPECT_EQ(room->TileSize, 0.5);
        EXPECT_EQ(room->RaisedFloor, 1);
        EXPECT_EQ(room->CeilingHeight, 2.0);
        EXPECT_EQ(room->DropCeiling, 0);
        EXPECT_EQ(room->ReturnDucts, 1);
        EXPECT_EQ(room->FloorLeakage, test.floorLeakage);
        EXPECT_EQ(room->CeilingLeakage, test.ceilingLeakage);
    }
    // The body is a complete schema 1 body, which leaves the number 2 as the only reason to fail.
    EXPECT_EQ(ReadFailure<CRoomSettings>(RoomBytes(2, true)), CArchiveException::badSchema);
    Bytes cut = RoomBytes(1, true);
    // Three bytes less leaves the last double, the ceiling leakage, incomplete.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(ReadFailure<CRoomSettings>(cut), CArchiveException::endOfFile);
}

TEST(CRoomSettingsTest, DefaultsAndRoomModel)
{
    CRoomSettings room;
    EXPECT_EQ(room.TileSize, 0.6096);
    EXPECT_EQ(room.CeilingHeight, 2.4384);
    EXPECT_EQ(room.FloorLeakage, 0.2);
    EXPECT_FALSE(room.IsRoomModel());
    // Either flag alone makes a room model, so each is tried with the other at zero.
    room.DropCeiling = 1;
    EXPECT_TRUE(room.IsRoomModel());
    room.DropCeiling = 0;
    room.RaisedFloor = 1;
    EXPECT_TRUE(room.IsRoomModel());
    room.ClearRaisedFloor();
    EXPECT_FALSE(room.IsRoomModel());
}
} // namespace
