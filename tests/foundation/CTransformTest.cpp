// CTransform: exact composition and inversion over all 48 axis orientations (translations
// are binary fractions, so every sum is exact), quarter turns, the OpenGL and rotation
// matrices, boxes, signed axis numbers, axis labels, the JSON and archive forms and free
// rotations.
#include "foundation/CTransform.h"

#include "AllOrientations.h"
#include "tests/platform/ArchiveBytes.h"

#include "foundation/TBox3D.h"
#include "foundation/TMatrix3x3.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;

// Every orientation with one of three translations, so pairs and triples mix them.
std::vector<CTransform> AllPlacements()
{
    // With 48 orientations, each translation is used 16 times: orientations 0, 3, 6 and so on get
    // the first, 1, 4, 7 the second.
    const TPoint3D translations[3] = {{1, -2, 0.5}, {3, 0.25, -1}, {-0.75, 4, 2}};
    std::vector<CTransform> all;
    int n = 0;
    for (const TAxesOrientation& o : AllOrientations())
        all.emplace_back(translations[n++ % 3], o);
    return all;
}

// Returns a · b as a new object. SetProduct overwrites its target, so a and b stay usable as
// expected values afterwards.
CTransform Product(const CTransform& a, const CTransform& b)
{
    CTransform r;
    r.SetProduct(a, b);
    return r;
}

// Invert works in place, so it runs on a copy and the caller can still multiply by the original.
CTransform Inverse(const CTransform& a)
{
    CTransform r = a;
    r.Invert();
    return r;
}

// A pure turn without translation, for checks that concern only the orientation.
CTransform Turned(const TAxesOrientation& o)
{
    return CTransform({}, o);
}
} // namespace

TEST(CTransformTest, CompositionAppliesTheRightOperandFirst)
{
    const std::vector<CTransform> all = AllPlacements();
    const TPoint3D p = {0.5, -1.5, 2.25};
    for (const CTransform& a : all)
    {
        for (const CTransform& b : all)
        {
            const CTransform ab = Product(a, b);
            // Compared with a plain if because this runs for 48 · 48 = 2304 pairs: the
            // descriptions are built only for a pair that fails.
            if (!(ab.TransformPoint(p) == a.TransformPoint(b.TransformPoint(p))))
                ADD_FAILURE() << Describe(a.GetOrientation()) << " after "
                              << Describe(b.GetOrientation());
        }
    }
}

TEST(CTransformTest, InverseUndoesEveryPlacementExactly)
{
    // Taken by value, since the loop replaces the translation.
    for (CTransform a : AllPlacements())
    {
        SCOPED_TRACE(Describe(a.GetOrientation()));
        a.SetTranslation({0.1, -2.7, 1e5 / 3}); // inversion is exact for any values
        // The inverse's translation is the original one with its components permuted and some
        // signs changed. Turning it back gives exactly -t, and t + (-t) is 0 without rounding even
        // for 0.1 or 1e5 / 3.
        EXPECT_EQ(Product(a, Inverse(a)), CTransform());
        EXPECT_EQ(Product(Inverse(a), a), CTransform());
        EXPECT_EQ(Inverse(Inverse(a)), a);
    }
}

TEST(CTransformTest, CompositionIsAssociative)
{
    const std::vector<CTransform> all = AllPlacements();
    for (const CTransform& a : all)
        for (const CTransform& b : all)
            for (const CTransform& c : all)
            {
                // Covers 48³ = 110592 triples. The two groupings add the translations in a
                // different order, so exact equality holds only because these sums do not round; a
                // translation such as 0.1 could make the two sides differ in the last bit.
                if (!(Product(Product(a, b), c) == Product(a, Product(b, c))))
                    ADD_FAILURE() << Describe(a.GetOrientation()) << " / "
                                  << Describe(b.GetOrientation()) << " / "
                                  << Describe(c.GetOrientation());
            }
}

