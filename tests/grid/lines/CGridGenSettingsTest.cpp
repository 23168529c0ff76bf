// Grid generation and insertion settings: defaults, generation types, the archive form of
// every schema against hand-built bytes (older schemas fill the fields they lack with fixed
// values), the repairs made on reading, and the JSON form.
#include "grid/lines/CGridGenSettings.h"

#include "grid/lines/CGridInsSettings.h"

#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{
using nlohmann::json;

// Joins the values in the order given with no count in front, so the result can be spliced into a
// longer record. An empty list gives empty bytes.
Bytes Doubles(std::initializer_list<double> values)
{
    Bytes bytes;
    for (const double value : values)
        bytes = Cat({bytes, Dbl(value)});
    return bytes;
}

// The argument order is the archive order of one axis record. The maximum cell count is stored as
// a double like the other three.
Bytes Distrib(double changeFactor, double cellSize, double sensitivity, double maxCells)
{
    return Doubles({changeFactor, cellSize, sensitivity, maxCells});
}

/// Settings whose every field differs from its default.
ObjRefHolder<CGridGenSettings> Unusual(bool isotropic)
{
    ObjRefHolder<CGridGenSettings> s(new CGridGenSettings(true));
    s->AutomaticGrid = 0;
    s->MinCellsInChannels = 3;
    s->MinCellsInSolids = 4;
    s->MaxAspectRatio = 50.5;
    // An isotropic record stores one number for the three axes, and reading copies it to the other
    // two. Axes 1 and 2 must therefore equal axis 0 here, or the settings could not survive a
    // round trip. The distribution and ETolerance below follow the same rule.
    s->ATolerance = {{2e-6, 3e-6, 4e-6}, isotropic ? 1 : 0};
    if (isotropic)
        s->ATolerance.Data[1] = s->ATolerance.Data[2] = 2e-6;
    s->PreserveChannels = 0;
    s->NodesDistrib.Isotropic = isotropic ? 1 : 0;
    s->NodesDistrib.Data[0] = {1.5, 30, 0.25, 400};
    s->NodesDistrib.Data[1] =
        isotropic ? s->NodesDistrib.Data[0] : TGridAxisDistrib{1.1, 40, 0.3, 300};
    s->NodesDistrib.Data[2] =
        isotropic ? s->NodesDistrib.Data[0] : TGridAxisDistrib{1.3, 50, 0.1, 200};
    s->MinGCSRecalc = 0;
    s->GenType = 2;
    s->IsDefaultMaxStretchRatio = 0;
    s->MaxStretchRatio = 7.5;
    s->IsDefaultMaxAspectRatio = 0;
    s->ETolerance = {{0.002, 0.003, 0.004}, isotropic ? 1 : 0};
    if (isotropic)
        s->ETolerance.Data[1] = s->ETolerance.Data[2] = 0.002;
    return s;
}

/// The schema-11 bytes of Unusual(false), after the class tag.
Bytes UnusualAnisotropicBody()
{
    return Cat({Int(0), Int(3), Int(4), Doubles({50.5}), Int(0),
                   Doubles({2e-6, 3e-6, 4e-6}), Int(0), Int(0), Distrib(1.5, 30, 0.25, 400),
                   Distrib(1.1, 40, 0.3, 300), Distrib(1.3, 50, 0.1, 200), Int(0), Int(2),
                   Int(1), Int(0), Doubles({7.5}), Int(0), Int(0),
                   Doubles({0.002, 0.003, 0.004})});
}

ObjRefHolder<CGridGenSettings> LoadSettings(const Bytes& bytes)
{
    return LoadObject<CGridGenSettings>(bytes);
}

void ExpectSameSettings(const CGridGenSettings& actual, const CGridGenSettings& expected)
{
    // The lambda is evaluated only when the comparison fails, so passing checks build no JSON. On
    // failure both sides are printed in full, since HasSameValues alone does not tell which field
    // differs.
    EXPECT_TRUE(actual.HasSameValues(expected)) << [&]
    {
        json a = json::object(), e = json::object();
        actual.ToJson(a);
        expected.ToJson(e);
        return "actual " + a.dump() + "\nexpected " + e.dump();
    }();
}

