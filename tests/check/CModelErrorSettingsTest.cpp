// The model-check settings' stored form against hand-built bytes, with the rows older
// schemas lack and a long table cut to the rows this program knows.
#include "check/CModelErrorSettings.h"

#include "check/CModelError.h"

#include "tests/document/SettingsTestSupport.h"

#include "model/shapes/CCompGeom.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace settings_bytes;
using Row = CModelErrorSettings::TCategory;

// Builds the stored table: a 32-bit row count, then four integers a row in the order bit,
// canSwitch, isOn, warnBeforeRun. An empty table is just the count 0.
Bytes Rows(const std::vector<Row>& rows)
{
    Bytes bytes = Int(static_cast<std::int32_t>(rows.size()));
    for (const Row& row : rows)
        bytes = Cat({bytes, Int(row.bit), Int(row.canSwitch), Int(row.isOn),
                        Int(row.warnBeforeRun)});
    return bytes;
}

// The four limits as they stand between the class header and the table. The first two are the fan
// velocity and conductivity limits the first test sets; that test leaves the other two alone, so
// 20 and 5 must be the defaults.
Bytes Limits()
{
    return Cat({Dbl(60.0), Dbl(900.0), Dbl(20.0), Dbl(5.0)});
}

// Builds a conflict with just its two paths filled in. The caller hands it on to AddError, and the
// order of the paths matters to the tests that swap them.
std::unique_ptr<CComponentConflict> Conflict(const char* first, const char* second)
{
    auto conflict = std::make_unique<CComponentConflict>();
    conflict->m_strFirstPath = first;
    conflict->m_strSecondPath = second;
    return conflict;
}

/// One finding of each family.
void AddOneOfEach(CModelErrorSettings& settings)
{
    // The order of these seven calls is relied on: the spacing warning is the first warning in the
    // list and the miscellaneous one the last.
    EXPECT_TRUE(settings.AddError(Conflict("/A", "/B")));
    EXPECT_TRUE(settings.AddError(std::make_unique<CCompPropsConflict>()));
    EXPECT_TRUE(settings.AddError(std::make_unique<CCloseSpcWarning>()));
    EXPECT_TRUE(settings.AddError(std::make_unique<CMatingWarning>()));
    EXPECT_TRUE(settings.AddError(std::make_unique<CPropsFanVWarning>("/Fan", 60.0)));
    EXPECT_TRUE(settings.AddError(std::make_unique<CPropsTCWarning>("/Block", 2000.0)));
    EXPECT_TRUE(settings.AddError(std::make_unique<CPropsMiscWarning>()));
}

TEST(CModelErrorSettingsTest, DefaultsAndStoredForm)
{
    CModelErrorSettings settings;
    ASSERT_EQ(settings.GetCategories().size(), 11u);
    // A row reads bit, canSwitch, isOn, warnBeforeRun, so this category is on and cannot be
    // switched.
    EXPECT_EQ(settings.GetCategories().front(), (Row{4, 0, 1, 0}));
    EXPECT_EQ(*settings.FindCategory(16), (Row{16, 1, 1, 0}));
    EXPECT_EQ(*settings.FindCategory(2048), (Row{2048, 0, 1, 1}));
    // A bit without a row gives null, not a default row.
    EXPECT_EQ(settings.FindCategory(2), nullptr);

    // These two values repeat the first two of Limits, so the expected bytes below can use that
    // helper.
    settings.fFanVelocityLimit = 60.0;
    settings.fConductivityLimit = 900.0;
    settings.bAutoUpdate = 0;
    const Bytes stored = StoreObject(&settings);
    // The automatic update flag comes last, after the table. It is set to 0 above because a
    // missing flag loads as 1, so reading back 0 proves that it was stored.
    EXPECT_EQ(stored, Cat({NewClass("CModelErrorSettings", 3), Limits(),
                              Rows(settings.GetCategories()), Int(0)}));
    const auto back = LoadObject<CModelErrorSettings>(stored);
    EXPECT_EQ(back->GetCategories(), settings.GetCategories());
    EXPECT_EQ(back->bAutoUpdate, 0);
    EXPECT_EQ(back->fFanVelocityLimit, 60.0);
}

