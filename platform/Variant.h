// VARIANT: the tagged value through which model objects hand out and take their properties by
// index. Only the types the code uses are here (empty, 32-bit int, double, boolean), with the
// numbers and the boolean convention (true is all ones) that the platform's type fixes.
#pragma once

#include <cstdint>

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_BOOL = 11;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

/// A value and its type tag; only the member that `vt` names is meaningful.
struct VARIANT
{
    VARTYPE vt = VT_EMPTY;
    union
    {
        std::int32_t lVal;    ///< VT_I4
        double dblVal;        ///< VT_R8
        VARIANT_BOOL boolVal; ///< VT_BOOL
    };

    VARIANT() : dblVal(0.0) {}
};

/// Makes the variant empty.
inline void VariantInit(VARIANT* value)
{
    value->vt = VT_EMPTY;
    value->dblVal = 0.0;
}

/// Makes the variant empty. None of the types held here own anything, so clearing frees nothing.
inline void VariantClear(VARIANT* value)
{
    VariantInit(value);
}
