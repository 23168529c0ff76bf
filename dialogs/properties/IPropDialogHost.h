// IPropDialogHost: what the property dialogs need of the application above them: the type
// menus under their drop-down buttons, the material, probe and library object pickers, the name of the known
// solid nearest to a block's values, the objects library's folder, the colour dialog's custom
// colours, whether the solver runs, the notice to every listener and the command statistics.
// The application registers its implementation at start-up; headless (batch runs, tests) the
// menus choose nothing, there are no pickers, the built-in materials name solids and nothing
// runs.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"
#include "platform/window/WinTypes.h"

#include <cstdint>
#include <vector>

class CContainerObj;
class CMaterialObj;
class CNodeObj;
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
    /// Lets the user pick a solid into `solid` and a surface finish into `surface` (a
    /// CMaterialSolid and a CMaterialSurface holding the current values); each flag tells
    /// whether that one was chosen. False when the user cancelled.
    virtual bool PickMaterialAndSurface(CMaterialObj& solid, CMaterialObj& surface,
                                        bool& solidChosen, bool& surfaceChosen,
                                        CWnd* parent) = 0;
    /// The name of the known solid nearest to these values (a density or heat capacity of 0
    /// left out), or an empty text when none is near enough.
    virtual CString FindSolidName(double conductivityX, double conductivityY,
                                  double conductivityZ, double density,
                                  double heatCapacity) const = 0;
    /// Whether a probe picker exists; its buttons are disabled without one.
    virtual bool HasProbePicker() const = 0;
    /// Lets the user pick a monitor probe or gauge; its path below the model root on OK.
    virtual bool PickProbe(CString& path, CWnd* parent) = 0;

    /// Whether an object picker exists; the "&Library" buttons are disabled without one.
    virtual bool HasObjectPicker() const = 0;
    /// Lets the user choose objects of a library's content; on OK the chosen ones (owned by
    /// the content) in the order chosen, and true.
    virtual bool PickLibraryObjects(CContainerObj& content, std::vector<CNodeObj*>& chosen,
                                    CWnd* parent) = 0;

    /// The folder of the objects library; empty when none.
    virtual CString GetLibraryFolder() const = 0;
    /// The 16 custom colours the colour dialogs share.
    virtual COLORREF* GetCustomColors() = 0;
    virtual bool IsSolverRunning() const = 0;
    /// Tells the current document and every listener of the application.
    virtual void UpdateAll(std::uint64_t hint) = 0;
    /// Counts a command in the user's command statistics.
    virtual void CountCommandUse(UINT id) = 0;

protected:
    IPropDialogHost() = default;
    IPropDialogHost(const IPropDialogHost&) = default;
    IPropDialogHost& operator=(const IPropDialogHost&) = default;
    ~IPropDialogHost() = default;
};

/// Headless: no menu choice, no pickers (material, probe or object), solids named from the built-in materials, no library
/// folder, the shared custom colours, no solver running, no one to tell and nothing counted.
template <> IPropDialogHost& TRegistry<IPropDialogHost>::Headless();