// Checks a fresh object, then a changed one put back by SetDefaults, then the effect of
// SetGenType. Starting the reset from Unusual means that a field left out by SetDefaults would
// keep its odd value and show up in the comparison.
TEST(CGridGenSettingsTest, DefaultsAndGenerationTypes)
{
    const CGridGenSettings s;
    EXPECT_EQ(s.MinCellsInChannels, 1);
    EXPECT_EQ(s.MinCellsInSolids, 1);
    EXPECT_EQ(s.MaxStretchRatio, 5.0);
    EXPECT_EQ(s.MaxAspectRatio, 100.0);
    EXPECT_EQ(s.IsDefaultMaxStretchRatio + s.IsDefaultMaxAspectRatio, 2);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_TRUE(s.NodesDistrib.Data[axis] == TGridAxisDistrib({1.2, 20.0, 0.5, 500.0}));
        EXPECT_EQ(s.ATolerance.Data[axis], 1e-6);
        EXPECT_EQ(s.ETolerance.Data[axis], 0.001);
    }
    EXPECT_EQ(s.NodesDistrib.Isotropic + s.ATolerance.Isotropic + s.ETolerance.Isotropic, 3);
    // Four fields at 1 each give 4; GenType is among them, so type 1 is the default.
    EXPECT_EQ(s.PreserveChannels + s.MinGCSRecalc + s.GenType + s.AutomaticGrid, 4);
    EXPECT_EQ(s.GrdType, 0);
    EXPECT_EQ(CGridGenSettings(true).GrdType, 1);

    ObjRefHolder<CGridGenSettings> reset = Unusual(false);
    reset->SetDefaults();
    ExpectSameSettings(*reset, s);

    // Type 1 restores the default cell size 20 and sensitivity 0.5. Type 5 yields 0 for both,
    // while the change factor 1.2 and the count 500 are the same for the four types.
    const struct
    {
        int type;
        double cellSize;
        double sensitivity;
    } types[] = {{0, 10, 0.75}, {2, 50, 0.25}, {5, 0, 0}, {1, 20, 0.5}};
    for (const auto& t : types)
    {
        ObjRefHolder<CGridGenSettings> changed = Unusual(false);
        // Unusual already has type 2, and SetGenType does nothing when asked for the current type.
        // Without this line the row for type 2 would keep the old distribution and fail.
        changed->GenType = 9;
        changed->SetGenType(t.type);
        EXPECT_EQ(changed->GenType, t.type);
        EXPECT_EQ(changed->AutomaticGrid, 1);
        EXPECT_EQ(changed->NodesDistrib.Isotropic, 1);
        // A change of type overwrites the three axes, so the separate values 30, 40 and 50 from
        // Unusual are lost and the grid becomes automatic and isotropic again.
        for (const TGridAxisDistrib& d : changed->NodesDistrib.Data)
            EXPECT_TRUE(d == TGridAxisDistrib({1.2, t.cellSize, t.sensitivity, 500})) << t.type;
    }
    // The current type changes nothing, not even the automatic flag.
    ObjRefHolder<CGridGenSettings> same = Unusual(false);
    same->SetGenType(2);
    ExpectSameSettings(*same, *Unusual(false));
}

TEST(CGridGenSettingsTest, StoresSchema11ByHandBuiltBytes)
{
    // Comparing with hand-built bytes rather than only storing and loading catches a change made
    // to both the writer and the reader, which a round trip would not notice.
    const Bytes anisotropic = Cat({NewClass("CGridGenSettings", 11), UnusualAnisotropicBody()});
    EXPECT_EQ(StoreObject(Unusual(false).Get()), anisotropic);

    // Isotropic records: the three leading ints and the double, then exactly 16 numbers.
    const Bytes isotropic = Cat(
        {NewClass("CGridGenSettings", 11), Int(0), Int(3), Int(4), Doubles({50.5}), Int(1),
         Doubles({2e-6}), Int(0), Int(1), Distrib(1.5, 30, 0.25, 400), Int(0), Int(2),
         Int(1), Int(0), Doubles({7.5}), Int(0), Int(1), Doubles({0.002})});
    EXPECT_EQ(StoreObject(Unusual(true).Get()), isotropic);

    // Both read back identically, except that the zone kind comes back 0.
    for (const bool iso : {false, true})
    {
        ObjRefHolder<CGridGenSettings> expected = Unusual(iso);
        expected->GrdType = 0;
        ExpectSameSettings(*LoadSettings(iso ? isotropic : anisotropic), *expected);
    }
}