TEST(CTransformTest, MultiplyPreMultiplyAndConjugate)
{
    const std::vector<CTransform> all = AllPlacements();
    for (const CTransform& a : all)
    {
        for (const CTransform& b : all)
        {
            CTransform t;
            t.SetProduct(a, b);
            // PreMultiply puts its operand on the left: a⁻¹ · (a · b) leaves b.
            t.PreMultiply(Inverse(a));
            if (!(t == b))
                ADD_FAILURE() << "SetProduct then PreMultiply by the inverse";

            CTransform m = a;
            // Multiply puts the operand on the right and PreMultiply on the left, so m = a · b and
            // pm = a · b are reached from opposite ends. Conjugate(b) gives b⁻¹ · a · b, which is
            // a expressed in the frame of b.
            m.Multiply(b);
            CTransform pm = b;
            pm.PreMultiply(a);
            CTransform conjugated = a;
            conjugated.Conjugate(b);
            if (!(m == Product(a, b)) || !(pm == Product(a, b)) ||
                !(conjugated == Product(Inverse(b), Product(a, b))))
                ADD_FAILURE() << Describe(a.GetOrientation()) << " with "
                              << Describe(b.GetOrientation());
        }
        // An operand that is the placement itself.
        CTransform self = a;
        // Operand and target are the same object here, so the result is right only if no member is
        // overwritten while it is still needed as input.
        self.Multiply(self);
        EXPECT_EQ(self, Product(a, a));
        self = a;
        self.SetProduct(self, a);
        EXPECT_EQ(self, Product(a, a));
    }
}

TEST(CTransformTest, TranslateMovesAlongLocalAxes)
{
    // After a quarter turn about z, the step (1, 0, 0) becomes (0, 1, 0) in the parent, moving (1,
    // 2, 3) to (1, 3, 3). The next step (0, 2, 0) becomes (-2, 0, 0) and gives (-1, 3, 3).
    CTransform t({1, 2, 3}, TAxesOrientation::QuarterTurn(2, 1));
    t.Translate({1, 0, 0}); // local x lies along parent y
    EXPECT_EQ(t.GetTranslation(), (TPoint3D{1, 3, 3}));
    t.Translate({0, 2, 0}); // local y lies along parent -x
    EXPECT_EQ(t.GetTranslation(), (TPoint3D{-1, 3, 3}));
}

TEST(CTransformTest, QuarterTurnsUndoAndKeepTheTranslation)
{
    for (const CTransform& start : AllPlacements())
    {
        SCOPED_TRACE(Describe(start.GetOrientation()));
        for (int a = 0; a < 3; ++a)
        {
            for (int k = 0; k < 4; ++k)
            {
                CTransform t = start;
                t.RotateQuarterTurns(a, k);
                EXPECT_EQ(t.GetTranslation(), start.GetTranslation());
                // The turn is composed on the right of the starting orientation, so it is about
                // the local axis a, not the parent one.
                EXPECT_EQ(t.GetOrientation(),
                          TAxesOrientation::Compose(start.GetOrientation(),
                                                    TAxesOrientation::QuarterTurn(a, k)));
                // Of the four values of k, only 0 may leave the placement as it was.
                EXPECT_EQ(k == 0, t == start);
                // For k = 0 this passes 4, so a count of a full turn must be accepted too and
                // change nothing.
                t.RotateQuarterTurns(a, 4 - k);
                EXPECT_EQ(t, start);
            }
        }
        CTransform t = start;
        t.ApplyTurnYZ();
        EXPECT_EQ(t.GetTranslation(), start.GetTranslation());
        EXPECT_NE(t, start);
        // ApplyTurnXY is the inverse of ApplyTurnYZ: one after the other restores the starting
        // orientation.
        t.ApplyTurnXY();
        EXPECT_EQ(t, start);
    }
}

TEST(CTransformTest, TurnYZCyclesTheLocalAxes)
{
    CTransform t;
    t.ApplyTurnYZ();
    // (x, y, z) -> (y, z, x): local x along parent y, local y along z, local z along x.
    EXPECT_EQ(t.GetLocalAxis(0), 1);
    EXPECT_EQ(t.GetLocalAxis(1), 2);
    EXPECT_EQ(t.GetLocalAxis(2), 0);
    // The 1 along local x lands on parent y, the 2 on z and the 3 on x, which gives (3, 1, 2).
    EXPECT_EQ(t.TransformPoint({1, 2, 3}), (TPoint3D{3, 1, 2}));
}

