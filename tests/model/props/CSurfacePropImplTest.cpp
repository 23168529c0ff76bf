// CSurfacePropImpl and CSurfacePropConstImpl: a value per side of a surface, both sides
// possibly one double; the index argument selects nothing.
#include "model/props/CSurfacePropImpl.h"

#include "foundation/TObjRef.h"

#include <gtest/gtest.h>

namespace
{
TEST(CSurfacePropImplTest, SidesAndSharedDouble)
{
    double minus = 0.1;
    double plus = 0.2;
    const TObjRef<ISurfaceProp> sides(new CSurfacePropImpl(&minus, &plus));
    EXPECT_EQ(sides->Get(0, 0), 0.1);
    EXPECT_EQ(sides->Get(2, 1), 0.2) << "any index";
    sides->Set(1, 1, 0.7);
    EXPECT_EQ(plus, 0.7);
    EXPECT_EQ(minus, 0.1);
    sides->SetBoth(0.9);
    EXPECT_EQ(minus, 0.9);
    EXPECT_EQ(plus, 0.9);

    double both = 0.3;
    const TObjRef<ISurfaceProp> shared(new CSurfacePropImpl(&both, &both));
    shared->Set(0, 0, 0.4);
    EXPECT_EQ(shared->Get(0, 1), 0.4);

    static const double kConstant = 1.0;
    const TObjRef<ISurfacePropConst> constant(new CSurfacePropConstImpl(&kConstant, &kConstant));
    EXPECT_EQ(constant->Get(0, 1), 1.0);
}
} // namespace
