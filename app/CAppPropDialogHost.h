// CAppPropDialogHost: the application's side of the property dialogs: the type menus of the
// application object, its custom colours, solver state and notices, and the folder of the open
// objects library. No picker dialog (material, probe or library object) exists yet: the
// dialogs keep those buttons disabled. It finds the running application object when asked, so
// it can be registered before that is complete.
#pragma once

#include "dialogs/properties/IPropDialogHost.h"

class CAppPropDialogHost : public IPropDialogHost
{
public:
    UINT TrackTypeMenu(ETypeMenu menu, int currentIndex, int mode, CWnd* button) override;
    bool HasMaterialPicker() const override { return false; }
    bool PickMaterial(CMaterialObj&, CWnd*) override { return false; }
    bool PickMaterialAndSurface(CMaterialObj&, CMaterialObj&, bool&, bool&, CWnd*) override
    {
        return false;
    }
    /// Over the application's material names: the built-in database and the open library.
    CString FindSolidName(double conductivityX, double conductivityY, double conductivityZ,
                          double density, double heatCapacity) const override;
    bool HasProbePicker() const override { return false; }
    bool PickProbe(CString&, CWnd*) override { return false; }
    bool HasObjectPicker() const override { return false; }
    bool PickLibraryObjects(CContainerObj&, std::vector<CNodeObj*>&, CWnd*) override
    {
        return false;
    }
    CString GetLibraryFolder() const override;
    COLORREF* GetCustomColors() override;
    bool IsSolverRunning() const override;
    void UpdateAll(std::uint64_t hint) override;
    void CountCommandUse(UINT id) override;
};
