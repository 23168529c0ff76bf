// The power parameter of the fan kinds and the moves of their named parts.
#include "objects/parametric/FanParts.h"

#include "objects/parametric/LayoutParts.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CProps_FAN.h"

// Gives the fan kinds access to one fan parameter, the power, and moves or stretches their parts.
// A request first goes to the base class when it concerns a node parameter and the caller asked
// for those; otherwise it goes to the fan set, and a null set means refusal. The two setters
// rebuild the generated parts after a successful change, so pointers to the old parts must not be
// kept across them.
bool TFanPowerParam::IsSupported(int type) const
{
    if (nodeParams && IsNodeParamType(type))
        return object.CParametricObj::IsParamSupported(type);
    return type == CProps_FAN::kParamPower && fan && fan->IsParamSupported(type);
}

bool TFanPowerParam::GetValue(int type, double& value) const
{
    // The qualified call runs the base version directly. A plain virtual call would enter the
    // kind's own override, which could lead straight back here.
    if (nodeParams && IsNodeParamType(type))
        return object.CParametricObj::GetParamValue(type, value);
    return type == CProps_FAN::kParamPower && fan && fan->GetParamValue(type, value);
}

bool TFanPowerParam::GetDependent(int type, CDependentPropImpl& value) const
{
    if (nodeParams && IsNodeParamType(type))
        return object.CParametricObj::GetParamDependent(type, value);
    return type == CProps_FAN::kParamPower && fan && fan->GetParamDependent(type, value);
}

bool TFanPowerParam::SetValue(int type, double value) const
{
    if (nodeParams && IsNodeParamType(type))
        return object.CParametricObj::SetParamValue(type, value);
    if (type != CProps_FAN::kParamPower || !fan || !fan->SetParamValue(type, value))
        return false;
    object.RemoveGeneratedChildren();
    object.Regenerate();
    return true;
}

bool TFanPowerParam::SetDependent(int type, const CDependentPropImpl& value) const
{
    if (nodeParams && IsNodeParamType(type))
        return object.CParametricObj::SetParamDependent(type, value);
    // The fan set gets this copy, so the caller may pass a reference to a value inside that same
    // set.
    const CDependentPropImpl copy(value);
    if (type != CProps_FAN::kParamPower || !fan || !fan->SetParamDependent(type, copy))
        return false;
    object.RemoveGeneratedChildren();
    object.Regenerate();
    return true;
}

void MovePartLocal(CNodeObj* part, const TPoint3D& d)
{
    if (part)
        part->GetTransform().Translate(d);
}

void GrowPart(CNodeObj* part, int axis, double d)
{
    if (!part)
        return;
    TPoint3D size = part->GetSize();
    size[axis] += d;
    part->SetSize(size);
}