TEST(CTransformTest, QuarterTurnsDecomposeEveryRotation)
{
    struct Case
    {
        const char* what;
        TAxesOrientation o;
        int turns[3];
    } cases[] = {
        {"identity", TAxesOrientation(), {0, 0, 0}},
        {"quarter turn about z", TAxesOrientation::QuarterTurn(2, 1), {0, 0, 1}},
        {"half turn about y", TAxesOrientation::QuarterTurn(1, 2), {0, 2, 0}},
        {"half turn about x", TAxesOrientation::QuarterTurn(0, 2), {2, 0, 0}},
        {"three quarter turns about y", TAxesOrientation::QuarterTurn(1, 3), {0, 3, 0}},
    };
    // The split into turns is not unique: a half turn about y equals a half turn about x followed
    // by one about z, {2, 0, 2}. The table therefore pins which of the equivalent answers is
    // returned.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Filled with -1, which is outside 0 to 3, so a count that is not written shows up.
        int turns[3] = {-1, -1, -1};
        Turned(c.o).GetQuarterTurns(turns);
        EXPECT_EQ(turns[0], c.turns[0]);
        EXPECT_EQ(turns[1], c.turns[1]);
        EXPECT_EQ(turns[2], c.turns[2]);
    }

    const std::vector<TAxesOrientation> rotations = AllRotations();
    // Half of the 48 orientations are mirrored, and no sequence of quarter turns reaches those, so
    // only the 24 rotations can be rebuilt.
    ASSERT_EQ(rotations.size(), 24u);
    for (const TAxesOrientation& o : rotations)
    {
        SCOPED_TRACE(Describe(o));
        int turns[3] = {-1, -1, -1};
        Turned(o).GetQuarterTurns(turns);
        for (const int k : turns)
        {
            EXPECT_GE(k, 0);
            EXPECT_LE(k, 3);
        }
        // R = Rz(c) · Ry(b) · Rx(a): x turn first.
        const TAxesOrientation rebuilt = TAxesOrientation::Compose(
            TAxesOrientation::QuarterTurn(2, turns[2]),
            TAxesOrientation::Compose(TAxesOrientation::QuarterTurn(1, turns[1]),
                                      TAxesOrientation::QuarterTurn(0, turns[0])));
        EXPECT_EQ(rebuilt, o);
    }
}

TEST(CTransformTest, OpenGLMatrixIsColumnMajor)
{
    const CTransform t({1, 2, 3}, TAxesOrientation::QuarterTurn(2, 1));
    double m[16];
    t.GetMatrix(m, false);
    // Each group of four is one column: local x along parent y, local y along parent -x, local z
    // unchanged, and the translation in elements 12 to 14.
    const double want[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], want[i]) << "element " << i;
    // With true the translation is left out and only the rotation stays.
    t.GetMatrix(m, true);
    EXPECT_EQ(m[12], 0);
    EXPECT_EQ(m[13], 0);
    EXPECT_EQ(m[14], 0);
    EXPECT_EQ(m[15], 1);

    for (const CTransform& each : AllPlacements())
    {
        SCOPED_TRACE(Describe(each.GetOrientation()));
        each.GetMatrix(m, false);
        const TPoint3D p = {0.5, -3, 8};
        TPoint3D q;
        for (int row = 0; row < 3; ++row)
            q[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
        EXPECT_EQ(q, each.TransformPoint(p));
        EXPECT_EQ(m[3], 0);
        EXPECT_EQ(m[7], 0);
        EXPECT_EQ(m[11], 0);
        EXPECT_EQ(m[15], 1);

        TMatrix3x3 r;
        each.GetRotationMatrix(r);
        // The 3x3 matrix is indexed by row and then column, the transpose of the OpenGL storage
        // order.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(r.m[row][col], m[4 * col + row]);
    }
}

TEST(CTransformTest, TransformBoxGivesTheParentBox)
{
    const TBox3D local({0, 0, 0}, {1, 2, 3});
    for (const CTransform& each : AllPlacements())
    {
        SCOPED_TRACE(Describe(each.GetOrientation()));
        TBox3D want;
        // The three bits of the corner number choose the low or high end of x, y and z; corner 5,
        // for example, is (1, 0, 3). Axis orientations keep box edges parallel to the axes, so the
        // bounds of the eight moved corners are the exact result.
        for (int corner = 0; corner < 8; ++corner)
        {
            const TPoint3D p = {corner & 1 ? 1.0 : 0.0, corner & 2 ? 2.0 : 0.0,
                                corner & 4 ? 3.0 : 0.0};
            want.IncludePoint(each.TransformPoint(p));
        }
        TBox3D got = local;
        each.TransformBox(got, got); // in place
        EXPECT_EQ(got, want);
    }
}

