// IPropDialogHost: what the property dialogs need of the application above them: the type
// menus under their drop-down buttons, the material and probe pickers, the objects library's
// folder, the colour dialog's custom colours, whether the solver runs, and the notice to every
// listener. The application registers its implementation at start-up; headless (batch runs,
// tests) the menus choose nothing, there are no pickers and nothing runs.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"
#include "platform/window/WinTypes.h"

#include <cstdint>

class CMaterialObj;
class CWnd;

class IPropDialogHost
{
public:
    /// The drop-down menus of the type buttons.
    enum class ETypeMenu
    {
        Power,
        FlowRate,
        HeatTransferCoefficient,
    };

    /// Shows the menu under the button; the chosen command, 0 for no change.
    virtual UINT TrackTypeMenu(ETypeMenu menu, int currentIndex, int mode, CWnd* button) = 0;

    /// Whether a material picker exists; its buttons are disabled without one.
    virtual bool HasMaterialPicker() const = 0;
    /// Lets the user pick a material into `material` (of the kind it already is); true on OK.
    virtual bool PickMaterial(CMaterialObj& material, CWnd* parent) = 0;
    /// Whether a probe picker exists; its buttons are disabled without one.
    virtual bool HasProbePicker() const = 0;
    /// Lets the user pick a monitor probe or gauge; its path below the model root on OK.
    virtual bool PickProbe(CString& path, CWnd* parent) = 0;

    /// The folder of the objects library; empty when none.
    virtual CString GetLibraryFolder() const = 0;
    /// The 16 custom colours the colour dialogs share.
    virtual COLORREF* GetCustomColors() = 0;
    virtual bool IsSolverRunning() const = 0;
    /// Tells the current document and every listener of the application.
    virtual void UpdateAll(std::uint64_t hint) = 0;

protected:
    IPropDialogHost() = default;
    IPropDialogHost(const IPropDialogHost&) = default;
    IPropDialogHost& operator=(const IPropDialogHost&) = default;
    ~IPropDialogHost() = default;
};

/// Headless: no menu choice, no pickers, no library folder, the shared custom colours, no
/// solver running, and no one to tell.
template <> IPropDialogHost& TRegistry<IPropDialogHost>::Headless();
