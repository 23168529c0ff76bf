// The loss coefficients of perforated plates and grilles against values worked out by hand,
// and the inputs that make them infinite or undefined, which give no value.
#include "model/props/PorousLossCoefficients.h"

#include "tests/model/LossCoefficientCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace loss_cases;
// NaN makes every ordered comparison false, so a test such as "x <= 0" lets it through; the rows
// using it need a check that expects this.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(PorousLossCoefficients, PlateMatchesTheTables)
{
    for (const TPlateCase& c : kPlateCases)
    {
        SCOPED_TRACE(c.name);
        // The fields are filled by position and are all doubles, so two swapped values would still
        // compile: hole diameter, velocity, open ratio, thickness.
        const auto value = ComputePlateLossCoefficient(
            {c.holeDiameter, c.reVelocity, c.openRatio, c.thickness}, kViscosity);
        // Reading an empty optional is undefined, so the test stops here and the remaining cases
        // are not run.
        ASSERT_TRUE(value.has_value());
        EXPECT_NEAR(*value, c.expected, Tolerance(c.expected));
    }
}

TEST(PorousLossCoefficients, GrilleMatchesTheTables)
{
    for (const TGrilleCase& c : kGrilleCases)
    {
        SCOPED_TRACE(c.name);
        // By position again: slat pitch, slat thickness, slat angle, thickness, width.
        const auto value = ComputeGrilleLossCoefficient(
            {c.slatPitch, c.slatThickness, c.slatAngle, c.thickness, c.width});
        ASSERT_TRUE(value.has_value());
        EXPECT_NEAR(*value, c.expected, Tolerance(c.expected));
    }
}

// Each of these would divide by zero, take the root of a negative number or carry a NaN.
TEST(PorousLossCoefficients, PlateInputsWithoutACoefficient)
{
    const TPerforatedPlate good{0.001, 2.0, 0.5, 0.001};
    // The plate that most rows vary must itself give a value; otherwise those rows would pass
    // whatever their changed input did.
    ASSERT_TRUE(ComputePlateLossCoefficient(good, kViscosity).has_value());
    const struct
    {
        const char* name;
        // With both diameter and velocity negative, their product is 0.002, the same as for the
        // good plate, so a check of the product alone would miss that row.
        TPerforatedPlate plate;
        double viscosity;
    } cases[] = {
        {"closed plate", {0.001, 2.0, 0.0, 0.001}, kViscosity},
        {"open ratio above 1", {0.001, 2.0, 1.2, 0.001}, kViscosity},
        {"negative open ratio", {0.001, 2.0, -0.5, 0.001}, kViscosity},
        {"zero thickness", {0.001, 2.0, 0.5, 0.0}, kViscosity},
        {"negative thickness", {0.001, 2.0, 0.5, -0.001}, kViscosity},
        {"zero velocity: Re 0", {0.001, 0.0, 0.5, 0.001}, kViscosity},
        {"zero diameter: Re 0", {0.0, 2.0, 0.5, 0.001}, kViscosity},
        {"negative diameter and velocity", {-0.001, -2.0, 0.5, 0.001}, kViscosity},
        {"zero viscosity", good, 0.0},
        {"negative viscosity", good, -1e-5},
        {"NaN viscosity", good, kNaN},
        {"infinite velocity", {0.001, kInf, 0.5, 0.001}, kViscosity},
        {"NaN open ratio", {0.001, 2.0, kNaN, 0.001}, kViscosity},
        {"NaN thickness", {0.001, 2.0, 0.5, kNaN}, kViscosity},
        {"thickness so small the result overflows", {0.001, 0.075, 1e-3, 1e-308}, kViscosity},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The overflow row has inputs that are all positive and finite. Even 1 / 1e-308 is 1e308
        // and still finite, so the result itself has to be checked too.
        EXPECT_FALSE(ComputePlateLossCoefficient(c.plate, c.viscosity).has_value());
    }
}

TEST(PorousLossCoefficients, GrilleInputsWithoutACoefficient)
{
    const struct
    {
        const char* name;
        // Pitch, slat thickness, slat angle, thickness, width. The first two give the open ratio:
        // 1 - 0.002 / 0.01 = 0.8, but -0.002 gives 1.2 and 0.02 gives -1.
        TGrille grille;
    } cases[] = {
        {"slats as thick as the pitch: no gap", {0.01, 0.01, 0.0, 0.001, 0.1}},
        {"slats thicker than the pitch", {0.01, 0.02, 0.0, 0.001, 0.1}},
        {"negative slat thickness: open ratio above 1", {0.01, -0.002, 0.0, 0.001, 0.1}},
        {"zero pitch", {0.0, 0.0, 0.0, 0.001, 0.1}},
        {"negative pitch", {-0.01, -0.02, 0.0, 0.001, 0.1}},
        {"zero thickness", {0.01, 0.002, 0.0, 0.0, 0.1}},
        {"zero width: no hydraulic diameter", {0.01, 0.002, 0.0, 0.001, 0.0}},
        {"negative width", {0.01, 0.002, 0.0, 0.001, -0.1}},
        {"NaN angle", {0.01, 0.002, kNaN, 0.001, 0.1}},
        {"infinite width", {0.01, 0.002, 0.0, 0.001, kInf}},
        {"NaN pitch", {kNaN, 0.002, 0.0, 0.001, 0.1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ComputeGrilleLossCoefficient(c.grille).has_value());
    }
}

// Both ends of the range 0 to 1 count as computable here. Pitch 0.01 with slats of 0.01 gives
// ratio 0, although the same pair has no loss coefficient.
TEST(PorousLossCoefficients, GrilleOpenAreaRatio)
{
    const struct
    {
        double pitch;
        double slatThickness;
        bool computable;
        // Read only when computable is true; the 0.0 in the other rows is a filler.
        double expected;
    } cases[] = {
        {0.01, 0.002, true, 0.8}, {0.01, 0.01, true, 0.0},    {0.01, 0.0, true, 1.0},
        {0.0, 0.0, false, 0.0},   {0.0, 0.002, false, 0.0},   {-0.01, 0.002, false, 0.0},
        {0.01, 0.02, false, 0.0}, {0.01, -0.002, false, 0.0}, {kNaN, 0.002, false, 0.0},
        {0.01, kInf, false, 0.0},
    };
    for (const auto& c : cases)
    {
        // These rows have no name, so the two inputs identify a failing one.
        SCOPED_TRACE(::testing::Message() << c.pitch << " / " << c.slatThickness);
        const auto ratio = ComputeGrilleOpenAreaRatio(c.pitch, c.slatThickness);
        // Stops on a mismatch in either direction, which makes reading the ratio below valid
        // whenever computable is true.
        ASSERT_EQ(ratio.has_value(), c.computable);
        if (c.computable)
        {
            // Allows the last-digit rounding of a quotient such as 0.002 / 0.01.
            EXPECT_DOUBLE_EQ(*ratio, c.expected);
        }
    }
}
} // namespace