TEST(CTransformTest, SetFromSignedAxes)
{
    CTransform t;
    // The magnitude less one is the axis index and the sign is the direction: -3 becomes {2, -1}.
    // Entry i belongs to parent axis i and names the local axis that feeds it.
    ASSERT_TRUE(t.SetFromSignedAxes(2, -3, 1));
    EXPECT_EQ(t.GetOrientation().entry[0], (TAxesOrientation::TEntry{1, 1}));
    EXPECT_EQ(t.GetOrientation().entry[1], (TAxesOrientation::TEntry{2, -1}));
    EXPECT_EQ(t.GetOrientation().entry[2], (TAxesOrientation::TEntry{0, 1}));
    ASSERT_TRUE(t.SetFromSignedAxes(1.9, 2.5, -3.75)); // fractions are cut off
    EXPECT_EQ(t.GetOrientation().entry[0], (TAxesOrientation::TEntry{0, 1}));
    EXPECT_EQ(t.GetOrientation().entry[1], (TAxesOrientation::TEntry{1, 1}));
    EXPECT_EQ(t.GetOrientation().entry[2], (TAxesOrientation::TEntry{2, -1}));

    const CTransform before = t;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, 4 and -0.5 (cut to 0) name no axis, and 1 with 1 or -1 uses an axis twice. NaN and
    // 1e300 have no int value, and converting them is undefined in C++, so they must be refused
    // before the cast.
    const double bad[][3] = {
        {0, 2, 3}, {1, 1, 3}, {4, 2, 3}, {-0.5, 2, 3}, {nan, 2, 3}, {1, 2, 1e300}, {1, -1, 3},
    };
    for (const auto& numbers : bad)
    {
        SCOPED_TRACE(testing::Message() << numbers[0] << ", " << numbers[1] << ", " << numbers[2]);
        EXPECT_FALSE(t.SetFromSignedAxes(numbers[0], numbers[1], numbers[2]));
        EXPECT_EQ(t, before);
    }
}

TEST(CTransformTest, InvalidOrientationIsRefused)
{
    TAxesOrientation twice;
    // Parent x and y now both take local x while local y goes nowhere, so this orientation has no
    // inverse.
    twice.entry[1] = {0, 1};
    EXPECT_THROW(CTransform({}, twice), std::invalid_argument);
    CTransform t;
    EXPECT_THROW(t.SetOrientation(twice), std::invalid_argument);
    // The refused orientation must not have been stored before the exception was thrown.
    EXPECT_EQ(t, CTransform());
}

TEST(CTransformTest, LocalAxisAndItsLabel)
{
    CTransform t;
    EXPECT_EQ(FormatAxisDirection(t, 1, true), "+Y");
    EXPECT_EQ(FormatAxisDirection(t, 2, false), "+z");
    t.RotateQuarterTurns(2, 1);
    // GetLocalAxis gives only the index of the parent axis; the direction, here negative, appears
    // only in the label.
    EXPECT_EQ(t.GetLocalAxis(1), 0);
    EXPECT_EQ(FormatAxisDirection(t, 1, true), "-X");
    EXPECT_EQ(FormatAxisDirection(t, 1, false), "-x");
    EXPECT_EQ(FormatAxisDirection(t, 0, true), "+Y");
    EXPECT_THROW(t.GetLocalAxis(3), std::out_of_range);

    for (const CTransform& each : AllPlacements())
    {
        for (int k = 0; k < 3; ++k)
        {
            // The label names where the local unit vector ends up.
            TPoint3D unit;
            unit[k] = 1;
            TPoint3D along;
            each.GetOrientation().Apply(unit, along);
            const int i = each.GetLocalAxis(k);
            EXPECT_EQ(FormatAxisDirection(each, k, true),
                      CString(along[i] > 0 ? "+" : "-") + "XYZ"[i]);
        }
    }
}

TEST(CTransformTest, JsonForm)
{
    const CTransform t({0.5, -2, 1e-3}, TAxesOrientation::QuarterTurn(2, 1));
    nlohmann::json j = {{"Type", "CTransform"}};
    // ToJson adds its members to the object it is given, so the Type entry already there must
    // survive.
    t.ToJson(j);
    EXPECT_EQ(j, nlohmann::json::parse(R"({"Type": "CTransform", "Trans": [0.5, -2.0, 0.001],
        "RotX_I": 1, "RotX_S": -1, "RotY_I": 0, "RotY_S": 1, "RotZ_I": 2, "RotZ_S": 1})"));
    // nlohmann::json treats -2 and -2.0 as equal, so the comparison above cannot tell them apart.
    // The type matters because FromJson does not take integers as coordinates.
    EXPECT_TRUE(j["Trans"][1].is_number_float());
}

