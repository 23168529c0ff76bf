// The materials dialogs' view of the application.
#include "app/CAppMaterialsDialogHost.h"

#include "app/CAppObj.h"

#include "model/library/CSorvikLibUi.h"

// Passes the materials dialogs' requests to the running application, looked up anew on each call.
// Without one, the queries fall back to an empty answer, except for the built-in database.
const CMaterialsContainer& CAppMaterialsDialogHost::GetBuiltInMaterials() const
{
    if (CAppObj* app = GetAppObj())
        return app->GetBuiltInMaterials();
    // A reference cannot be null, so the database of the registry's headless host takes the
    // application's place.
    return TRegistry<IMaterialsDialogHost>::Headless().GetBuiltInMaterials();
}

CMaterialsLib* CAppMaterialsDialogHost::GetMaterialsLib() const
{
    CAppObj* app = GetAppObj();
    return app ? app->GetMaterialsLib() : nullptr;
}

CString CAppMaterialsDialogHost::GetMaterialsLibPath() const
{
    CAppObj* app = GetAppObj();
    return app ? app->GetMaterialsLibUi().GetLibraryPath() : CString();
}

CCmdTarget* CAppMaterialsDialogHost::GetLibraryCommandTarget() const
{
    CAppObj* app = GetAppObj();
    return app ? &app->GetMaterialsLibUi() : nullptr;
}

bool CAppMaterialsDialogHost::AddUpdateListener(IUpdateListener* listener)
{
    CAppObj* app = GetAppObj();
    // False without an application: the listener was not added and must not count on notices.
    return app && app->AddUpdateListener(listener);
}

bool CAppMaterialsDialogHost::RemoveUpdateListener(IUpdateListener* listener)
{
    CAppObj* app = GetAppObj();
    return app && app->RemoveUpdateListener(listener);
}
