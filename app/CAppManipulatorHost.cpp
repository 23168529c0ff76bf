// The application's side of the document's drags.
#include "app/CAppManipulatorHost.h"

#include "app/CAppObj.h"
#include "app/CAppProfile.h"

// Answers a drag's questions from the running application, or with fixed defaults when there is
// none: anchor-line snapping on, grid snapping off.
bool CAppManipulatorHost::GetSnapToAnchorLines() const
{
    CAppObj* app = GetAppObj();
    return app ? app->GetProfile().m_misc.bSnapToAnchorLines != 0 : true;
}

bool CAppManipulatorHost::GetSnapToGrid() const
{
    CAppObj* app = GetAppObj();
    return app && app->GetProfile().m_misc.bSnapToGrid != 0;
}

bool CAppManipulatorHost::ConfirmChangeObject()
{
    CAppObj* app = GetAppObj();
    // Without an application nobody is asked and the change goes ahead.
    return !app || app->ConfirmChangeObject() != FALSE;
}
