// The shared chores of the thermal-mode dialogs.
#include "dialogs/properties/ThermalModePanels.h"

#include "dialogs/properties/ThermalSettings.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/props/SolidPropsCommon.h"

#include "platform/CString.h"

// Picks the panel that belongs to a thermal mode, sets which emissivity controls can be used and
// builds a dialog caption. Show relies on Of, so the mapping from mode to panel lives in one
// switch. The two free functions keep no state and act only on the dialog passed to them.
CDlgPanelBase* TThermalModePanels::Of(int mode) const
{
    switch (mode)
    {
    case SOLID_FIXED_TEMPERATURE:
        return temperature;
    case SOLID_CONDUCTING:
        return conducting;
    case SOLID_COLD_PLATE:
        return coldPlate;
    default:
        return nullptr;
    }
}

void TThermalModePanels::Show(int mode) const
{
    // A mode that Of does not know gives null here; null panels are skipped below, so every panel
    // with a window is then hidden.
    CDlgPanelBase* shown = Of(mode);
    for (CDlgPanelBase* panel : {temperature, conducting, coldPlate})
        if (panel && panel->GetSafeHwnd())
            panel->ShowWindow(panel == shown ? SW_SHOW : SW_HIDE);
}

int UpdateEmissivityControls(CWnd& dialog, const TThermalSettings& settings, int checkId,
                             const int* ids)
{
    const int enabled =
        settings.radiation && dialog.IsDlgButtonChecked(checkId) == BST_CHECKED ? 1 : 0;
    // The tick must come before the EnableDlgItems call, which reads the box again to decide about
    // the fields.
    if (settings.radiation && !settings.advancedRadiation)
        dialog.CheckDlgButton(checkId, BST_CHECKED);
    EnableDlgItem(dialog.GetSafeHwnd(), checkId, settings.radiation && settings.advancedRadiation);
    EnableDlgItems(dialog.GetSafeHwnd(), ids,
                   settings.radiation && dialog.IsDlgButtonChecked(checkId) == BST_CHECKED);
    return enabled;
}

void SetCaptionWithName(CWnd& dialog, const CString& caption, const CString& name)
{
    if (name.IsEmpty())
    {
        dialog.SetWindowText(caption);
        return;
    }
    CString text;
    text.Format("%s - %s", caption.GetString(), name.GetString());
    dialog.SetWindowText(text);
}
