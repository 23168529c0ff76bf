// The kind table of the component property sets: for each of the 29 type codes the kind's
// three-letter code (which also names its class, "CProps_" followed by it), the keyword of its
// solver element record, its display name, the flag bits that the rest of the program tests
// and its default colour; and the small functions that read it.
#pragma once

#include "platform/CString.h"

/// Type codes of the property-set kinds.
enum EPropsType : int
{
    PROPS_SBL = 0,
    PROPS_PVR = 1,
    PROPS_HS3 = 2,
    PROPS_PLT = 3,
    PROPS_PPR = 4,
    PROPS_FAN = 5,
    PROPS_HS2 = 6,
    PROPS_EWP = 7,
    PROPS_EVT = 8,
    PROPS_EFN = 9,
    PROPS_EOP = 10,
    PROPS_ESW = 11,
    PROPS_CUT = 12,
    PROPS_GAU = 13,
    PROPS_CLP = 14,
    PROPS_SMO = 15,
    PROPS_FSR = 16,
    PROPS_MPO = 17,
    PROPS_CTR = 18,
    PROPS_ECY = 19,
    PROPS_TEC = 20,
    PROPS_RES = 21,
    PROPS_THV = 22,
    PROPS_RGN = 23,
    PROPS_RNT = 24,
    PROPS_NUL = 25,
    PROPS_HPP = 26,
    PROPS_CPL = 27,
    PROPS_PCM = 28,
    /// The number of kinds; codes run 0 to kPropsKindCount - 1.
    kPropsKindCount = 29,
};

/// Flag bits of a kind.
enum EPropsKindFlag : unsigned int
{
    /// May stand on a side of the enclosure.
    PROPS_KIND_SIDE = 0x001,
    /// Stands inside the enclosure (the complement of PROPS_KIND_SIDE).
    PROPS_KIND_INTERIOR = 0x002,
    /// Acts on a face (a zero-thickness object).
    PROPS_KIND_PLANAR = 0x004,
    /// Acts on a volume (the complement of PROPS_KIND_PLANAR).
    PROPS_KIND_VOLUME = 0x008,
    /// Approximated on the solver grid as a component of the solver's model.
    PROPS_KIND_APPROXIMATED = 0x010,
    /// Its box and plate solver elements write their extent as cell index ranges.
    PROPS_KIND_CELL_RANGE = 0x020,
    /// What its box, plate and surface solver elements answer to the element query.
    PROPS_KIND_ELEMENT = 0x040,
    /// Shades other objects from the sun unless the kind decides otherwise.
    PROPS_KIND_INTERCEPTS_SOLAR = 0x200,
};

struct TPropsKind
{
    /// The three-letter code ("SBL").
    const char* code;
    /// The keyword of its solver element record; empty for kinds without one.
    const char* solverKeyword;
    /// String id of the display name.
    unsigned int nameId;
    /// EPropsKindFlag bits.
    unsigned int flags;
    /// Entry of the application's colour table giving the kind's default colour.
    int colorId;
};

/// The row of a type code; null for a code outside 0 to 28.
const TPropsKind* GetPropsKind(int typeCode);

// The readers below answer false, 0 or an empty text for a code without a row.
/// Whether the kind's flags hold the EPropsKindFlag bit `flag`.
bool HasKindFlag(int typeCode, unsigned int flag);
bool IsEnclosureSideKind(int typeCode);
bool IsInteriorKind(int typeCode);
bool IsPlanarKind(int typeCode);
bool IsVolumeKind(int typeCode);
bool GetKindElementFlag(int typeCode);
/// The display name from the string table.
CString LoadKindName(int typeCode);
unsigned int GetKindNameResId(int typeCode);
int GetKindColorId(int typeCode);
