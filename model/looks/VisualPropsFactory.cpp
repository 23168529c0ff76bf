// The choice of a new component's look.
#include "model/looks/VisualPropsFactory.h"

#include "common/looks/IColorLookupTable.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"

namespace
{
// Picks the class of a new look from two codes, then builds it with the application's colour table
// and optionally copies a template into it. The caller receives a raw pointer from new.
enum class ELookKind
{
    plain,
    solid,
    faced
};

// The property code matters only for the shapes that could be faced: geometry 1 with property code
// 12 gives plain, with -1 faced, while geometry 3 gives solid whatever the property code.
ELookKind LookKindOf(int geometryCode, int propsCode)
{
    switch (geometryCode)
    {
    case 0:  // rectangle
    case 1:  // box
    case 4:  // cut-out box
    case 12: // arbitrary geometry
        // Cut-outs, submodels and fluid regions are shown in one colour.
        return propsCode == 12 || propsCode == 15 || propsCode == 23 ? ELookKind::plain
                                                                     : ELookKind::faced;
    case 2: // baffle
    case 3: // cylinder
    case 5: // prism
        return ELookKind::solid;
    default:
        return ELookKind::plain;
    }
}
} // namespace

CVisualProps* CreateVisualProps(int geometryCode, int propsCode, const CVisualProps* templateLook)
{
    const IColorLookupTable& colors = TRegistry<const IColorLookupTable>::Get();
    CVisualProps* look = nullptr;
    switch (LookKindOf(geometryCode, propsCode))
    {
    case ELookKind::plain:
        look = new CVisualProps(colors);
        // The qualified call fixes the base version of CopyFrom, whatever class the template has;
        // the other kinds go through the call at the end.
        if (templateLook)
            look->CVisualProps::CopyFrom(*templateLook);
        return look;
    case ELookKind::solid:
        look = new CVisualPropsSolid(colors);
        break;
    case ELookKind::faced:
        look = new CVisualPropsFaced(colors);
        break;
    }
    if (templateLook)
        look->CopyFrom(*templateLook);
    return look;
}