TEST(CTransformTest, JsonRoundTripThroughText)
{
    for (CTransform t : AllPlacements())
    {
        SCOPED_TRACE(Describe(t.GetOrientation()));
        // Values that need many digits or a large exponent; dump writes enough digits for a double
        // to parse back to the same value.
        t.SetTranslation({0.1, -1e-300, 12345.678901234567});
        nlohmann::json j;
        t.ToJson(j);
        CTransform read;
        EXPECT_TRUE(read.FromJson(nlohmann::json::parse(j.dump())));
        EXPECT_EQ(read, t);
    }
}

TEST(CTransformTest, JsonReadKeepsWhatIsMissingOrMistyped)
{
    // Neither the translation nor the orientation is a default value, so a member reset instead of
    // kept would be noticed.
    const CTransform start({1, 2, 3}, TAxesOrientation::QuarterTurn(0, 1));
    struct Case
    {
        const char* what;
        const char* json;
        bool result;
        CTransform want;
    } cases[] = {
        {"empty object", "{}", false, start},
        {"not an object", "[1, 2, 3]", false, start},
        {"integer coordinates are not taken", R"({"Trans": [5, 6.5, "x"]})", false,
         CTransform({1, 6.5, 3}, start.GetOrientation())},
        {"short array", R"({"Trans": [-1.0]})", false,
         CTransform({-1, 2, 3}, start.GetOrientation())},
        {"floating-point axis numbers are not taken", R"({"RotX_I": 1.0, "RotZ_S": 1.0})", false,
         start},
        {"the last member read decides the result", R"({"RotY_S": 1, "RotZ_S": -1})", true,
         CTransform({1, 2, 3}, TAxesOrientation::QuarterTurn(0, 3))},
        {"low 32 bits of a large number", R"({"RotX_S": 4294967295})", false,
         CTransform({1, 2, 3},
                    []
                    {
                        // 4294967295 is 2³² - 1, whose low 32 bits read as a signed int are -1.
                        // Flipping one sign mirrors the orientation, which is still valid. The
                        // result is false because RotZ_S is absent.
                        TAxesOrientation o = TAxesOrientation::QuarterTurn(0, 1);
                        o.entry[0].sign = -1;
                        return o;
                    }())},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTransform t = start;
        EXPECT_EQ(t.FromJson(nlohmann::json::parse(c.json)), c.result);
        EXPECT_EQ(t, c.want);
    }
}

TEST(CTransformTest, JsonReadRefusesAnInvalidOrientationAndChangesNothing)
{
    // Starting from the identity makes RotX_I = 1 invalid by itself: axis 1 is then used by both
    // the x and the y entry.
    const CTransform start({1, 2, 3}, TAxesOrientation());
    for (const char* text : {R"({"Trans": [9.0, 9.0, 9.0], "RotX_I": 1})", R"({"RotY_S": 0})",
                             R"({"RotZ_I": 7})", R"({"RotX_I": -1})"})
    {
        SCOPED_TRACE(text);
        CTransform t = start;
        EXPECT_THROW(t.FromJson(nlohmann::json::parse(text)), std::invalid_argument);
        // In the first text the coordinates are valid, yet they must not be applied either: the
        // orientation has to be accepted before anything is stored.
        EXPECT_EQ(t, start);
    }
}

TEST(CTransformTest, QuarterTurnAngle)
{
    EXPECT_EQ(QuarterTurnAngle(0), 0.0);
    EXPECT_EQ(QuarterTurnAngle(1), kPi / 2);
    EXPECT_EQ(QuarterTurnAngle(2), kPi);
    EXPECT_EQ(QuarterTurnAngle(3), 3 * kPi / 2);
    // Counts wrap at four: 5 turns are one full turn and one quarter.
    EXPECT_EQ(QuarterTurnAngle(5), kPi / 2);
}

namespace
{
// v turned by angle about the unit axis (Rodrigues' formula).
TPoint3D Rotate(const TPoint3D& v, double angle, const TPoint3D& axis)
{
    // The axis must have length 1, since both the cross product and the projection scale with it.
    // Turning (1, 0, 0) by 90 degrees about z leaves only the sine term, (0, 1, 0).
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return v * c + CrossProduct(axis, v) * s + axis * (DotProduct(axis, v) * (1 - c));
}
} // namespace