/// The form of one schema of a record with the values of Unusual(false) as far as the
/// schema holds them (bytes laid out by hand from the schema's list of fields).
Bytes OldSchemaBytes(int schema)
{
    // The two oldest schemas hold one int and three axis records. Schema 0 has three doubles per
    // axis, nine in total; schema 1 adds the maximum cell count and has twelve.
    if (schema <= 1)
    {
        Bytes bytes =
            Cat({NewClass("CGridGenSettings", static_cast<std::uint16_t>(schema)), Int(0)});
        const double records[3][4] = {
            {1.5, 30, 0.25, 400}, {1.1, 40, 0.3, 300}, {1.3, 50, 0.1, 200}};
        for (const auto& r : records)
            bytes = Cat(
                {bytes, Doubles({r[0], r[1], r[2]}), schema == 1 ? Doubles({r[3]}) : Bytes()});
        return bytes;
    }
    Bytes bytes = Cat(
        {NewClass("CGridGenSettings", static_cast<std::uint16_t>(schema)), Int(0), Int(3),
         Int(4), Doubles({50.5}), Int(0), Doubles({2e-6, 3e-6, 4e-6}), Int(0), Int(0),
         Distrib(1.5, 30, 0.25, 400), Distrib(1.1, 40, 0.3, 300), Distrib(1.3, 50, 0.1, 200)});
    // This double exists in schemas 3 to 6 only. The reader has to step over it even though 99
    // ends up in no expected field, or the values after it would be read from the wrong place.
    if (schema >= 3 && schema <= 6)
        bytes = Cat({bytes, Doubles({99.0})});
    if (schema >= 4)
        bytes = Cat({bytes, Int(0)});
    if (schema >= 5)
        bytes = Cat({bytes, Int(2)});
    // ReadsEverySchema expects the same settings for schemas 5 and 6, so this int changes no
    // compared field, but it still takes up its place before the stretch settings.
    if (schema >= 6)
        bytes = Cat({bytes, Int(1)});
    if (schema >= 8)
        bytes = Cat({bytes, Int(0), Doubles({7.5})});
    if (schema >= 9)
        bytes = Cat({bytes, Int(0)});
    // Nothing is added after schema 10, so schemas 10 and 11 differ only in the number in the
    // class tag.
    if (schema >= 10)
        bytes = Cat({bytes, Int(0), Doubles({0.002, 0.003, 0.004})});
    return bytes;
}

// The expected settings start as the full set of values, and each condition replaces what a given
// schema could not store. The conditions add up: schema 3 passes through every one from
// MinGCSRecalc down to ETolerance, while schema 9 only has its ETolerance replaced. A field added
// in a new schema needs one more condition here and one more block in OldSchemaBytes.
TEST(CGridGenSettingsTest, ReadsEverySchema)
{
    // Schema 12 is one above the number that is written. It is read with the same body as 11 and
    // must give the same values.
    for (int schema = 0; schema <= 12; ++schema)
    {
        SCOPED_TRACE(schema);
        const Bytes bytes =
            schema == 12 ? Cat({NewClass("CGridGenSettings", 12), UnusualAnisotropicBody()})
                         : OldSchemaBytes(schema);
        ObjRefHolder<CGridGenSettings> expected = Unusual(false);
        expected->GrdType = 0;
        if (schema <= 1)
        {
            // Only the distribution is stored; everything else is a default of a manual grid.
            const auto distrib = expected->NodesDistrib;
            // SetDefaults also overwrites the distribution, hence the copy taken before it and put
            // back after. It must run ahead of the conditions below, because it would turn their
            // GenType 3 back into 1.
            expected->SetDefaults();
            expected->AutomaticGrid = 0;
            expected->NodesDistrib = distrib;
            if (schema == 0)
            {
                for (TGridAxisDistrib& d : expected->NodesDistrib.Data)
                    d.MaxNumCells = 500;
            }
        }
        // For schemas 0 and 1 this undoes the 1 set by SetDefaults; for 2 and 3 the value is
        // already 0.
        if (schema <= 3)
            expected->MinGCSRecalc = 0;
        // The fill-in value 3 is neither the default type 1 nor the 2 of Unusual, so files without
        // a type can be told from new settings.
        if (schema <= 4)
            expected->GenType = 3;
        // Schemas 2 to 7 do carry the aspect ratio 50.5 in their bytes, yet reading replaces it
        // with 100. The stored number must still be consumed.
        if (schema <= 7)
        {
            expected->IsDefaultMaxStretchRatio = 1;
            expected->MaxStretchRatio = 5.0;
            expected->MaxAspectRatio = 100.0;
        }
        if (schema <= 8)
            expected->IsDefaultMaxAspectRatio = 1;
        if (schema <= 9)
            expected->ETolerance = {{0.001, 0.001, 0.001}, 1};
        ExpectSameSettings(*LoadSettings(bytes), *expected);
    }
}

