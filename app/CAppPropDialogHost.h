// CAppPropDialogHost: the application's side of the property dialogs: the type menus of the
// application object, its custom colours, solver state and notices, and the folder of the open
// objects library, and the material, probe and library object pickers (the material picker
// remembers the names chosen last between calls). It finds the running application object when asked, so it can be
// registered before that is complete.
#pragma once

#include "dialogs/properties/IPropDialogHost.h"

class CAppPropDialogHost : public IPropDialogHost
{
public:
    UINT TrackTypeMenu(ETypeMenu menu, int currentIndex, int mode, CWnd* button) override;
    bool HasMaterialPicker() const override { return true; }
    /// Runs the material selection dialog for materials of the kind of `material`, the closest
    /// to its values preselected, and copies the chosen one's values into it.
    bool PickMaterial(CMaterialObj& material, CWnd* parent) override;
    bool PickMaterialAndSurface(CMaterialObj& solid, CMaterialObj& surface, bool& solidChosen,
                                bool& surfaceChosen, CWnd* parent) override;
    /// Over the application's material names: the built-in database and the open library.
    CString FindSolidName(double conductivityX, double conductivityY, double conductivityZ,
                          double density, double heatCapacity) const override;
    bool HasProbePicker() const override { return true; }
    /// Runs the probe picker on the current document; false without one, on Cancel or without
    /// a chosen probe.
    bool PickProbe(CString& path, CWnd* parent) override;
    bool HasObjectPicker() const override { return true; }
    /// Runs Select Object on the library's content, one object to be chosen; false on Cancel
    /// or without a chosen object.
    bool PickLibraryObjects(CContainerObj& content, std::vector<CNodeObj*>& chosen,
                            CWnd* parent) override;
    CString GetLibraryFolder() const override;
    COLORREF* GetCustomColors() override;
    bool IsSolverRunning() const override;
    void UpdateAll(std::uint64_t hint) override;
    void CountCommandUse(UINT id) override;

    /// The names of the material and surface material chosen last.
    const CString& GetLastMaterialName() const { return m_strLastMaterial; }
    const CString& GetLastSurfaceName() const { return m_strLastSurface; }

private:
    CString m_strLastMaterial;
    CString m_strLastSurface;
};
