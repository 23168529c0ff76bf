// Material property indices: the units quantity of each, and the conversions between stored
// values with their not-set markers and VARIANTs.
#include "model/materials/MaterialProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks the property helpers with small tables and single values. Stored numbers mark "not set"
// with a special value, a VARIANT with VT_EMPTY, and the tests follow that state in both
// directions, along with the rule that a VARIANT of another type reads as not set. An index
// without a units quantity, inside or outside the range, gives -1.
TEST(MaterialProperties, UnitKindOfEveryIndex)
{
    struct Case
    {
        int index;
        int kind;
    };
    const Case cases[] = {
        {-1, -1}, {0, -1},  {1, 20},  {2, 20},  {3, 20},  {4, 20},  {5, 5},
        {6, 4},   {7, -1},  {8, -1},  {9, -1},  {10, 12}, {11, 26}, {12, -1},
        {13, -1}, {14, -1}, {15, 34}, {16, 19}, {17, 19}, {18, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(MaterialPropertyUnitKind(c.index), c.kind);
    }
}

TEST(MaterialProperties, DoubleToVariantLeavesNotSetEmpty)
{
    VARIANT v;
    // Starts with another type, so that the setter is seen to replace the old type as well as the
    // value.
    v.vt = VT_I4;
    v.lVal = 7;
    EXPECT_TRUE(SetVariantDouble(&v, -2.5));
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_EQ(v.dblVal, -2.5);

    EXPECT_FALSE(SetVariantDouble(&v, kMaterialValueNotSet));
    EXPECT_EQ(v.vt, VT_EMPTY);

    // The next double above the marker is an ordinary value.
    const double almost = std::nextafter(kMaterialValueNotSet, 0.0);
    EXPECT_TRUE(SetVariantDouble(&v, almost));
    EXPECT_EQ(v.dblVal, almost);
}

TEST(MaterialProperties, VariantToDoubleTakesOnlyDoubles)
{
    VARIANT v;
    // A fresh VARIANT is empty and therefore reads as not set.
    EXPECT_EQ(VariantToDouble(v), kMaterialValueNotSet);
    v.vt = VT_I4;
    v.lVal = 5;
    EXPECT_EQ(VariantToDouble(v), kMaterialValueNotSet);
    v.vt = VT_BOOL;
    v.boolVal = VARIANT_TRUE;
    EXPECT_EQ(VariantToDouble(v), kMaterialValueNotSet);
    v.vt = VT_R8;
    v.dblVal = 0.0;
    EXPECT_EQ(VariantToDouble(v), 0.0);
}

TEST(MaterialProperties, FlagToVariantKeepsLowSixteenBits)
{
    struct Case
    {
        int flag;
        bool set;
        VARIANT_BOOL stored;
    };
    // The marker is recognised on the whole int before the cut to 16 bits. 0x18001 keeps 0x8001,
    // and 0x10000 turns into 0 yet still counts as set.
    const Case cases[] = {
        {0, true, 0},
        {1, true, 1},
        {-1, true, VARIANT_TRUE},
        {0x10000, true, 0}, // only the low half travels
        {0x18001, true, static_cast<VARIANT_BOOL>(0x8001)},
        {kMaterialFlagNotSet, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flag);
        VARIANT v;
        v.vt = VT_R8;
        v.dblVal = 3.0;
        EXPECT_EQ(SetVariantBoolFromInt(&v, c.flag), c.set);
        EXPECT_EQ(v.vt, c.set ? VT_BOOL : VT_EMPTY);
        if (c.set)
        {
            EXPECT_EQ(v.boolVal, c.stored);
        }
    }
}

TEST(MaterialProperties, VariantToFlagWidensWithSign)
{
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = VARIANT_TRUE;
    // The 16-bit -1 stays -1 as an int, and a stored 1 stays 1: truth values are not brought to
    // one form.
    EXPECT_EQ(VariantToBoolInt(v), -1);
    v.boolVal = VARIANT_FALSE;
    EXPECT_EQ(VariantToBoolInt(v), 0);
    v.boolVal = 1;
    EXPECT_EQ(VariantToBoolInt(v), 1);

    v.vt = VT_I4;
    v.lVal = 1;
    EXPECT_EQ(VariantToBoolInt(v), kMaterialFlagNotSet);
    VariantClear(&v);
    EXPECT_EQ(VariantToBoolInt(v), kMaterialFlagNotSet);
}
