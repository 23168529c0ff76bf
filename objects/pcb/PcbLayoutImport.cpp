// The model objects of a PCB layout file: a solid block or a plate for the board, a solid block
// for each component, and an interface plate grouped with a component that asks for one.
#include "objects/pcb/PcbLayoutImport.h"

#include "objects/pcb/PcbLayoutFile.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
/// The unit of the quantity named `quantityName` that the file's units list gives; null when
/// no pair names that quantity together with one of its units.
const TUnitDef* FindFileUnit(const PcbLayoutFile& file, const CUnitsTable& units,
                             const char* quantityName)
{
    // The table name must match exactly here, while the file's own spelling below is compared
    // without regard to case. The loop stops at the first match through its `!quantity` condition.
    const TQuantityDef* quantity = nullptr;
    for (int q = 0; q < units.GetQuantityCount() && !quantity; ++q)
        if (const TQuantityDef* candidate = units.GetQuantity(q);
            candidate && candidate->GetName() == quantityName)
            quantity = candidate;
    if (!quantity)
        return nullptr;
    // A pair that names the quantity with an unknown unit does not end the search: a later pair
    // for the same quantity can still supply the unit, and the first usable one wins. Null pairs
    // are skipped.
    for (const auto& pair : file.units)
    {
        if (!pair || pair->quantity.CompareNoCase(quantity->GetName()) != 0)
            continue;
        for (int u = 0; u < quantity->GetUnitCount(); ++u)
            if (const TUnitDef* unit = quantity->GetUnit(u);
                unit && pair->unit.CompareNoCase(unit->GetName()) == 0)
                return unit;
    }
    return nullptr;
}

/// A box-shaped solid block with the power and conductivities given.
ObjRefHolder<CCompObj> MakeBlock(const CString& name, const TPoint3D& corner, const TPoint3D& size,
                                 double power, const double (&k)[3])
{
    // The cast confirms that the new component carries solid block properties. If creation or the
    // cast fails, the empty holder tells the caller to refuse the import.
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
    auto* props = block ? dynamic_cast<CProps_SBL*>(block->GetProps()) : nullptr;
    if (!props)
        return {};
    props->SetConductivity(k[0], k[1], k[2]);
    props->GetHeatSource().SetPower(power);
    block->SetSize(size);
    block->SetTransform(CTransform(corner, TAxesOrientation()));
    block->SetName(name);
    return block;
}

/// A plate of the footprint given, with its thickness, power and conductivities.
ObjRefHolder<CCompObj> MakePlate(const CString& name, const TPoint3D& corner, double sx, double sy,
                                 double thickness, double power, const double (&k)[3])
{
    // Works like MakeBlock, but the thickness is a property of the plate and not part of its
    // geometry.
    ObjRefHolder<CCompObj> plate = CreateComponent(PROPS_PLT, GEOM_RECT);
    auto* props = plate ? dynamic_cast<CProps_PLT*>(plate->GetProps()) : nullptr;
    if (!props)
        return {};
    props->SetConductivity(k[0], k[1], k[2]);
    props->SetThickness(thickness);
    props->GetHeatSource().SetPower(power);
    // The z size stays zero because a plate is a flat rectangle in the model; SetThickness above
    // carries its real depth.
    plate->SetSize({sx, sy, 0.0});
    plate->SetTransform(CTransform(corner, TAxesOrientation()));
    plate->SetName(name);
    return plate;
}

// Needed beside the range checks because every ordering comparison with NaN is false: a NaN width
// would pass both `bx <= 0.0` and `x1 >= x2`.
bool AllFinite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}
} // namespace

