// CObjManComp and CObjManGroupComp: component nodes of the objects-manager tree.
#include "viewer/frame/CObjManComp.h"

#include <array>
#include <utility>

// Turns component type codes into positions in the tree's icon strip, for the component node and
// the component group alike, whose GetImageIndex overrides pass in their m_kind.
IMPLEMENT_DYNAMIC(CObjManComp, CObjManNode)
IMPLEMENT_DYNAMIC(CObjManGroupComp, CObjManGroup)

int GetComponentImageIndex(int typeCode)
{
    // Codes 1 to 14 are their own icons; the rest by this table.
    static constexpr std::array<std::pair<int, int>, 42> kIcons = {{
        {15, 24}, {16, 4},  {17, 26}, {18, 15}, {19, 16}, {20, 17}, {21, 18}, {22, 19},
        {23, 20}, {24, 21}, {25, 22}, {26, 23}, {27, 27}, {28, 33}, {29, 34}, {30, 35},
        {31, 43}, {32, 36}, {33, 37}, {34, 42}, {35, 44}, {36, 45}, {37, 46}, {38, 47},
        {39, 48}, {40, 49}, {41, 50}, {42, 51}, {43, 52}, {44, 60}, {45, 53}, {46, 54},
        {47, 55}, {48, 56}, {49, 57}, {50, 58}, {51, 59}, {53, 61}, {54, 62}, {55, 67},
        {56, 70}, {57, 71},
    }};
    // Codes 47 and 48 below give icons 55 and 56, which CObjManGroup::SetAppearance compares by
    // number, so renumbering those icons must be done in both places.
    if (typeCode >= 1 && typeCode <= 14)
        return typeCode;
    if (typeCode == 58)
        return 74;
    if (typeCode == 59)
        return 6;
    // 52 has no entry, so it ends at 0 just as negative codes do.
    for (const auto& [code, icon] : kIcons)
        if (code == typeCode)
            return icon;
    return 0;
}
