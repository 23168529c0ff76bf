// TUnitDef: conversions with and without the offset, the refusal of scales that would make
// every value infinite or NaN, and the unit's archive form against hand-built bytes.
#include "foundation/TUnitDef.h"

#include "UnitsArchiveBytes.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The expectation reports a refused scale without stopping, and the caller then gets the unit with
// its default values. The text is set to an empty string.
TUnitDef MakeUnit(const char* name, double factor, double offset)
{
    TUnitDef unit;
    const CString text;
    EXPECT_TRUE(unit.Set(name, &text, factor, offset));
    return unit;
}
} // namespace

TEST(TUnitDefTest, DefaultUnitShowsSiValues)
{
    const TUnitDef unit;
    EXPECT_EQ(unit.GetName(), "");
    EXPECT_EQ(unit.GetText(), "");
    EXPECT_EQ(unit.GetFactor(), 1.0);
    EXPECT_EQ(unit.GetOffset(), 0.0);
    EXPECT_EQ(unit.ToDisplay(-3.25, false), -3.25);
    EXPECT_EQ(unit.FromDisplay(-3.25, true), -3.25);
}

// A value converts to SI as shown * factor + offset, and back as (SI - offset) / factor. When the
// second argument is true the number is a difference and the offset is left out: 20 in "C" is
// 293.15 as a value but stays 20 as a difference.
TEST(TUnitDefTest, OffsetAppliesOnlyToValuesNotDifferences)
{
    const TUnitDef celsius = MakeUnit("C", 1.0, 273.15);
    EXPECT_EQ(celsius.FromDisplay(20.0, false), 20.0 + 273.15);
    EXPECT_EQ(celsius.FromDisplay(20.0, true), 20.0);
    EXPECT_EQ(celsius.ToDisplay(293.15, false), 293.15 - 273.15);
    EXPECT_EQ(celsius.ToDisplay(20.0, true), 20.0);

    const TUnitDef fahrenheit = MakeUnit("F", 0.5555555555555556, 255.3722222222222);
    // The expected results repeat the conversion's own arithmetic in the same order, so exact
    // comparison works although the factor is a rounded 5/9. Here 100 gives about 310.93 as a
    // value and 55.56 as a difference.
    EXPECT_EQ(fahrenheit.FromDisplay(100.0, false), 100.0 * 0.5555555555555556 + 255.3722222222222);
    EXPECT_EQ(fahrenheit.FromDisplay(100.0, true), 100.0 * 0.5555555555555556);
    EXPECT_EQ(fahrenheit.ToDisplay(300.0, false), (300.0 - 255.3722222222222) / 0.5555555555555556);
    EXPECT_EQ(fahrenheit.ToDisplay(5.0, true), 5.0 / 0.5555555555555556);
}

TEST(TUnitDefTest, SetRefusesScalesThatBreakConversions)
{
    // The factor must be finite and not zero, since ToDisplay divides by it; -0.0 counts as zero.
    // The offset must be finite. Negative, very small and very large factors are accepted.
    struct Case
    {
        double factor;
        double offset;
        bool valid;
    } cases[] = {
        {0.0, 0.0, false},   {-0.0, 0.0, false},  {kInf, 0.0, false},     {-kInf, 0.0, false},
        {kNaN, 0.0, false},  {1.0, kInf, false},  {1.0, kNaN, false},     {-2.0, 1.0, true},
        {1e-300, 0.0, true}, {1e300, -5.0, true}, {0.0254, 273.15, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.factor << ", " << c.offset);
        // Starts from a name and factor that are neither the defaults nor those of a case, so that
        // both a change and the lack of one can be seen.
        TUnitDef unit = MakeUnit("in", 0.0254, 0.0);
        const CString text = "t";
        // The static check and Set must agree on every case, because callers may test a scale
        // before they apply it.
        EXPECT_EQ(TUnitDef::IsValidScale(c.factor, c.offset), c.valid);
        EXPECT_EQ(unit.Set("x", &text, c.factor, c.offset), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(unit.GetName(), "x");
            EXPECT_EQ(unit.GetFactor(), c.factor);
            EXPECT_EQ(unit.GetOffset(), c.offset);
        }
        else
        {
            // Refused: nothing changes, not even the name.
            EXPECT_EQ(unit.GetName(), "in");
            EXPECT_EQ(unit.GetText(), "");
            EXPECT_EQ(unit.GetFactor(), 0.0254);
            EXPECT_EQ(unit.GetOffset(), 0.0);
        }
    }
}

