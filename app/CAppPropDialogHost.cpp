// The application's side of the property dialogs.
#include "app/CAppPropDialogHost.h"

#include "app/CAppObj.h"
#include "app/CAppProfile.h"

#include "ui/CColorButton.h"

#include <filesystem>

UINT CAppPropDialogHost::TrackTypeMenu(ETypeMenu menu, int currentIndex, int mode, CWnd* button)
{
    CAppObj* app = GetAppObj();
    if (!app)
        return 0;
    switch (menu)
    {
    case ETypeMenu::Power:
        return app->GetMenus().TrackPowerTypeMenu(currentIndex, mode, button);
    case ETypeMenu::FlowRate:
        return app->GetMenus().TrackFlowRateTypeMenu(currentIndex, mode, button);
    case ETypeMenu::HeatTransferCoefficient:
        return app->GetMenus().TrackHtcTypeMenu(currentIndex, mode, button);
    }
    return 0;
}

CString CAppPropDialogHost::GetLibraryFolder() const
{
    CAppObj* app = GetAppObj();
    if (!app || app->GetProfile().m_strObjectsLibrary.IsEmpty())
        return CString();
    const std::filesystem::path library(app->GetProfile().m_strObjectsLibrary.GetString());
    return CString(library.parent_path().string());
}

COLORREF* CAppPropDialogHost::GetCustomColors()
{
    CAppObj* app = GetAppObj();
    return app ? app->GetProfile().m_customColors.data() : CColorButton::GetSharedCustomColors();
}

bool CAppPropDialogHost::IsSolverRunning() const
{
    CAppObj* app = GetAppObj();
    return app && app->IsSolverRunning();
}

void CAppPropDialogHost::UpdateAll(std::uint64_t hint)
{
    if (CAppObj* app = GetAppObj())
        app->UpdateAll(nullptr, hint, nullptr);
}

CString CAppPropDialogHost::FindSolidName(double conductivityX, double conductivityY,
                                          double conductivityZ, double density,
                                          double heatCapacity) const
{
    if (CAppObj* app = GetAppObj())
        return app->GetMaterialNames().FindSolidName(conductivityX, conductivityY, conductivityZ,
                                                     density, heatCapacity);
    return TRegistry<IPropDialogHost>::Headless().FindSolidName(
        conductivityX, conductivityY, conductivityZ, density, heatCapacity);
}

void CAppPropDialogHost::CountCommandUse(UINT id)
{
    if (CAppObj* app = GetAppObj())
        app->CountCommandUse(id);
}
