// The input of a custom filter or flow resistance, shared by the planar pages and the porous
// volume's panel: a flow rate (a constant or a curve over the pressure drop) whose binder has
// the approach velocity as its buddy, or the approach velocity itself, each with its pressure
// drop. The pages differ only in their control ids.
#pragma once

#include "platform/window/WinTypes.h"

class CDataExchange;
class CDependentPropEdit;
class CWnd;

/// How the custom resistance is given.
inline constexpr int kCustomFlowByFlowRate = 0;
inline constexpr int kCustomFlowByVelocity = 1;

struct TCustomFlowIds
{
    int flowRateLabel;
    int flowRate;
    int flowRateCurve;
    int velocityLabel;
    int velocity;
    int pressureDropLabel;
    int pressureDrop;
};

/// The coupled fields' part of the page's exchange: writing the flow rate rewrites the
/// velocity and back, so loading writes the one of the mode in force last.
void ExchangeCustomFlow(CDataExchange* pDX, CWnd& page, CDependentPropEdit& flowRate,
                        const TCustomFlowIds& ids, int mode, double& velocity,
                        double& pressureDrop);
/// Enables the controls of the mode; the pressure drop is off while a flow-rate curve brings
/// its own.
void EnableCustomFlowControls(CWnd& page, CDependentPropEdit& flowRate, const TCustomFlowIds& ids,
                              int mode);
/// The binder's curve box changed: the pressure drop follows the flow rate's kind.
void OnCustomFlowCurveChanged(CWnd& page, CDependentPropEdit& flowRate, const TCustomFlowIds& ids);
/// Flow rate (or the curve's smallest flow rate) or velocity above 0, pressure drop above 0
/// where it is in use; with `curveFromZeroAllowed` false also the curve's smallest pressure
/// drop. The failing field is focused.
[[nodiscard]] BOOL ValidateCustomFlow(CWnd& page, CDependentPropEdit& flowRate,
                                      const TCustomFlowIds& ids, int mode, double velocity,
                                      double pressureDrop, bool curveFromZeroAllowed);
