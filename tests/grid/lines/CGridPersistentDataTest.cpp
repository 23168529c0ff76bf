// The stored grid record of old project files: its three schemas and the two of its line
// lists against hand-built bytes, the lines and flags each keeps, and where files hold it.
#include "grid/lines/CGridPersistentData.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Joins the values in the order given, so a call reads like the run of doubles in the stored
// record.
Bytes Doubles(std::initializer_list<double> values)
{
    Bytes bytes;
    for (const double value : values)
        bytes = Cat({bytes, Dbl(value)});
    return bytes;
}

/// Default settings of schema 11 with the automatic flag given (isotropic throughout).
Bytes SettingsBody(int automatic)
{
    // The automatic flag is the leading integer, so bodies built for 0 and 1 differ in nothing
    // else, and a test can tell this stored flag from the one kept apart in older records.
    return Cat({Int(automatic), Int(1), Int(1), Doubles({100}), Int(1), Doubles({1e-6}),
                   Int(1), Int(1), Doubles({1.2, 20, 0.5, 500}), Int(1), Int(1), Int(0),
                   Int(1), Doubles({5}), Int(1), Int(1), Doubles({0.001})});
}

TEST(CGridPersistentNodesTest, BothSchemas)
{
    // The values are out of order and one is negative; they come back as stored, since the list
    // neither sorts nor filters them.
    const CGridPersistentNodes nodes({0.5, -2});
    const Bytes current =
        Cat({NewClass("CGridPersistentNodes", 1), Int(2), Doubles({0.5, -2})});
    // Writing and reading are checked against the same bytes, so a matching mistake in both
    // directions cannot hide.
    EXPECT_EQ(StoreObject(&nodes), current);
    EXPECT_EQ(LoadObject<CGridPersistentNodes>(current)->GetCoordinates(),
              std::vector<double>({0.5, -2}));

    // Schema 0: a leading byte, then coordinate and kind; only the user's lines (kind 2).
    const Bytes oldest =
        Cat({NewClass("CGridPersistentNodes", 0), Bytes{7}, Int(4), Doubles({1}), Int(1),
                Doubles({2}), Int(2), Doubles({3}), Int(4), Doubles({4}), Int(2)});
    // Of the four stored lines, 1 has kind 1 and 3 has kind 4, so both are dropped; 2 and 4 have
    // kind 2 and stay.
    EXPECT_EQ(LoadObject<CGridPersistentNodes>(oldest)->GetCoordinates(),
              std::vector<double>({2, 4}));

    // Each row fails for its own cause: a count below zero is rejected as such, a count of 1000000
    // followed by one double runs out of data, and schema 2 is one above the newest.
    const struct
    {
        const char* what;
        Bytes bytes;
        int cause;
    } damaged[] = {
        {"a negative count", Cat({NewClass("CGridPersistentNodes", 1), Int(-1)}),
         CArchiveException::genericException},
        {"more lines than bytes",
         Cat({NewClass("CGridPersistentNodes", 1), Int(1000000), Doubles({1})}),
         CArchiveException::endOfFile},
        {"a schema from the future", Cat({NewClass("CGridPersistentNodes", 2), Int(0)}),
         CArchiveException::badSchema},
    };
    for (const auto& d : damaged)
    {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(ReadFailure<CGridPersistentNodes>(d.bytes), d.cause);
    }
}

TEST(CGridPersistentDataTest, MakesWhatIsMissingOnRequest)
{
    CGridPersistentData data;
    EXPECT_FALSE(data.HasSettings());
    // GetSettings creates default settings when there are none, just as GetNodes creates an empty
    // list. The Has queries create nothing, so they must come first to see the absence.
    EXPECT_TRUE(data.GetSettings().HasSameValues(CGridGenSettings()));
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_FALSE(data.HasNodes(axis));
        EXPECT_TRUE(data.GetNodes(axis).GetCoordinates().empty());
        EXPECT_TRUE(data.HasNodes(axis));
    }
    // Taking over a set of lines marks the grid as manual and replaces the empty lists created
    // above.
    data.SetFromLines({1}, {2, 3}, {});
    EXPECT_EQ(data.GetSettings().AutomaticGrid, 0);
    EXPECT_EQ(data.GetNodes(1).GetCoordinates(), std::vector<double>({2, 3}));
}

TEST(CGridPersistentDataTest, Schema2ByHandBuiltBytes)
{
    CGridPersistentData data;
    // Lines set this way carry the flag 0, which is why the expected bytes use SettingsBody(0).
    data.SetFromLines({1}, {}, {2, 3});
    // Classes and objects: 1 the record's class, 2 the record, 3 the settings' class, 4 the
    // settings, 5 the lists' class, 6 to 8 the lists.
    const Bytes bytes =
        Cat({NewClass("CGridPersistentData", 2), NewClass("CGridGenSettings", 11),
                SettingsBody(0), NewClass("CGridPersistentNodes", 1), Int(1), Doubles({1}),
                Word(0x8005), Int(0), Word(0x8005), Int(2), Doubles({2, 3})});
    EXPECT_EQ(StoreObject(&data), bytes);
    const ObjRefHolder<CGridPersistentData> read = LoadObject<CGridPersistentData>(bytes);
    EXPECT_TRUE(read->GetSettings().HasSameValues(data.GetSettings()));
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(read->GetNodes(axis).GetCoordinates(), data.GetNodes(axis).GetCoordinates());

    // A record without settings stores the null object and reads back without them.
    CGridPersistentData bare;
    // Asking for the nodes creates the three empty lists, while the settings are left uncreated
    // because GetSettings is not called.
    bare.GetNodes(0);
    bare.GetNodes(1);
    bare.GetNodes(2);
    const ObjRefHolder<CGridPersistentData> bareRead =
        LoadObject<CGridPersistentData>(StoreObject(&bare));
    EXPECT_FALSE(bareRead->HasSettings());
}