// Checks run from the units to the board and then to each component. One bad component refuses the
// whole layout, since the group built so far is not returned.
ObjRefHolder<CGroupObj> BuildPcbLayoutGroup(const PcbLayoutFile& file, const CString& groupName,
                                            const CUnitsTable& units, unsigned int& messageId)
{
    // Cleared first, so a successful build leaves 0 here whatever the caller passed in.
    messageId = 0;
    if (!file.board)
    {
        messageId = kPcbLayoutInvalidId;
        return {};
    }
    // All three units are required, whatever values the file holds. The names are those of the
    // units table and must be spelled exactly as there.
    const TUnitDef* length = FindFileUnit(file, units, "Length");
    const TUnitDef* power = FindFileUnit(file, units, "Power");
    const TUnitDef* conductivity = FindFileUnit(file, units, "Thermal Conductivity");
    if (!length || !power || !conductivity)
    {
        messageId = kPcbLayoutBadUnitsId;
        return {};
    }
    // The converters use the unit pointers without a test, so they must stay below the null check.
    // Every dimensional number of the file goes through one of them before it reaches the model.
    auto L = [&](double v) { return length->FromDisplay(v, false); };
    auto P = [&](double v) { return power->FromDisplay(v, false); };
    auto K = [&](double v) { return conductivity->FromDisplay(v, false); };

    // Board values in order: x size, y size, thickness, power, then the three conductivities.
    const PcbLayoutBoard& b = *file.board;
    const double bx = L(b.values[0]);
    const double by = L(b.values[1]);
    const double bt = L(b.values[2]);
    const double bk[3] = {K(b.values[4]), K(b.values[5]), K(b.values[6])};
    // A board without size or thickness would give blocks of negative size.
    if (!AllFinite({bx, by, bt, P(b.values[3]), bk[0], bk[1], bk[2]}) || bx <= 0.0 || by <= 0.0 ||
        bt <= 0.0)
    {
        messageId = kPcbLayoutInvalidId;
        return {};
    }
    // Kind 0 makes a solid block; any other kind makes a plate.
    const bool solid = b.kind == 0;
    // Height at which components of the upper side stand. A plate has no depth in the geometry, so
    // its upper and lower faces are both at z = 0.
    const double top = solid ? bt : 0.0;

    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(groupName);
    const ObjRefHolder<CCompObj> board =
        solid ? MakeBlock(b.name, {0.0, 0.0, 0.0}, {bx, by, bt}, P(b.values[3]), bk)
              : MakePlate(b.name, {0.0, 0.0, 0.0}, bx, by, bt, P(b.values[3]), bk);
    if (!board)
    {
        messageId = kPcbLayoutInvalidId;
        return {};
    }
    group->AddChild(board.Get());

    // Each component becomes one child of the group, after the board: either a block or a nested
    // group of block and plate.
    for (const auto& component : file.components)
    {
        // Component values in order: x1, x2, y1, y2, signed height, power, three conductivities,
        // and the conductivity of the interface plate.
        const double(&c)[10] = component->values;
        const double x1 = L(c[0]);
        const double x2 = L(c[1]);
        const double y1 = L(c[2]);
        const double y2 = L(c[3]);
        const double h = L(c[4]);
        const double k[3] = {K(c[6]), K(c[7]), K(c[8])};
        // Equal edges are refused as well as swapped ones. A value that is not finite is reported
        // under the same position message.
        if (!AllFinite({x1, x2, y1, y2, h, P(c[5]), k[0], k[1], k[2], K(c[9])}) || x1 >= x2 ||
            y1 >= y2)
        {
            messageId = kPcbLayoutBadPositionId;
            return {};
        }
        // The sign of the height picks the side. On a solid board 0.002 thick, h = 0.003 gives a
        // block from z = 0.002 to 0.005, and h = -0.003 one from z = -0.003 up to the underside at
        // 0. The size takes the absolute value, so the corner is always the lowest point.
        const TPoint3D corner{x1, y1, h > 0.0 ? top : h};
        const TPoint3D size{x2 - x1, y2 - y1, std::fabs(h)};
        // The interface plate is made only on a solid board; on a plate board the tenth value is
        // ignored and the component is a plain block.
        if (c[9] > 0.0 && solid)
        {
            const double plateK[3] = {K(c[9]), K(c[9]), K(c[9])};
            const ObjRefHolder<CGroupObj> pair(new CGroupObj);
            pair->SetName(component->name);
            // Inside the pair the parts have fixed names, because the component's own name goes to
            // the group around them.
            const ObjRefHolder<CCompObj> block = MakeBlock("Component", corner, size, P(c[5]), k);
            // The plate lies on the board face that the block touches: z = bt above, z = 0 below.
            // It has no power of its own, since the block already carries the component's.
            const ObjRefHolder<CCompObj> plate =
                MakePlate("Plate", {x1, y1, h > 0.0 ? bt : 0.0}, size.x, size.y,
                          CProps_PLT::kDefaultThickness, 0.0, plateK);
            if (!block || !plate)
            {
                messageId = kPcbLayoutInvalidId;
                return {};
            }
            pair->AddChild(block.Get());
            pair->AddChild(plate.Get());
            group->AddChild(pair.Get());
        }
        else
        {
            const ObjRefHolder<CCompObj> block =
                MakeBlock(component->name, corner, size, P(c[5]), k);
            if (!block)
            {
                messageId = kPcbLayoutInvalidId;
                return {};
            }
            group->AddChild(block.Get());
        }
    }
    return group;
}

// A failed read is reported here; after that BuildPcbLayoutGroup resets `messageId` and sets it
// itself.
ObjRefHolder<CGroupObj> ImportPcbLayout(const char* path, const CUnitsTable& units,
                                        unsigned int& messageId)
{
    std::unique_ptr<PcbLayoutFile> file;
    if (ReadPcbLayoutFile(path, file) != kPcbLayoutRead || !file)
    {
        messageId = kPcbLayoutInvalidId;
        return {};
    }
    CString name(path);
    // ReverseFind gives -1 when the character is absent, so the larger result is the last
    // separator of either style. For "boards/rev2\main.txt" the two are 6 and 11, and the name
    // becomes "main.txt"; with neither, the whole path is the name.
    const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    return BuildPcbLayoutGroup(*file, name, units, messageId);
}
