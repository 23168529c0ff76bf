// The cap's area and the ellipsoid area it rests on: Legendre's formula with the elliptic
// integrals by the midpoint rule over 1000 intervals, checked against a long-double evaluation of
// the same rule, the closed forms of spheroids and the exact integrals; flat and tiny ellipsoids.
#include "model/shapes/CGeom_Cap.h"

#include "tests/model/GeomTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr double kPi = M_PI;

/// The midpoint rule of the elliptic integrals in long double, for semi-axes A > B > C > 0.
double MidpointArea(long double A, long double B, long double C)
{
    const long double f = std::sqrt(A * A - C * C);
    const long double phi = std::asin(f / A);
    const long double k2 = A * A * (B * B - C * C) / (B * B * f * f);
    const long double h = phi / 1000;
    long double e = 0;
    long double g = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const long double s = std::sin((i + 0.5L) * h);
        e += std::sqrt(1 - k2 * s * s);
        g += 1 / std::sqrt(1 - k2 * s * s);
    }
    return static_cast<double>(2 * M_PIl * (C * C + B * (e * h * f + g * h * C * C / f)));
}

/// Legendre's formula with the exact incomplete elliptic integrals.
double ExactArea(double A, double B, double C)
{
    const double f = std::sqrt(A * A - C * C);
    const double phi = std::asin(f / A);
    const double k = std::sqrt(A * A * (B * B - C * C) / (B * B * f * f));
    return 2 * kPi * (C * C + B * (std::ellint_2(k, phi) * f + std::ellint_1(k, phi) * C * C / f));
}

TEST(CGeom_CapTest, EllipsoidAreaByTheMidpointRule)
{
    const struct
    {
        double a, b, c;
        double about;
    } cases[] = {
        {3, 2, 1, 48.88},
        {1, 1, 0.5, 8.67},
        {2, 1, 1, 21.48},
        {0.02, 0.015, 0.004, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        const double area = GetEllipsoidArea(c.a, c.b, c.c);
        if (c.about != 0)
        {
            EXPECT_NEAR(area, c.about, 0.005);
        }
        EXPECT_NEAR(area, MidpointArea(c.a, c.b, c.c), 1e-13 * area);
        if (c.a != c.b)
        {
            EXPECT_NEAR(area, ExactArea(c.a, c.b, c.c), 1e-6 * area);
        }
    }

    // A prolate spheroid (k = 0) and an oblate one against their closed forms.
    const double e = std::sqrt(0.75);
    EXPECT_NEAR(GetEllipsoidArea(2, 1, 1), 2 * kPi * (1 + 2 * std::asin(e) / e), 1e-12);
    EXPECT_NEAR(GetEllipsoidArea(1, 1, 0.5), 2 * kPi * (1 + 0.25 / e * std::atanh(e)), 1e-6);
}

TEST(CGeom_CapTest, EllipsoidAreaEdgeCases)
{
    EXPECT_DOUBLE_EQ(GetEllipsoidArea(2, 2, 2), 16 * kPi);
    for (const auto& axes : {std::array<double, 3>{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {0, 0, 0}})
        EXPECT_EQ(GetEllipsoidArea(axes[0], axes[1], axes[2]), 0.0);

    // The order and the signs of the semi-axes do not matter.
    std::array<double, 3> axes = {1, 2, 3};
    const double area = GetEllipsoidArea(3, 2, 1);
    do
    {
        EXPECT_EQ(GetEllipsoidArea(axes[0], axes[1], axes[2]), area);
        EXPECT_EQ(GetEllipsoidArea(-axes[0], axes[1], -axes[2]), area);
    } while (std::next_permutation(axes.begin(), axes.end()));

    // A small ellipsoid keeps its area: 10 µm across is well above the smallest object size.
    EXPECT_NEAR(GetEllipsoidArea(5e-6, 5e-6, 1e-5), GetEllipsoidArea(5, 5, 10) * 1e-12,
                1e-9 * GetEllipsoidArea(5, 5, 10) * 1e-12);
}

TEST(CGeom_CapTest, CapArea)
{
    const struct
    {
        TPoint3D size;
        double area;
    } cases[] = {
        {{2, 2, 1}, 3 * kPi},
        {{2, 2, 0}, kPi},
        {{4, 2, 0}, 2 * kPi},
        {{4, 2, 1}, 2 * kPi + GetEllipsoidArea(2, 1, 1) / 2},
        {{6, 4, 1}, 6 * kPi + GetEllipsoidArea(3, 2, 1) / 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size.x << " " << c.size.y << " " << c.size.z);
        const GeomRef cap = MakeGeom(GEOM_CAP, c.size);
        EXPECT_NEAR(cap->GetSurfaceArea(), c.area, 1e-12 * c.area);
        EXPECT_NEAR(cap->GetVolume(), kPi * c.size.x * c.size.y * c.size.z / 6, 1e-15);
    }
}

TEST(CGeom_CapTest, SizeValidity)
{
    const CGeom_Cap cap;
    EXPECT_TRUE(cap.IsSizeValid({1, 0, 0}));
    EXPECT_FALSE(cap.IsSizeValid({1e-6, 1, 1}));
    EXPECT_FALSE(cap.IsSizeValid({1, 1, -1e-9}));
}

TEST(CGeom_CapTest, DomeRingsLieOnTheEllipsoid)
{
    const GeomRef cap = MakeGeom(GEOM_CAP, {4, 2, 3});
    std::unique_ptr<CShapeMesh> mesh;
    ASSERT_TRUE(cap->GetVertices(mesh, CTransform()));
    EXPECT_EQ(mesh->GetPoint(0), TPoint3D({2, 1, 3}));
    for (int i = 1; i < mesh->GetPointCount(); ++i)
    {
        const TPoint3D& p = mesh->GetPoint(i);
        const double r = (p.x - 2) * (p.x - 2) / 4 + (p.y - 1) * (p.y - 1) + p.z * p.z / 9;
        EXPECT_NEAR(r, 1.0, 1e-12) << i;
    }
    // Ring 0 at the base, ring 4 at 72 degrees up.
    EXPECT_EQ(mesh->GetPoint(1), TPoint3D({4, 1, 0}));
    EXPECT_NEAR(mesh->GetPoint(81).z, 3 * std::sin(0.4 * kPi), 1e-15);
}
} // namespace