TEST(CGridPersistentDataTest, Schema1TakesTheAutomaticFlagStoredApart)
{
    for (const int automatic : {0, 1})
    {
        SCOPED_TRACE(automatic);
        // Lists (class 3, objects 4 to 6), a selected line, the flag, the settings (class 7,
        // object 8) stored as a manual grid, and the insertion settings (class 9, object 10).
        const Bytes bytes = Cat(
            {NewClass("CGridPersistentData", 1), NewClass("CGridPersistentNodes", 1), Int(1),
             Doubles({0.25}), Word(0x8003), Int(0), Word(0x8003), Int(0), Bytes{1}, Int(17),
             Int(automatic), NewClass("CGridGenSettings", 11), SettingsBody(0),
             NewClass("CGridInsSettings", 1), Int(1), Int(3), Doubles({1.5})});
        const ObjRefHolder<CGridPersistentData> read = LoadObject<CGridPersistentData>(bytes);
        // The stored settings say 0 in both rounds, so a result of 1 can only come from the
        // separate flag, which overrides them.
        EXPECT_EQ(read->GetSettings().AutomaticGrid, automatic);
        EXPECT_EQ(read->GetNodes(0).GetCoordinates(), std::vector<double>({0.25}));
        EXPECT_TRUE(read->GetNodes(2).GetCoordinates().empty());
    }
}

TEST(CGridPersistentDataTest, Schema0HoldsBothSettingsInPlace)
{
    // Lists of schema 0, the flag, the generation settings of schema 0 without a class tag
    // (isotropic flag and three axis records of three doubles), a selected line, and the
    // insertion settings in place.
    const Bytes bytes = Cat({NewClass("CGridPersistentData", 0),
                                NewClass("CGridPersistentNodes", 0),
                                Bytes{0},
                                Int(2),
                                Doubles({1}),
                                Int(2),
                                Doubles({2}),
                                Int(1),
                                Word(0x8003),
                                Bytes{0},
                                Int(0),
                                Word(0x8003),
                                Bytes{0},
                                Int(1),
                                Doubles({3}),
                                Int(2),
                                Int(1),
                                Int(0),
                                Doubles({1.4, 30, 0.5}),
                                Doubles({1.3, 40, 0.5}),
                                Doubles({1.2, 0.5, 0.5}),
                                Bytes{2},
                                Int(5),
                                Int(0),
                                Int(1),
                                Doubles({1.0})});
    const ObjRefHolder<CGridPersistentData> read = LoadObject<CGridPersistentData>(bytes);
    const CGridGenSettings& settings = read->GetSettings();
    EXPECT_EQ(settings.AutomaticGrid, 1) << "the flag stored apart wins";
    // The generation settings of schema 0 hold no such values, so these are filled in on reading.
    EXPECT_EQ(settings.GenType, 3);
    EXPECT_EQ(settings.MinGCSRecalc, 0);
    EXPECT_EQ(settings.NodesDistrib.Isotropic, 0);
    // The old axis record has three doubles, and the fourth value, 500, is supplied on reading.
    // The third axis stores a cell size of 0.5, which is replaced by 20.
    EXPECT_TRUE(settings.NodesDistrib.Data[1] == TGridAxisDistrib({1.3, 40, 0.5, 500}));
    EXPECT_TRUE(settings.NodesDistrib.Data[2] == TGridAxisDistrib({1.2, 20, 0.5, 500}))
        << "a cell size of at most 1 is repaired";
    // The first list stores 1 with kind 2 and 2 with kind 1, so only the former is kept.
    EXPECT_EQ(read->GetNodes(0).GetCoordinates(), std::vector<double>({1}));
    EXPECT_TRUE(read->GetNodes(1).GetCoordinates().empty());
    EXPECT_EQ(read->GetNodes(2).GetCoordinates(), std::vector<double>({3}));

    Bytes shortened = bytes;
    // Four bytes less cut the last double, the ratio of the insertion settings, in half. The
    // failure shows that the record is read to its very end.
    shortened.resize(shortened.size() - 4);
    EXPECT_EQ(ReadFailure<CGridPersistentData>(shortened), CArchiveException::endOfFile);
}

TEST(CGridPersistentDataTest, WhereProjectFilesHoldIt)
{
    // A version packs its parts into one number: 0x3330046 is 3, then 0x33 = 51, then 0x46 = 70.
    // The rows sit on both sides of each change: up to build 69 of 3.51 the record follows the
    // model tree, and from 4.50.0180 on there is none.
    const struct
    {
        std::uint32_t version;
        EGridPersistentDataPlace place;
    } cases[] = {
        {0x1000000, EGridPersistentDataPlace::AfterModelTree},
        {0x3330045, EGridPersistentDataPlace::AfterModelTree},
        {0x3330046, EGridPersistentDataPlace::AfterSolverSettings}, // 3.51.0070
        {0x43200B3, EGridPersistentDataPlace::AfterSolverSettings}, // 4.50.0179
        {0x43200B4, EGridPersistentDataPlace::None},                // 4.50.0180
        {0x15000064, EGridPersistentDataPlace::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetGridPersistentDataPlace(c.version), c.place) << std::hex << c.version;
}
} // namespace