TEST(CModelErrorSettingsTest, OlderSchemasGainTheirMissingRows)
{
    // The table as schema 0 keeps it, without rows 2048 and 4096. Category 128 is off here
    // although it is on by default, which shows whether loading keeps the stored state.
    const std::vector<Row> nine = {{4, 0, 1, 0},   {8, 1, 1, 0},   {16, 1, 1, 0},
                                   {32, 1, 1, 1},  {64, 1, 1, 1},  {128, 1, 0, 1},
                                   {256, 1, 1, 1}, {512, 1, 1, 1}, {1024, 1, 1, 1}};
    // Schema 1 already has row 2048 and lacks just 4096.
    std::vector<Row> ten = nine;
    ten.push_back({2048, 0, 1, 1});
    struct Case
    {
        std::uint16_t schema;
        std::vector<Row> stored;
    };
    for (const Case& test : {Case{0, nine}, Case{1, ten}, Case{2, CModelErrorSettings()
                                                                      .GetCategories()}})
    {
        SCOPED_TRACE(test.schema);
        // No automatic update flag follows the table, since these three schemas do not store one;
        // it must load as 1.
        const auto settings = LoadObject<CModelErrorSettings>(
            Cat({NewClass("CModelErrorSettings", test.schema), Limits(), Rows(test.stored)}));
        ASSERT_EQ(settings->GetCategories().size(), 11u);
        // The off state stored in the first two cases survives loading, while the schema 2 case
        // stores the defaults and so has 128 on.
        EXPECT_EQ(settings->GetCategories()[5], (Row{128, 1, test.schema <= 1 ? 0 : 1, 1}));
        // For schema 0 this row has to be added by the loader, in the same place where schema 1
        // stores it.
        EXPECT_EQ(settings->GetCategories()[9], (Row{2048, 0, 1, 1}));
        EXPECT_EQ(settings->GetCategories()[10], (Row{4096, 1, 1, 0}));
        EXPECT_EQ(settings->bAutoUpdate, 1);
    }
}

TEST(CModelErrorSettingsTest, LongTablesKeepElevenRowsAndBadCountsFail)
{
    // Eleven known rows and two more make thirteen; the two unknown ones must not survive loading.
    std::vector<Row> thirteen = CModelErrorSettings().GetCategories();
    thirteen.push_back({8192, 1, 1, 1});
    thirteen.push_back({16384, 1, 1, 1});
    const auto settings = LoadObject<CModelErrorSettings>(
        Cat({NewClass("CModelErrorSettings", 3), Limits(), Rows(thirteen), Int(1)}));
    EXPECT_EQ(settings->GetCategories().size(), 11u);
    EXPECT_EQ(settings->FindCategory(8192), nullptr);

    const Bytes head = Cat({NewClass("CModelErrorSettings", 3), Limits()});
    // A negative count is refused as malformed. The huge count after it has no rows behind it, so
    // the data ends before the table does.
    EXPECT_EQ(ReadFailure<CModelErrorSettings>(Cat({head, Int(-1)})),
              CArchiveException::genericException);
    EXPECT_EQ(ReadFailure<CModelErrorSettings>(Cat({head, Int(0x7FFFFFFF)})),
              CArchiveException::endOfFile);
    // Schema 4 is newer than the one the settings write, and it is refused even though the bytes
    // after it are well formed.
    EXPECT_EQ(ReadFailure<CModelErrorSettings>(
                  Cat({NewClass("CModelErrorSettings", 4), Limits(), Rows({}), Int(1)})),
              CArchiveException::badSchema);
}

TEST(CModelErrorSettingsTest, AComponentConflictBetweenTheSamePairIsListedOnce)
{
    CModelErrorSettings settings;
    EXPECT_TRUE(settings.AddError(Conflict("/A", "/B")));
    // The pair has no direction: /B with /A repeats /A with /B and is refused.
    EXPECT_FALSE(settings.AddError(Conflict("/B", "/A")));
    EXPECT_FALSE(settings.AddError(Conflict("/A", "/B")));
    EXPECT_TRUE(settings.AddError(Conflict("/A", "/b"))) << "paths compare case by case";
    EXPECT_TRUE(settings.AddError(Conflict("/A", "/C")));
    EXPECT_TRUE(settings.AddError(std::make_unique<CCloseSpcWarning>()));
    EXPECT_TRUE(settings.AddError(std::make_unique<CCloseSpcWarning>()))
        << "other findings are kept however alike";
    // A null finding is refused and leaves the list as it was.
    EXPECT_FALSE(settings.AddError(nullptr));
    // The five are /A with /B, /A with /b, /A with /C and the two spacing warnings. The mask ~0
    // has every bit set, so it selects all kinds.
    EXPECT_EQ(settings.CountErrors(~0), 5);
    // Paths that join to the same text are still different pairs.
    EXPECT_TRUE(settings.AddError(Conflict("/A/B", "/C")));
    EXPECT_TRUE(settings.AddError(Conflict("/A", "/B/C")));
    // Run together, this pair and the two before it all read /A/B/C, so the duplicate check must
    // keep the two paths apart. An empty second path is accepted.
    EXPECT_TRUE(settings.AddError(Conflict("/A/B/C", "")));
}

