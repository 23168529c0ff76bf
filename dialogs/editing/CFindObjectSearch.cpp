// The search of the Find Object dialog.
#include "dialogs/editing/CFindObjectSearch.h"

#include "document/DocumentParts.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/TObjRef.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{
// The geometry takes the high 16 bits and the kind the low 16, so Packed(12, 4) is 0x4000C. Both
// codes must fit in 16 bits, or different pairs could give one value.
constexpr std::uint32_t Packed(int kind, int geometry)
{
    return static_cast<std::uint32_t>(geometry) << 16 | static_cast<std::uint32_t>(kind);
}

// Only the ASCII letters a to z change. Other bytes, accented letters included, must match exactly
// even when case is ignored.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// `needle` is already folded when `fold` is set; the haystack is folded as it is read, so
/// that a search over many names makes no copies.
bool Contains(std::string_view hay, std::string_view needle, bool fold)
{
    // An empty needle is found in any non-empty text, so the partial modes with no text entered
    // let every named node through.
    if (!fold)
        return hay.find(needle) != std::string_view::npos;
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return Upper(a) == b; }) != hay.end();
}

bool Equals(std::string_view a, std::string_view folded, bool fold)
{
    if (!fold)
        return a == folded;
    // The sizes are compared first because std::equal reads as many characters from the second
    // text as the first one has.
    return a.size() == folded.size() && std::equal(a.begin(), a.end(), folded.begin(),
                                                   [](char x, char y) { return Upper(x) == y; });
}

// The declared size must equal the number of rows, since a missing row would leave an entry with a
// null text. "Plate" and "Baffle" carry the same value, so choosing either finds the same
// components.
constexpr std::array<TFindTypeEntry, 28> kTypeEntries = {{
    {"Solid Block", Packed(0, 1)},
    {"Porous Volume Resistance", Packed(1, 1)},
    {"Heat Source 3D", Packed(2, 1)},
    {"Plate", Packed(3, 2)},
    {"Planar Porous Resistance", Packed(4, 0)},
    {"Fan", Packed(5, 2)},
    {"Cutout", Packed(12, 4)},
    {"Gauge", Packed(13, 0)},
    {"Submodel", Packed(15, 1)},
    {"Flow Source", Packed(16, 0)},
    {"Contact Resistance", Packed(18, 0)},
    {"Thermoelectric Cooler", Packed(20, 1)},
    {"Resistor", Packed(21, 1)},
    {"Fluid Region", Packed(23, 1)},
    {"Enclosure Wall Patch", Packed(7, 0)},
    {"Enclosure Vent", Packed(8, 0)},
    {"Enclosure Fan", Packed(9, 0)},
    {"Enclosure Open", Packed(10, 0)},
    {"Baffle", Packed(3, 2)},
    {"Cylinder", Packed(0, 3)},
    {"Prism", Packed(0, 5)},
    {"Tetrahedron", Packed(0, 6)},
    {"Pyramid", Packed(0, 7)},
    {"Cap", Packed(0, 8)},
    {"Inclined Block", Packed(0, 11)},
    {"Monitor Probe", Packed(17, 9)},
    {"Grid Zone", CFindObjectSearch::kGridZoneType},
    {"CAD Import Object", CFindObjectSearch::kCadImportType},
}};
} // namespace

TFindObjectSettings& CFindObjectSearch::GetSavedSettings()
{
    // Created on the first call and returned by reference, so what the dialog writes here is what
    // its next opening reads.
    static TFindObjectSettings settings;
    return settings;
}

std::span<const TFindTypeEntry> CFindObjectSearch::GetTypeEntries()
{
    return kTypeEntries;
}

CFindObjectSearch::CFindObjectSearch(const TFindObjectSettings& settings, bool transient)
    : m_settings(settings), m_bTransient(transient)
{
    // The text is folded once here, as the comparisons expect. Folded reads m_settings, which the
    // initialiser list has already filled with the search's own copy.
    m_text = Folded(settings.text);
}

CString CFindObjectSearch::Folded(const CString& text) const
{
    CString folded = text;
    if (!m_settings.caseSensitive)
        for (char& c : folded.str())
            c = Upper(c);
    return folded;
}

