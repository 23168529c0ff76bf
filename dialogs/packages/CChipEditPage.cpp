// The package page base: creation, unit labels, read-only mode, the set dialog and the
// conductivity picker.
#include "dialogs/packages/CChipEditPage.h"

#include "dialogs/properties/IPropDialogHost.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/MaterialProperties.h"
#include "model/props/CModelProps.h"

// Gives run-time type information only, not creation by class name, since the constructor needs a
// template id.
IMPLEMENT_DYNAMIC(CChipEditPage, CDlgPanelBase)

CChipEditPage::CChipEditPage(UINT templateId) : m_nTemplate(templateId)
{
}

CChipEditPage::~CChipEditPage() = default;

BOOL CChipEditPage::Create(CWnd* host, bool inLibraryHost)
{
    // Both values are stored before the panel is created, because creation runs OnInitDialog,
    // which must find them in place.
    m_pHost = host;
    m_bInLibraryHost = inLibraryHost ? 1 : 0;
    return CreatePanel(m_nTemplate, host);
}

BOOL CChipEditPage::OnInitDialog()
{
    // The id list has to be filled before Create, as it is read only here. A label that fails to
    // bind is dropped, and the page works on without it.
    for (const auto& [id, quantity] : m_labelIds)
    {
        auto label = std::make_unique<CUnitLabel>();
        if (label->Bind(this, id, quantity, GetUnitsTable(), GetHostListener()))
            m_labels.push_back(std::move(label));
    }
    CDlgPanelBase::OnInitDialog();
    UpdateUnits();
    return TRUE;
}

void CChipEditPage::UpdateUnits()
{
    for (const auto& label : m_labels)
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}

void CChipEditPage::SetReadOnly(bool readOnly)
{
    // The flag is kept even without a window; the controls are touched only once the page exists.
    m_bReadOnly = readOnly ? 1 : 0;
    if (!GetSafeHwnd())
        return;
    for (const int id : m_readOnlyItems)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(readOnly ? FALSE : TRUE);
}

TThermalSettings CChipEditPage::GetPhysicsSettings() const
{
    if (IsInLibraryHost())
    {
        // A page in the library host does not consult a document's physics, so all four options
        // count as on.
        TThermalSettings all;
        all.heatTransfer = all.radiation = all.solar = all.transient = true;
        return all;
    }
    return TThermalSettings::Read(m_pDocument);
}

void CChipEditPage::EnableItems(std::initializer_list<int> ids, bool enable)
{
    if (!GetSafeHwnd())
        return;
    for (const int id : ids)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enable ? TRUE : FALSE);
}

void CChipEditPage::EditSet(CModelProps* props)
{
    // A missing set or a read-only page makes this a no-op. Without a document of its own the page
    // passes the active one.
    if (!props || IsReadOnly())
        return;
    (void)props->EditPropertiesDialog(nullptr, m_pDocument ? m_pDocument : GetActiveSorvikDoc(),
                                      this);
}

bool CChipEditPage::PickConductivityMaterial(double& conductivity, double* emissivity)
{
    // Takes over what is typed in the fields first, so the picker does not start from stale
    // values.
    if (!UpdateData(TRUE) || !ValidateData())
        return false;
    // The picker starts from materials that carry the page's values; what is chosen gives
    // its values back.
    CMaterialSolid solid;
    // The single conductivity fills all three directions, but only the X value is read back below.
    solid.Init(CString(), conductivity, conductivity, conductivity, 1.0, 1.0,
               kMaterialCategoryOthers);
    // The combined picker reports each choice separately. If only a surface is chosen, the
    // emissivity changes and the conductivity stays.
    bool solidChosen = false;
    bool surfaceChosen = false;
    IPropDialogHost& host = TRegistry<IPropDialogHost>::Get();
    if (emissivity)
    {
        CMaterialSurface surface;
        surface.Init(CString(), *emissivity, 0.9);
        if (!host.PickMaterialAndSurface(solid, surface, solidChosen, surfaceChosen, this))
            return false;
        if (surfaceChosen)
            (void)surface.GetDoubleProperty(kMatPropEmissivity, emissivity);
    }
    else
    {
        if (!host.PickMaterial(solid, this))
            return false;
        // The plain picker has no such flag, so accepting it counts as a choice.
        solidChosen = true;
    }
    if (solidChosen)
        (void)solid.GetDoubleProperty(kMatPropConductivityX, &conductivity);
    return UpdateData(FALSE) != FALSE;
}