TEST(CModelErrorSettingsTest, ARemovedComponentConflictMayBeListedAgain)
{
    CModelErrorSettings settings;
    ASSERT_TRUE(settings.AddError(Conflict("/A", "/B")));
    ASSERT_TRUE(settings.AddError(Conflict("/A", "/C")));
    ASSERT_TRUE(settings.AddError(std::make_unique<CCloseSpcWarning>()));
    // Removing findings of another kind must not make the set of known pairs forget /A with /B.
    settings.RemoveErrors(MODEL_ERROR_CLOSE_SPACING);
    EXPECT_FALSE(settings.AddError(Conflict("/B", "/A"))) << "other findings removed only";
    settings.RemoveErrorsIf(MODEL_ERROR_COMPONENTS,
                            [](const CModelError& error)
                            {
                                // The cast holds because the mask limits the removal to component
                                // conflicts; a wider mask would need a check of the type first.
                                const auto& conflict = static_cast<const CComponentConflict&>(error);
                                return conflict.m_strSecondPath == "/C";
                            });
    EXPECT_TRUE(settings.AddError(Conflict("/C", "/A"))) << "its own record was removed";
    EXPECT_FALSE(settings.AddError(Conflict("/A", "/B")));
    // Removal by kind and Clear both have to forget the pairs along with the findings, or the
    // pairs added afterwards would be refused as repeats.
    settings.RemoveErrors(MODEL_ERROR_COMPONENTS);
    EXPECT_TRUE(settings.AddError(Conflict("/A", "/B")));
    settings.Clear();
    EXPECT_TRUE(settings.AddError(Conflict("/A", "/B")));
    EXPECT_TRUE(settings.AddError(Conflict("/A", "/C")));
    EXPECT_EQ(settings.CountErrors(~0), 2);
}