TEST(CTransformTest, ComposeAxisAngleRotations)
{
    double angle = 0;
    TPoint3D axis;
    // A zero turn hands back the other rotation unchanged, hence the exact comparisons here.
    ComposeAxisAngleRotations(0, {1, 0, 0}, 0.3, {0, 0.6, 0.8}, angle, axis);
    EXPECT_EQ(angle, 0.3);
    EXPECT_EQ(axis, (TPoint3D{0, 0.6, 0.8}));
    ComposeAxisAngleRotations(0.3, {0, 0.6, 0.8}, 2 * kPi, {1, 0, 0}, angle, axis);
    EXPECT_EQ(angle, 0.3); // a full turn counts as none
    EXPECT_EQ(axis, (TPoint3D{0, 0.6, 0.8}));

    // Opposite turns cancel: no angle, and the first axis.
    ComposeAxisAngleRotations(0.7, {0, 1, 0}, -0.7, {0, 1, 0}, angle, axis);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(axis, (TPoint3D{0, 1, 0}));

    // About a shared axis the angles add up: two quarter turns make a half turn, compared with a
    // tolerance because of rounding.
    ComposeAxisAngleRotations(kPi / 2, {0, 0, 1}, kPi / 2, {0, 0, 1}, angle, axis);
    EXPECT_NEAR(angle, kPi, 1e-15);
    EXPECT_NEAR(axis.z, 1, 1e-15);

    struct Case
    {
        double angle1;
        TPoint3D axis1;
        double angle2;
        TPoint3D axis2;
    } cases[] = {
        {kPi / 2, {1, 0, 0}, kPi / 2, {0, 1, 0}},
        {-0.08726646259971647, {0, 0, 1}, 0.2617993877991494, {1, 0, 0}},
        {1.1, {0, 0.6, -0.8}, -2.5, {0.48, 0.6, 0.64}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angle1 << " then " << c.angle2);
        // The outputs may be the inputs, as callers accumulate into one orientation.
        double angle1 = c.angle1;
        TPoint3D axis1 = c.axis1;
        ComposeAxisAngleRotations(angle1, axis1, c.angle2, c.axis2, angle1, axis1);
        EXPECT_NEAR(std::sqrt(DotProduct(axis1, axis1)), 1, 1e-15);
        for (const TPoint3D& v : {TPoint3D{1, 0, 0}, TPoint3D{0, 1, 0}, TPoint3D{0.3, -2, 5}})
        {
            // The rotations are compared by what they do to vectors, because an angle with its
            // axis and the negated angle with the opposite axis describe the same rotation. The
            // first rotation is applied first.
            const TPoint3D want = Rotate(Rotate(v, c.angle1, c.axis1), c.angle2, c.axis2);
            const TPoint3D got = Rotate(v, angle1, axis1);
            EXPECT_TRUE(TPoint3D::IsNear(got, want, 1e-14));
        }
    }
}

TEST(CTransformTest, ArchiveFormIsTranslationThenOrientationWord)
{
    const CTransform halfTurnZ({1.5, -2.0, 0.25}, {{{0, -1}, {1, -1}, {2, 1}}});
    const Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            WriteTransform(ar, CTransform());
            WriteTransform(ar, halfTurnZ);
        });
    // Each placement takes three doubles and a two-byte word, with no header or separator between
    // the two.
    const Bytes expected =
        Cat({Dbl(0), Dbl(0), Dbl(0), {0x12, 0x00}, Dbl(1.5), Dbl(-2.0), Dbl(0.25), {0x52, 0x04}});
    EXPECT_EQ(bytes, expected);

    for (const CTransform& placement : AllPlacements())
    {
        CTransform read;
        // ReadTransform must consume just what WriteTransform stored and restore it without
        // rounding.
        LoadBytes(StoreBytes([&](CArchive& ar) { WriteTransform(ar, placement); }),
                  [&](CArchive& ar) { ReadTransform(ar, read); });
        ASSERT_EQ(read, placement);
    }
}

TEST(CTransformTest, DamagedOrientationWordIsAnArchiveError)
{
    const CTransform start({1, 2, 3}, {});
    CTransform placement = start;
    // Local axis x along all three parent axes.
    const Bytes bytes = Cat({Dbl(5), Dbl(5), Dbl(5), {0x00, 0x00}});
    try
    {
        // The translation of fives is intact and comes before the bad word, so the reader must
        // hold it back until the orientation has been checked.
        LoadBytes(bytes, [&](CArchive& ar) { ReadTransform(ar, placement); });
        FAIL() << "a damaged orientation was read";
    }
    catch (const CArchiveException& e)
    {
        // A bad orientation in an archive is reported as CArchiveException with the file name, not
        // as the std::invalid_argument that SetOrientation throws.
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        EXPECT_EQ(e.m_strFileName, "test.bin");
    }
    EXPECT_EQ(placement, start);
}
