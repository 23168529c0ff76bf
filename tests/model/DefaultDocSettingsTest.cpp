// The application's default document settings as model code reads them: built-in values
// without a source or while the source has none, the source's values otherwise.
#include "model/DefaultDocSettings.h"

#include <gtest/gtest.h>

namespace
{
class CFakeDefaults : public IDefaultDocSettingsSource
{
public:
    bool GetDefaultDocSettings(TDefaultDocSettings& settings) const override
    {
        // A source without settings may still touch the record; callers must not rely on it.
        settings.density = -1.0;
        if (!m_bHasSettings)
            return false;
        settings = m_settings;
        return true;
    }

    bool m_bHasSettings = true;
    TDefaultDocSettings m_settings;
};

TEST(DefaultDocSettingsTest, BuiltInValuesAndRegisteredSource)
{
    const TDefaultDocSettings builtIn = GetCurrentDefaultDocSettings();
    EXPECT_EQ(builtIn.ambientTemperature, 293.15);
    EXPECT_EQ(builtIn.gaugePressure, 0.0);
    EXPECT_EQ(builtIn.solidConductivity, 167.473);
    EXPECT_EQ(builtIn.density, 2702.31);
    EXPECT_EQ(builtIn.specificHeat, 879.265);
    EXPECT_EQ(builtIn.emissivity, 0.9);
    EXPECT_EQ(builtIn.solarAbsorptivity, 0.9);
    TDefaultDocSettings untouched;
    untouched.density = 5.0;
    EXPECT_FALSE(GetDefaultDocSettings(untouched));
    EXPECT_EQ(untouched.density, 5.0);

    CFakeDefaults source;
    source.m_settings.density = 1234.0;
    {
        const CDefaultDocSettingsRegistration registration(source);
        EXPECT_EQ(GetCurrentDefaultDocSettings().density, 1234.0);
        source.m_bHasSettings = false;
        EXPECT_EQ(GetCurrentDefaultDocSettings().density, 2702.31)
            << "settings that do not exist yet leave the built-in values whole";
    }
    EXPECT_EQ(SetDefaultDocSettingsSource(nullptr), nullptr) << "the registration is undone";
}
} // namespace