void CFindObjectSearch::Search(CNodeObj* root, const CNodeObj* modelRoot, const TFound& found) const
{
    // A null root finds nothing, so a caller may pass the document's roots without testing them.
    if (!root)
        return;
    CString path;
    Walk(*root, path, modelRoot, found);
}

void CFindObjectSearch::Walk(CNodeObj& node, CString& path, const CNodeObj* modelRoot,
                             const TFound& found) const
{
    // One path buffer serves the whole walk. Each call remembers the length it got, appends its
    // name, and cuts the buffer back before returning: "Model" becomes "Model/Fan" for a child and
    // "Model" again for the next one.
    const int length = path.GetLength();
    if (length > 0)
        path += "/";
    path += node.GetName();
    // The path belongs to the walk and changes right after the call, so a callback that needs it
    // later must copy it.
    if (!node.HasFlags(kPathHiddenFlags) && Matches(node, path, modelRoot))
        found(node, path);
    if (const CGroupObj* group = node.AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            Walk(*group->GetChild(i), path, modelRoot, found);
    path.str().resize(static_cast<std::size_t>(length));
}

bool CFindObjectSearch::Matches(CNodeObj& node, const CString& path,
                                const CNodeObj* modelRoot) const
{
    const bool fold = !m_settings.caseSensitive;
    // The name, type and power filters must all pass. The first one that fails ends the check.
    switch (m_settings.nameMode)
    {
    case 1:
        if (!Equals(node.GetName().str(), m_text.str(), fold))
            return false;
        break;
    case 2:
        if (!Contains(node.GetName().str(), m_text.str(), fold))
            return false;
        break;
    case 3:
        // The path ends with the node's own name, so this mode covers partial names too. It also
        // matches everything below a matching node: "rack" finds "Model/Rack/Fan".
        if (!Contains(path.str(), m_text.str(), fold))
            return false;
        break;
    default:
        break;
    }
    if (m_settings.typeMode && !MatchesType(node, modelRoot))
        return false;
    return m_settings.powerMode == 0 || MatchesPower(node);
}

bool CFindObjectSearch::MatchesType(CNodeObj& node, const CNodeObj* modelRoot) const
{
    // The two special values are dealt with before the packed comparison, as they stand for a test
    // on the node and not for a pair of codes.
    if (m_settings.type == kGridZoneType)
    {
        const CGroupObj* group = node.AsGroupObj();
        return group && &node != modelRoot && group->GetObjectGrid() != nullptr;
    }
    if (m_settings.type == kCadImportType)
        return IsNodeOfClass(&node, "CImportObj");
    const CCompObj* component = node.AsCompObj();
    if (!component || !component->GetProps() || !component->GetGeometry())
        return false;
    // Both codes must agree. "Fan" is Packed(5, 2), or 0x20005, so a component of kind 5 with
    // another geometry is not found.
    return Packed(component->GetProps()->GetTypeCode(), component->GetGeometry()->GetGeomCode()) ==
           m_settings.type;
}

bool CFindObjectSearch::MatchesPower(CNodeObj& node) const
{
    const CCompObj* component = node.AsCompObj();
    TObjRef<IDependentPropConst> power;
    // A node without a heat power fails in every power mode. "Zero" therefore lists components
    // whose power is zero, not groups or parts that have no such property.
    if (!component || !component->GetProps() || !component->GetProps()->GetHeatPowerProp(power) ||
        !power)
        return false;
    // In a steady model both bounds are the same value; in a transient one they are the extremes
    // over time.
    const double low =
        m_bTransient ? GetDependentPropMin(*power, false) : power->GetIndependentValue();
    const double high =
        m_bTransient ? GetDependentPropMax(*power, false) : power->GetIndependentValue();
    // With a power running from 0 to 20 W and a threshold of 10, both "greater" (20 > 10) and
    // "less" (0 < 10) match. A steady power of exactly 10 matches neither. "Zero" needs both
    // extremes to be zero.
    switch (m_settings.powerMode)
    {
    case 1:
        return low != 0.0 || high != 0.0;
    case 2:
        return low == 0.0 && high == 0.0;
    case 3:
        // The largest value above the threshold, as the viewer's search keeps it.
        return high > m_settings.threshold;
    case 4:
        return low < m_settings.threshold;
    default:
        return true;
    }
}
