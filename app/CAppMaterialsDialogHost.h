// CAppMaterialsDialogHost: the application's side of the materials dialogs: its built-in
// database, the materials library its command target holds, the path the settings keep for it
// and its list of update listeners. It finds the running application object when asked, so it
// can be registered before that is complete.
#pragma once

#include "dialogs/editing/IMaterialsDialogHost.h"

class CAppMaterialsDialogHost : public IMaterialsDialogHost
{
public:
    const CMaterialsContainer& GetBuiltInMaterials() const override;
    CMaterialsLib* GetMaterialsLib() const override;
    CString GetMaterialsLibPath() const override;
    CCmdTarget* GetLibraryCommandTarget() const override;
    bool AddUpdateListener(IUpdateListener* listener) override;
    bool RemoveUpdateListener(IUpdateListener* listener) override;
};
