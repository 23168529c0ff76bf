// The air density ratio the fan sets offer to a fan curve's altitude adjustment: the
// document's reference pressure over standard pressure times 293.15 K over the air's
// temperature (the document's for an interior fan, the fan's own outside air for an enclosure
// fan); 1 for every other set and for a temperature without a ratio.
#include "model/props/CProps_EFN.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_SBL.h"

#include "tests/model/FakeDocumentSource.h"
#include "tests/model/FakeModelDocument.h"

#include <gtest/gtest.h>

TEST(AltitudeFactorTest, FansFollowTheirAir)
{
    struct TCase
    {
        const char* name;
        double pressure;
        double temperature;
        double ambient;
        double fan;
        double enclosureFan;
    };
    const TCase cases[] = {
        {"standard air", 101325.0, 293.15, 293.15, 1.0, 1.0},
        {"high and warm", 81060.0, 313.15, 273.15, 0.8 * 293.15 / 313.15, 0.8 * 293.15 / 273.15},
        {"no temperature", 101325.0, 0.0, -5.0, 1.0, 1.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFakeModelDocument document;
        document.m_globalSettings.m_pressure = c.pressure;
        document.m_globalSettings.m_temperature = c.temperature;
        CProps_FAN fan;
        CProps_EFN enclosureFan;
        enclosureFan.GetAmbientTemperature().SetIndependentValue(c.ambient);
        EXPECT_NEAR(fan.GetAltitudeFactor(&document), c.fan, 1e-12);
        EXPECT_NEAR(enclosureFan.GetAltitudeFactor(&document), c.enclosureFan, 1e-12);
        EXPECT_EQ(CProps_SBL().GetAltitudeFactor(&document), 1.0);

        // Without a document given, the active one counts.
        CFakeDocumentSource source;
        source.m_pDocument = &document;
        const TScopedRegistration<IActiveDocumentSource> registration(source);
        EXPECT_NEAR(fan.GetAltitudeFactor(nullptr), c.fan, 1e-12);
    }
}

TEST(AltitudeFactorTest, WithoutADocumentTheDefaultsCount)
{
    // The headless defaults are standard air.
    EXPECT_NEAR(CProps_FAN().GetAltitudeFactor(nullptr), 1.0, 1e-3);
}
