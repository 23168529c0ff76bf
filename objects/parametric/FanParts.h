// What the fan kinds share: the power parameter over their fan set (a change rebuilds the
// object) and the in-place moves and stretches of their named parts.
#pragma once

#include "foundation/TPoint3D.h"

class CDependentPropImpl;
class CNodeObj;
class CParametricObj;
class CProps_FAN;

/// Design-study access to the power (7) of a fan kind's set, beside the node parameters that
/// the parametric object answers (`nodeParams`: position and enabled state).
struct TFanPowerParam
{
    CParametricObj& object;
    CProps_FAN* fan;
    bool nodeParams;

    bool IsSupported(int type) const;
    bool GetValue(int type, double& value) const;
    bool GetDependent(int type, CDependentPropImpl& value) const;
    /// On success the generated parts are removed and rebuilt.
    bool SetValue(int type, double value) const;
    bool SetDependent(int type, const CDependentPropImpl& value) const;
};

/// String ids of the fan kinds' part names.
inline constexpr unsigned int kFanPartNameId = 1454;
inline constexpr unsigned int kHubPartNameId = 1455;
inline constexpr unsigned int kShroudPartNameId = 1456;
inline constexpr unsigned int kXMaxWallNameId = 660;
inline constexpr unsigned int kXMinWallNameId = 661;
inline constexpr unsigned int kYMaxWallNameId = 662;
inline constexpr unsigned int kYMinWallNameId = 663;
inline constexpr unsigned int kFrontPanelNameId = 1465;
inline constexpr unsigned int kLeftPanelNameId = 1466;
inline constexpr unsigned int kRightPanelNameId = 1467;
inline constexpr unsigned int kBackPanelNameId = 1468;
inline constexpr unsigned int kTopPanelNameId = 1469;
inline constexpr unsigned int kBottomPanelNameId = 1470;

/// Moves the part by `d` along its local axis (after its turns).
void MovePartLocal(CNodeObj* part, const TPoint3D& d);
/// Adds `d` to the part's size on the axis.
void GrowPart(CNodeObj* part, int axis, double d);
