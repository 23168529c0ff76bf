// Chores shared by the dialogs of solids with a thermal mode (the solid block, the plate): the
// panel each mode shows over the one placeholder, the emissivity controls that follow the
// radiation settings and the "Enable Emissivity" box, and the caption that names the material.
#pragma once

#include "platform/window/WinTypes.h"

class CDlgPanelBase;
class CString;
class CWnd;
struct TThermalSettings;

/// The three panels of the thermal modes (specified temperature, conduction, cold plate).
struct TThermalModePanels
{
    CDlgPanelBase* temperature;
    CDlgPanelBase* conducting;
    CDlgPanelBase* coldPlate;

    /// The panel of the mode; null for a mode that is none of the three.
    CDlgPanelBase* Of(int mode) const;
    /// Shows the mode's panel and hides the others (those with a window).
    void Show(int mode) const;
};

/// The handler of "Enable Emissivity" (`checkId`): returns the new enabled state. Only the
/// advanced radiation model lets a surface opt out: under the others the box is ticked and
/// locked; without radiation the emissivity is out of use. `ids` (ended by -1) are the
/// emissivity fields and labels, enabled while the emissivity is in use.
int UpdateEmissivityControls(CWnd& dialog, const TThermalSettings& settings, int checkId,
                             const int* ids);

/// `caption`, or "caption - name" when a name is given.
void SetCaptionWithName(CWnd& dialog, const CString& caption, const CString& name);