// Out-of-range numbers in a record are corrected while reading instead of being refused. The first
// record uses schema 11 and the second schema 2, so the repairs are not tied to one schema.
TEST(CGridGenSettingsTest, ReadingRepairsToleranceAndCellSize)
{
    // Anisotropic tolerance: 1e-9 is raised to 1e-8, 0 stands for the default 1e-6.
    Bytes bytes = Cat({NewClass("CGridGenSettings", 11), Int(1), Int(1), Int(1),
                          Doubles({100}), Int(0), Doubles({1e-9, 0.0, 5e-6}), Int(1), Int(1),
                          Distrib(1.2, 0.0, 0.5, 7), Int(1), Int(1), Int(0), Int(1),
                          Doubles({5}), Int(1), Int(1), Doubles({0.001})});
    ObjRefHolder<CGridGenSettings> read = LoadSettings(bytes);
    EXPECT_EQ(read->ATolerance.Data[0], 1e-8);
    EXPECT_EQ(read->ATolerance.Data[1], 1e-6);
    EXPECT_EQ(read->ATolerance.Data[2], 5e-6);
    EXPECT_EQ(read->ATolerance.Isotropic, 0);
    // An isotropic distribution with cell size 0: the default count on every axis.
    for (const TGridAxisDistrib& d : read->NodesDistrib.Data)
        EXPECT_TRUE(d == TGridAxisDistrib({1.2, 20, 0.5, 500}));
    // The distribution stays isotropic after its repair, whereas the isotropic zero tolerance in
    // the next record loses its mark.
    EXPECT_EQ(read->NodesDistrib.Isotropic, 1);

    // An isotropic zero tolerance: all three become 1e-6, no longer marked isotropic.
    bytes = Cat({NewClass("CGridGenSettings", 2), Int(1), Int(1), Int(1), Doubles({100}),
                    Int(1), Doubles({0.0}), Int(1), Int(0), Distrib(1.2, 30, 0.5, 7),
                    Distrib(1.2, 1.0, 0.5, 7), Distrib(1.2, 2.0, 0.5, 7)});
    read = LoadSettings(bytes);
    EXPECT_EQ(read->ATolerance.Isotropic, 0);
    for (const double t : read->ATolerance.Data)
        EXPECT_EQ(t, 1e-6);
    // Anisotropic: only the axis of cell size at most 1 is repaired.
    EXPECT_TRUE(read->NodesDistrib.Data[0] == TGridAxisDistrib({1.2, 30, 0.5, 7}));
    // The repair replaces the cell count along with the cell size: the stored 1.0 and 7 become 20
    // and 500. Axis 2, with cell size 2, keeps its count of 7.
    EXPECT_TRUE(read->NodesDistrib.Data[1] == TGridAxisDistrib({1.2, 20, 0.5, 500}));
    EXPECT_TRUE(read->NodesDistrib.Data[2] == TGridAxisDistrib({1.2, 2, 0.5, 7}));

    // A short record raises the archive's error.
    bytes.resize(bytes.size() - 3);
    EXPECT_EQ(ReadFailure<CGridGenSettings>(bytes), CArchiveException::endOfFile);
}

