// Tests of clamping points into the domain box.
#include "viewer/fields/DomainClamp.h"

#include <gtest/gtest.h>

#include <limits>

// Clamps a table of points in place and expects each coordinate unchanged, or moved to
// kDomainClampMargin inside the side it reached or passed.
TEST(DomainClampTest, CoordinatesStayJustInsideTheBox)
{
    // Lower bounds differ per axis, so mixing them up fails.
    const TPoint3D lower{0, -1, 10};
    const TPoint3D upper{1, 1, 20};
    const double m = kDomainClampMargin;
    struct TCase
    {
        const char* name;
        TPoint3D in;
        TPoint3D out;
    };
    const TCase cases[] = {
        {"inside", {0.5, 0, 15}, {0.5, 0, 15}},
        {"on the lower sides", {0, -1, 10}, {m, -1 + m, 10 + m}},
        {"on the upper sides", {1, 1, 20}, {1 - m, 1 - m, 20 - m}},
        {"beyond", {-5, 7, 1e300}, {m, 1 - m, 20 - m}},
        {"closer than the margin", {m / 2, 0, 15}, {m, 0, 15}},
        {"not a number", {std::numeric_limits<double>::quiet_NaN(), 0, 15}, {m, 0, 15}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The clamp overwrites its argument; the table is const.
        TPoint3D p = c.in;
        ClampToDomain(lower, upper, p);
        // A NaN left in place would fail here, since NaN equals nothing.
        EXPECT_DOUBLE_EQ(p.x, c.out.x);
        EXPECT_DOUBLE_EQ(p.y, c.out.y);
        EXPECT_DOUBLE_EQ(p.z, c.out.z);
    }
}