TEST(CModelErrorSettingsTest, FindingsAreCountedListedAndRemovedByKindBits)
{
    CModelErrorSettings settings;
    AddOneOfEach(settings);
    // A mask may cover several kinds. The two conflicts and the five warnings make up the seven
    // findings, and the last mask matches none of them.
    struct TCase
    {
        int mask;
        int count;
    } const cases[] = {
        {MODEL_ERROR_CONFLICT, 2},      {MODEL_ERROR_WARNING, 5},
        {MODEL_ERROR_PROPS_WARNING, 3}, {MODEL_ERROR_FAN_VELOCITY, 1},
        {MODEL_ERROR_MATES, 1},         {MODEL_ERROR_PROPS_CONFLICT, 1},
        {0x20 | 0x40 | 0x8, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(settings.CountErrors(c.mask), c.count);
        // The vector starts with a stale null entry, so the size matches only if GetErrors empties
        // it before filling.
        std::vector<CModelError*> listed{nullptr};
        settings.GetErrors(c.mask, listed);
        EXPECT_EQ(static_cast<int>(listed.size()), c.count);
    }
    std::vector<CModelError*> warnings;
    settings.GetErrors(MODEL_ERROR_WARNING, warnings);
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_NE(dynamic_cast<CCloseSpcWarning*>(warnings[0]), nullptr) << "in list order";
    EXPECT_NE(dynamic_cast<CPropsMiscWarning*>(warnings[4]), nullptr);

    // Neither of these bits belongs to a finding in the list, so all seven stay. Removing the
    // three property warnings then leaves four.
    settings.RemoveErrors(0x40);
    settings.RemoveErrors(0x20);
    EXPECT_EQ(settings.CountErrors(~0), 7);
    settings.RemoveErrors(MODEL_ERROR_PROPS_WARNING);
    EXPECT_EQ(settings.CountErrors(~0), 4);
    // Going back to the defaults also drops the findings, not just the category states.
    settings.ResetDefaults();
    EXPECT_EQ(settings.CountErrors(~0), 0);
}

TEST(CModelErrorSettingsTest, RunWarningsFollowTheCategoriesThatAreOn)
{
    CModelErrorSettings settings;
    AddOneOfEach(settings);
    // Of the seven findings, the two conflicts and the mating warning do not count towards the
    // warnings before a run.
    EXPECT_EQ(settings.CountRunWarnings(), 4) << "fan, conductivity, miscellaneous, spacing";
    settings.SetCheckState(MODEL_ERROR_FAN_VELOCITY, 0);
    EXPECT_EQ(settings.GetCheckState(MODEL_ERROR_FAN_VELOCITY), 0);
    EXPECT_EQ(settings.CountRunWarnings(), 3);
    // Both categories are locked on: switching them off is ignored without an error.
    for (const int locked : {MODEL_ERROR_COMPONENTS, MODEL_ERROR_PROPS_CONFLICT})
    {
        SCOPED_TRACE(locked);
        EXPECT_EQ(settings.IsCheckEnabled(locked), 0);
        settings.SetCheckState(locked, 0);
        EXPECT_EQ(settings.GetCheckState(locked), 1);
    }
    EXPECT_EQ(settings.IsCheckEnabled(MODEL_ERROR_MATES), 1);
    EXPECT_EQ(settings.IsCheckEnabled(3), 0);
    EXPECT_EQ(settings.GetCheckState(3), 0);
    // Setting an unknown bit must not add a row for it, so the table keeps its eleven.
    settings.SetCheckState(3, 1);
    EXPECT_EQ(settings.GetCategories().size(), 11u);
}

TEST(CModelErrorSettingsTest, ComponentConflictsDescribeThemselves)
{
    // The text is made from the kinds, shape codes and sub-kind alone, so no component is needed.
    // A box goes by its kind, a cylinder in its place by its shape; -1 stands where there is no
    // shape code.
    struct TCase
    {
        const char* name;
        const char* firstKind;
        int firstGeom;
        const char* secondKind;
        int secondGeom;
        int subKind;
        const char* text;
    } const cases[] = {
        {"two blocks", "Solid Block", GEOM_BOX, "Plate", GEOM_RECT, 0,
         "Intersection and/or touching between Solid Block and Plate"},
        {"a shape named by its shape", "Solid Block", GEOM_CYLINDER, "Plate", GEOM_RECT, 0,
         "Intersection and/or touching between Cylinder and Plate"},
        {"outside the enclosure", "Enclosure", -1, "Plate", GEOM_RECT, 0,
         "Object is outside of Enclosure"},
        {"a zone is no enclosure", "Grid Zone", -1, "Plate", GEOM_RECT, 0,
         "Intersection and/or touching between Grid Zone and Plate"},
        {"fluid regions", "Fluid Region", GEOM_BOX, "Fluid Region", GEOM_BOX,
         CComponentConflict::kRegionsDiffer, "Connected regions must have the same properties"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CComponentConflict conflict;
        conflict.m_strFirstKind = c.firstKind;
        conflict.m_nFirstGeom = c.firstGeom;
        conflict.m_strSecondKind = c.secondKind;
        conflict.m_nSecondGeom = c.secondGeom;
        conflict.m_nSubKind = c.subKind;
        EXPECT_EQ(conflict.GetDescription(), CString(c.text));
    }
}
} // namespace

TEST(CModelErrorSettingsTest, StoredTablesKeepTheKnownCategoriesOnceEach)
{
    const std::vector<Row> defaults = CModelErrorSettings().GetCategories();
    // Rows of categories this program does not know, ahead of the known ones.
    std::vector<Row> foreignFirst = {{8192, 1, 1, 1}, {16384, 1, 1, 1}};
    foreignFirst.insert(foreignFirst.end(), defaults.begin(), defaults.end());
    // A schema-0 table that already holds every row: the rows the schema adds are there.
    const std::vector<Row> full = defaults;
    // A repeated row whose copy would switch the category off.
    std::vector<Row> repeated = defaults;
    // The copy comes last, so the first row for a category is the one that must win.
    repeated.push_back({128, 1, 0, 1});
    struct TCase
    {
        const char* name;
        int schema;
        std::vector<Row> stored;
    };
    for (const TCase& c : {TCase{"foreign rows first", 3, foreignFirst},
                           TCase{"schema 0 with every row", 0, full},
                           TCase{"a repeated row", 3, repeated}})
    {
        SCOPED_TRACE(c.name);
        // Schema 3 ends with the automatic update flag, and schema 0 ends with the table.
        Bytes bytes = Cat({NewClass("CModelErrorSettings", c.schema), Limits(), Rows(c.stored)});
        if (c.schema == 3)
            bytes = Cat({bytes, Int(1)});
        const auto settings = LoadObject<CModelErrorSettings>(bytes);
        // Equality rules out foreign, doubled and lost rows. With the foreign rows first, cutting
        // the table to eleven before dropping them would lose the last two known categories.
        EXPECT_EQ(settings->GetCategories(), defaults);
        EXPECT_EQ(settings->GetCheckState(128), 1);
    }
}
