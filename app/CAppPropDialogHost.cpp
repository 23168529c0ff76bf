// The application's side of the property dialogs.
#include "app/CAppPropDialogHost.h"

#include "app/CAppObj.h"
#include "app/CAppProfile.h"

#include "dialogs/editing/CProbeCollectDlg.h"
#include "dialogs/editing/CSelectMaterialDlg.h"

#include "studies/dialogs/CSelectObjectDlg.h"

#include "ui/CColorButton.h"

#include "model/materials/CMaterialLiquid.h"
#include "model/tree/CContainerObj.h"
#include "model/materials/MaterialProperties.h"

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

namespace
{
/// The highest property index a material kind answers.
constexpr int kLastMaterialProperty = kMatPropMeltingRange;
/// The properties that count in finding the material closest to the current values: all of
/// them, but for liquids the expansion coefficient (bit 0x10), which the dialogs do not edit.
unsigned int ClosenessMask(const CMaterialObj& material)
{
    return material.IsKindOf(RUNTIME_CLASS(CMaterialLiquid)) ? 0x0Fu : ~0u;
}

/// The values of `from` that `to` answers too, copied into `to`.
void CopyMaterialValues(const CMaterialObj& from, CMaterialObj& to)
{
    for (int index = 1; index <= kLastMaterialProperty; ++index)
    {
        VARIANT value;
        VariantInit(&value);
        // A kind refuses the indices it does not answer, changing nothing.
        if (from.GetProperty(index, &value))
            (void)to.SetProperty(index, value);
        VariantClear(&value);
    }
}
} // namespace

bool CAppPropDialogHost::PickMaterial(CMaterialObj& material, CWnd* parent)
{
    const CRuntimeClass* const kinds[] = {material.GetRuntimeClass(), nullptr};
    CSelectMaterialDlg dialog(parent, &material, 0, nullptr, ClosenessMask(material));
    dialog.SetAdmittedKinds(kinds);
    dialog.SetLastNames(m_strLastMaterial, m_strLastSurface);
    if (dialog.DoModal() != IDOK || !dialog.GetSelectedMaterial())
        return false;
    const CMaterialObj& chosen = *dialog.GetSelectedMaterial();
    m_strLastMaterial = chosen.GetName();
    CopyMaterialValues(chosen, material);
    material.SetName(chosen.GetName());
    return true;
}

bool CAppPropDialogHost::PickMaterialAndSurface(CMaterialObj& solid, CMaterialObj& surface,
                                                bool& solidChosen, bool& surfaceChosen,
                                                CWnd* parent)
{
    solidChosen = false;
    surfaceChosen = false;
    const CRuntimeClass* const kinds[] = {solid.GetRuntimeClass(), nullptr};
    CSelectMaterialDlg dialog(parent, &solid, 1, &surface, ClosenessMask(solid));
    dialog.SetAdmittedKinds(kinds);
    dialog.SetLastNames(m_strLastMaterial, m_strLastSurface);
    if (dialog.DoModal() != IDOK)
        return false;
    if (const CMaterialObj* chosen = dialog.GetSelectedMaterial())
    {
        m_strLastMaterial = chosen->GetName();
        CopyMaterialValues(*chosen, solid);
        solid.SetName(chosen->GetName());
        solidChosen = true;
    }
    if (const CMaterialObj* chosen = dialog.GetSelectedSurface())
    {
        m_strLastSurface = chosen->GetName();
        CopyMaterialValues(*chosen, surface);
        surface.SetName(chosen->GetName());
        surfaceChosen = true;
    }
    return solidChosen || surfaceChosen;
}

bool CAppPropDialogHost::PickProbe(CString& path, CWnd*)
{
    CAppObj* app = GetAppObj();
    CSorvikDoc* document = app ? app->GetCurrentDocument() : nullptr;
    if (!document)
        return false;
    CProbeCollectDlg dialog(document);
    if (dialog.DoModal() != IDOK || dialog.GetPath().IsEmpty())
        return false;
    path = dialog.GetPath();
    return true;
}

bool CAppPropDialogHost::PickLibraryObjects(CContainerObj& content, std::vector<CNodeObj*>& chosen,
                                            CWnd* parent)
{
    chosen.clear();
    CSelectObjectDlg dialog(&content, parent, false, nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    chosen = dialog.GetChosenObjects();
    return !chosen.empty();
}
