// The kind table of the property sets, one constant row per type code.
#include "model/props/PropsKindTable.h"

#include "platform/CStringTable.h"

#include <array>

namespace
{
// Answers questions about a property-set kind from one constant row per type code. The readers all
// go through GetPropsKind, the one place where the range of a code is checked, so an unknown code
// ends as false, 0 or an empty text instead of an access outside the table. The one-letter
// constants are short forms of the flag bits that keep each row on one line.
constexpr unsigned int S = PROPS_KIND_SIDE;
constexpr unsigned int I = PROPS_KIND_INTERIOR;
constexpr unsigned int P = PROPS_KIND_PLANAR;
constexpr unsigned int V = PROPS_KIND_VOLUME;
constexpr unsigned int A = PROPS_KIND_APPROXIMATED;
constexpr unsigned int C = PROPS_KIND_CELL_RANGE;
constexpr unsigned int E = PROPS_KIND_ELEMENT;
constexpr unsigned int R = PROPS_KIND_INTERCEPTS_SOLAR;

// Rows are found by position, so their order must be that of EPropsType, and a new kind needs its
// enumerator and its row at the same place. A forgotten row at the end would still compile and
// leave a row of null pointers and zeros. Colour ids have gaps (code 21 has 221, code 22 has 224),
// so they cannot be derived from the code.
constexpr std::array<TPropsKind, kPropsKindCount> kKinds = {{
    {"SBL", "SOLID", 437, I | V | A | E | R, 200},
    {"PVR", "POROUS", 436, I | V | A | E | R, 201},
    {"HS3", "HSRC", 432, I | V | A | C, 202},
    {"PLT", "PLATE", 433, I | P | A | E | R, 203},
    {"PPR", "PERF", 434, I | P | A | E | R, 204},
    {"FAN", "FAN", 426, I | P | A | E | R, 205},
    {"HS2", "HSRC", 431, I | P | A | C, 206},
    {"EWP", "WALL", 424, S | P | A | E | R, 207},
    {"EVT", "VENT", 422, S | P | A | E | R, 208},
    {"EFN", "FAN", 417, S | P | A | E | R, 209},
    {"EOP", "OPEN", 419, S | P | A | E, 210},
    {"ESW", "SYMM", 420, S | P | A | E, 211},
    {"CUT", "", 415, I | V, 212},
    {"GAU", "HOLE", 430, I | P | A, 213},
    {"CLP", "", 413, I | V | A | E | R, 214},
    {"SMO", "SBDOUT", 439, I | V | A, 215},
    {"FSR", "MSRC", 428, I | P | A | E | R, 216},
    {"MPO", "PROBE", 947, I | V, 217},
    {"CTR", "PLATE", 1205, I | P | A | E | R, 218},
    {"ECY", "CYCLIC", 1245, S | P | A | E | R, 219},
    {"TEC", "TEC", 1158, I | V | A | E | R, 220},
    {"RES", "RES", 1352, I | V | A | E | R, 221},
    {"THV", "THV", 1368, I | V | A | E | R, 224},
    {"RGN", "REGION", 1471, I | V | A | R, 225},
    {"RNT", "DELPHI", 1582, I | V | A | E | R, 231},
    {"NUL", "", 1605, I | V | A | E, 232},
    {"HPP", "HPP", 1707, I | V | A | E | R, 233},
    {"CPL", "CPL", 1785, I | V | A | E | R, 237},
    {"PCM", "PCM", 1829, I | V | A | E | R, 238},
}};
} // namespace

const TPropsKind* GetPropsKind(int typeCode)
{
    if (typeCode < 0 || typeCode >= kPropsKindCount)
        return nullptr;
    // The pointer refers to the constant table itself: it stays valid for the whole run and is not
    // the caller's to free.
    return &kKinds[static_cast<std::size_t>(typeCode)];
}

bool HasKindFlag(int typeCode, unsigned int flag)
{
    const TPropsKind* kind = GetPropsKind(typeCode);
    // Given several bits at once, this answers true as soon as one of them is set.
    return kind && (kind->flags & flag) != 0;
}

bool IsEnclosureSideKind(int typeCode)
{
    return HasKindFlag(typeCode, PROPS_KIND_SIDE);
}

bool IsInteriorKind(int typeCode)
{
    return HasKindFlag(typeCode, PROPS_KIND_INTERIOR);
}

bool IsPlanarKind(int typeCode)
{
    return HasKindFlag(typeCode, PROPS_KIND_PLANAR);
}

bool IsVolumeKind(int typeCode)
{
    return HasKindFlag(typeCode, PROPS_KIND_VOLUME);
}

bool GetKindElementFlag(int typeCode)
{
    return HasKindFlag(typeCode, PROPS_KIND_ELEMENT);
}

CString LoadKindName(int typeCode)
{
    const TPropsKind* kind = GetPropsKind(typeCode);
    return kind ? LoadResString(kind->nameId) : CString();
}

unsigned int GetKindNameResId(int typeCode)
{
    const TPropsKind* kind = GetPropsKind(typeCode);
    return kind ? kind->nameId : 0;
}

int GetKindColorId(int typeCode)
{
    const TPropsKind* kind = GetPropsKind(typeCode);
    return kind ? kind->colorId : 0;
}
