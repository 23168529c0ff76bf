// The application's default document settings as model code reaches them: the built-in values
// while none are registered, the registered ones for a scope, and the previous ones after it.
#include "model/IDefaultDocSettings.h"

#include "KindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(IDefaultDocSettingsTest, BuiltInValuesUntilSettingsAreRegistered)
{
    EXPECT_FALSE(TRegistry<const IDefaultDocSettings>::IsRegistered());
    const IDefaultDocSettings& builtIn = TRegistry<const IDefaultDocSettings>::Get();
    EXPECT_EQ(builtIn.GetAmbientTemperature(), 293.15);
    EXPECT_EQ(builtIn.GetGaugePressure(), 0.0);
    EXPECT_EQ(builtIn.GetSolidConductivity(), 167.473);
    EXPECT_EQ(builtIn.GetDensity(), 2702.31);
    EXPECT_EQ(builtIn.GetHeatCapacity(), 879.265);
    EXPECT_EQ(builtIn.GetEmissivity(), 0.9);
    EXPECT_EQ(builtIn.GetSolarAbsorptivity(), 0.9);

    kind_test::CFakeDefaultDocSettings outer;
    kind_test::CFakeDefaultDocSettings inner;
    {
        const TScopedRegistration<const IDefaultDocSettings> first(outer);
        EXPECT_TRUE(TRegistry<const IDefaultDocSettings>::IsRegistered());
        EXPECT_EQ(&TRegistry<const IDefaultDocSettings>::Get(), &outer);
        {
            const TScopedRegistration<const IDefaultDocSettings> second(inner);
            EXPECT_EQ(&TRegistry<const IDefaultDocSettings>::Get(), &inner);
        }
        EXPECT_EQ(&TRegistry<const IDefaultDocSettings>::Get(), &outer);
    }
    EXPECT_FALSE(TRegistry<const IDefaultDocSettings>::IsRegistered());
    EXPECT_EQ(&TRegistry<const IDefaultDocSettings>::Get(), &builtIn);
}
} // namespace
