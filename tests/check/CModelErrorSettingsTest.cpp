// The model-check settings' stored form against hand-built bytes, with the rows older
// schemas lack and a long table cut to the rows this program knows.
#include "check/CModelErrorSettings.h"

#include "tests/document/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace settings_bytes;
using Row = CModelErrorSettings::TCategory;

Bytes Rows(const std::vector<Row>& rows)
{
    Bytes bytes = Int(static_cast<std::int32_t>(rows.size()));
    for (const Row& row : rows)
        bytes = Cat({bytes, Int(row.bit), Int(row.canSwitch), Int(row.isOn),
                        Int(row.warnBeforeRun)});
    return bytes;
}

Bytes Limits()
{
    return Cat({Dbl(60.0), Dbl(900.0), Dbl(20.0), Dbl(5.0)});
}

TEST(CModelErrorSettingsTest, DefaultsAndStoredForm)
{
    CModelErrorSettings settings;
    ASSERT_EQ(settings.GetCategories().size(), 11u);
    EXPECT_EQ(settings.GetCategories().front(), (Row{4, 0, 1, 0}));
    EXPECT_EQ(*settings.FindCategory(16), (Row{16, 1, 1, 0}));
    EXPECT_EQ(*settings.FindCategory(2048), (Row{2048, 0, 1, 1}));
    EXPECT_EQ(settings.FindCategory(2), nullptr);

    settings.fFanVelocityLimit = 60.0;
    settings.fConductivityLimit = 900.0;
    settings.bAutoUpdate = 0;
    const Bytes stored = StoreObject(&settings);
    EXPECT_EQ(stored, Cat({NewClass("CModelErrorSettings", 3), Limits(),
                              Rows(settings.GetCategories()), Int(0)}));
    const auto back = LoadObject<CModelErrorSettings>(stored);
    EXPECT_EQ(back->GetCategories(), settings.GetCategories());
    EXPECT_EQ(back->bAutoUpdate, 0);
    EXPECT_EQ(back->fFanVelocityLimit, 60.0);
}

TEST(CModelErrorSettingsTest, OlderSchemasGainTheirMissingRows)
{
    const std::vector<Row> nine = {{4, 0, 1, 0},   {8, 1, 1, 0},   {16, 1, 1, 0},
                                   {32, 1, 1, 1},  {64, 1, 1, 1},  {128, 1, 0, 1},
                                   {256, 1, 1, 1}, {512, 1, 1, 1}, {1024, 1, 1, 1}};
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
        const auto settings = LoadObject<CModelErrorSettings>(
            Cat({NewClass("CModelErrorSettings", test.schema), Limits(), Rows(test.stored)}));
        ASSERT_EQ(settings->GetCategories().size(), 11u);
        EXPECT_EQ(settings->GetCategories()[5], (Row{128, 1, test.schema <= 1 ? 0 : 1, 1}));
        EXPECT_EQ(settings->GetCategories()[9], (Row{2048, 0, 1, 1}));
        EXPECT_EQ(settings->GetCategories()[10], (Row{4096, 1, 1, 0}));
        EXPECT_EQ(settings->bAutoUpdate, 1);
    }
}

TEST(CModelErrorSettingsTest, LongTablesKeepElevenRowsAndBadCountsFail)
{
    std::vector<Row> thirteen = CModelErrorSettings().GetCategories();
    thirteen.push_back({8192, 1, 1, 1});
    thirteen.push_back({16384, 1, 1, 1});
    const auto settings = LoadObject<CModelErrorSettings>(
        Cat({NewClass("CModelErrorSettings", 3), Limits(), Rows(thirteen), Int(1)}));
    EXPECT_EQ(settings->GetCategories().size(), 11u);
    EXPECT_EQ(settings->FindCategory(8192), nullptr);

    const Bytes head = Cat({NewClass("CModelErrorSettings", 3), Limits()});
    EXPECT_EQ(ReadFailure<CModelErrorSettings>(Cat({head, Int(-1)})),
              CArchiveException::genericException);
    EXPECT_EQ(ReadFailure<CModelErrorSettings>(Cat({head, Int(0x7FFFFFFF)})),
              CArchiveException::endOfFile);
    EXPECT_EQ(ReadFailure<CModelErrorSettings>(
                  Cat({NewClass("CModelErrorSettings", 4), Limits(), Rows({}), Int(1)})),
              CArchiveException::badSchema);
}
} // namespace