TEST(TUnitDefTest, SetWithoutTextKeepsTheText)
{
    TUnitDef unit;
    const CString text = "note";
    ASSERT_TRUE(unit.Set("a", &text, 2.0, 1.0));
    // A null text pointer means "leave the text alone"; the name, factor and offset are still
    // replaced.
    ASSERT_TRUE(unit.Set("b", nullptr, 3.0, 0.0));
    EXPECT_EQ(unit.GetName(), "b");
    EXPECT_EQ(unit.GetText(), "note");
    EXPECT_EQ(unit.GetFactor(), 3.0);
}

TEST(TUnitDefTest, ArchiveFormIsNameTextFactorOffset)
{
    TUnitDef unit;
    const CString text = "\xC2\xB5m"; // "µm" in UTF-8: one byte in the archive
    // The literal is split because a hex escape takes every hex digit after it: written together,
    // the "C" would become part of the escape.
    ASSERT_TRUE(unit.Set("\xC2\xB0"
                         "C",
                         &text, 1.0, 273.15));
    // In the archive the two-byte UTF-8 forms shrink to single bytes: C2 B0 is stored as B0 and C2
    // B5 as B5. Read has to turn them back into UTF-8, which the name and text checks below
    // confirm.
    const Bytes expected = CByteBuilder()
                               .Append(UnitBytes("\xB0"
                                                 "C",
                                                 "\xB5m", 1.0, 273.15))
                               .Get();
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { unit.Write(ar); }), expected);

    TUnitDef read;
    bool ok = false;
    EXPECT_EQ(LoadBytes(expected, [&](CArchive& ar) { ok = read.Read(ar); }), 0u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.GetName(), "\xC2\xB0"
                              "C");
    EXPECT_EQ(read.GetText(), text);
    EXPECT_EQ(read.GetFactor(), 1.0);
    EXPECT_EQ(read.GetOffset(), 273.15);
}

TEST(TUnitDefTest, StoredUnitWithRefusedScaleIsConsumedButNotTaken)
{
    for (const double factor : {0.0, kInf, kNaN})
    {
        SCOPED_TRACE(factor);
        // The 7 after the unit is a marker. If Read gave up at the bad factor without taking the
        // offset, the next integer would come from the middle of the unit.
        const Bytes bytes = CByteBuilder().Append(UnitBytes("bad", "", factor, 0.0)).Int(7).Get();
        TUnitDef unit = MakeUnit("kept", 2.0, 0.0);
        // Starts as true, so that the false checked below can only come from Read.
        bool ok = true;
        std::int32_t next = 0;
        LoadBytes(bytes,
                  [&](CArchive& ar)
                  {
                      ok = unit.Read(ar);
                      ar >> next;
                  });
        EXPECT_FALSE(ok);
        EXPECT_EQ(next, 7); // the reader stands after the unit
        EXPECT_EQ(unit.GetName(), "kept");
        EXPECT_EQ(unit.GetFactor(), 2.0);
    }
}

TEST(TUnitDefTest, TruncatedUnitRaisesEndOfFile)
{
    Bytes bytes = CByteBuilder().Append(UnitBytes("mm", "", 0.001, 0.0)).Get();
    // Cuts the last byte of the offset, the final field, so the name, text and factor can still be
    // read in full.
    bytes.pop_back();
    TUnitDef unit;
    try
    {
        LoadBytes(bytes, [&](CArchive& ar) { (void)unit.Read(ar); });
        FAIL() << "no exception";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    // The name was read before the data ran out, yet the unit still has its default one: fields
    // are taken over only after the whole unit has been read.
    EXPECT_EQ(unit.GetName(), "");
}
