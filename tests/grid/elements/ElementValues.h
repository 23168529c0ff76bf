// What the element tests read back from an element: its index range as a comparable value
// and the heat power its property set carries.
#pragma once

#include "grid/elements/CSolvElem.h"

#include "model/props/CModelProps.h"

#include <array>

using TRange = std::array<int, 6>;

inline TRange RangeOf(const CSolvElem& element)
{
    int r[6];
    element.GetCellIndexRange(r);
    return {r[0], r[1], r[2], r[3], r[4], r[5]};
}

/// The power of the element's set; -1 when the set has none.
inline double PowerOf(const CSolvElem& element)
{
    TObjRef<IDependentPropConst> power;
    if (!element.GetProps() || !element.GetProps()->GetHeatPowerProp(power))
        return -1.0;
    return power->GetIndependentValue();
}
