// The PCB components library file of the running program, over its library manager.
#include "app/CAppPcbComponentsLibrary.h"

#include "app/CAppObj.h"

#include "objects/pcb/CPcbCompsContainer.h"

#include "ui/CTestEnableCmdUI.h"

#include "model/library/CPcbLib.h"

// Looks up the application anew on each call and keeps no state of its own. Types and the modified
// flag go to the library, the path and commands to its manager. Without an application the getters
// give null, an empty path or false, and the actions do nothing.
CPcbCompsContainer* CAppPcbComponentsLibrary::GetTypes()
{
    CAppObj* app = GetAppObj();
    CPcbLib* library = app ? app->GetPcbLib() : nullptr;
    // Content of any other class gives null too.
    return library ? dynamic_cast<CPcbCompsContainer*>(library->GetContent()) : nullptr;
}

CString CAppPcbComponentsLibrary::GetPath()
{
    CAppObj* app = GetAppObj();
    return app ? app->GetPcbLibUi().GetLibraryPath() : CString();
}

void CAppPcbComponentsLibrary::SetModified()
{
    CAppObj* app = GetAppObj();
    if (CPcbLib* library = app ? app->GetPcbLib() : nullptr)
        library->SetModified(true);
}

bool CAppPcbComponentsLibrary::IsCommandEnabled(UINT id)
{
    CAppObj* app = GetAppObj();
    return app && CTestEnableCmdUI::IsMenuItemEnabled(app->GetPcbLibUi(), id) != FALSE;
}

void CAppPcbComponentsLibrary::RunCommand(UINT id, CWnd*)
{
    if (CAppObj* app = GetAppObj())
        (void)app->GetPcbLibUi().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}