// Covers writing, reading back through text, the shorter isotropic form and reading of partial
// input. Unlike the archive, the JSON form brings the zone kind back, so GrdType stays 1 here.
TEST(CGridGenSettingsTest, JsonFormAndBack)
{
    json value = json::object();
    Unusual(false)->ToJson(value);
    const json distrib = {{"CellSize", 40.0},
                          {"ChangeFactor", 1.1},
                          {"ContextSensitivity", 0.3},
                          {"MaxNumCells", 300.0}};
    EXPECT_EQ(value["GrdType"], 1);
    EXPECT_EQ(value["MaxAspectRatio"], 50.5);
    // The number type matters because FromJson takes a double only from a floating-point member,
    // and the library's comparison would treat an integer of equal value as the same.
    EXPECT_TRUE(value["MaxAspectRatio"].is_number_float());
    EXPECT_EQ(value["ATolerance"],
              json({{"Isotropic", 0}, {"Data0", 2e-6}, {"Data1", 3e-6}, {"Data2", 4e-6}}));
    EXPECT_EQ(value["NodesDistrib"]["Data1"], distrib);
    EXPECT_EQ(value.size(), 14u);

    CGridGenSettings read;
    // Going through text also proves that whole values keep their type: 30 is dumped as 30.0 and
    // parsed as a floating-point number again.
    read.FromJson(json::parse(value.dump()));
    ExpectSameSettings(read, *Unusual(false)); // the zone kind too

    json isotropic = json::object();
    Unusual(true)->ToJson(isotropic);
    EXPECT_EQ(isotropic["ETolerance"], json({{"Isotropic", 1}, {"Data0", 0.002}}));
    EXPECT_FALSE(isotropic["NodesDistrib"].contains("Data1"));
    CGridGenSettings fromIsotropic;
    fromIsotropic.FromJson(isotropic);
    ExpectSameSettings(fromIsotropic, *Unusual(true));

    // Mistyped or missing members keep the field.
    CGridGenSettings kept;
    // The integer 50 does not fit a double field and 2.0 does not fit an int field, so both are
    // ignored. Inside ATolerance, Data0 is missing and Data1 is an integer, so those two keep 1e-6
    // while Data2 is taken. ETolerance is a number instead of an object and is skipped whole.
    kept.FromJson({{"MaxAspectRatio", 50},
                   {"MinCellsInSolids", 2.0},
                   {"GenType", 0},
                   {"ATolerance", {{"Isotropic", 0}, {"Data1", 3}, {"Data2", 5e-6}}},
                   {"NodesDistrib", {{"Data0", {{"CellSize", 7.0}, {"MaxNumCells", 9}}}}},
                   {"ETolerance", 7.0}});
    CGridGenSettings expected;
    // Reading sets the type directly and does not apply the distribution that SetGenType gives for
    // type 0: the sensitivity stays 0.5 instead of becoming 0.75.
    expected.GenType = 0;
    expected.ATolerance.Isotropic = 0;
    expected.ATolerance.Data[2] = 5e-6;
    expected.NodesDistrib.Data[0].CellSize = 7.0;
    expected.NodesDistrib.Data[1].CellSize = 7.0; // isotropic: Data0 serves every axis
    expected.NodesDistrib.Data[2].CellSize = 7.0;
    ExpectSameSettings(kept, expected);
    // A value that is not an object leaves the settings as they are and raises no error.
    kept.FromJson(json::array({1, 2}));
    ExpectSameSettings(kept, expected);
}

// Both schemas share one layout, the mode, the count and the ratio, and writing uses schema 1. The
// mode is stored as its number, so GRID_INS_FROM_HIGH must remain 2 for existing archives to keep
// their meaning.
TEST(CGridInsSettingsTest, ArchiveFormOfBothSchemas)
{
    const CGridInsSettings settings(GRID_INS_FROM_HIGH, 5, 1.25);
    const Bytes body = Cat({Int(2), Int(5), Doubles({1.25})});
    EXPECT_EQ(StoreObject(&settings), Cat({NewClass("CGridInsSettings", 1), body}));
    for (const std::uint16_t schema : {0, 1})
    {
        const ObjRefHolder<CGridInsSettings> read =
            LoadObject<CGridInsSettings>(Cat({NewClass("CGridInsSettings", schema), body}));
        EXPECT_EQ(read->m_nMode, GRID_INS_FROM_HIGH);
        EXPECT_EQ(read->m_nCount, 5);
        EXPECT_EQ(read->m_ratio, 1.25);
    }
    const CGridInsSettings defaults;
    EXPECT_EQ(defaults.m_nMode, GRID_INS_SYMMETRIC);
    EXPECT_EQ(defaults.m_nCount, 1);
    EXPECT_EQ(defaults.m_ratio, 1.0);
}
} // namespace
