// The shared part of the vent and planar-resistance dialogs: model switch and pages, material
// pick, the library filter's conductivity, the end-of-edit notices.
#include "dialogs/properties/CLossModelDlgBase.h"

#include "dialogs/properties/FlowDialogIds.h"
#include "dialogs/properties/IPropDialogHost.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/props/CModelProps.h"
#include "model/props/TPlanarResistanceValues.h"
#include "model/tree/CCompObj.h"

#include "platform/window/CDataExchange.h"

using namespace flow;

// Runs the part shared by dialogs that edit a flow resistance through one of five pages. The
// derived dialog hands over the pages, which are then all created and hidden, and the current
// radio index decides which one is shown, validated and applied. A change of radio must first pass
// the checks of the page being left. Conductivity, emissivity and absorptivity live in the dialog,
// while thickness sits in the caller's values and is compared with its remembered start when the
// window is destroyed.
IMPLEMENT_DYNAMIC(CLossModelDlgBase, CPropDlgBase)

BEGIN_MESSAGE_MAP(CLossModelDlgBase, CPropDlgBase)
    ON_BN_CLICKED(flow::IDC_MODEL_LIBRARY, OnModelRadio)
    ON_BN_CLICKED(flow::IDC_MODEL_CUSTOM_FILTER, OnModelRadio)
    ON_BN_CLICKED(flow::IDC_MODEL_GRILLE, OnModelRadio)
    ON_BN_CLICKED(flow::IDC_MODEL_PLATE, OnModelRadio)
    ON_BN_CLICKED(flow::IDC_MODEL_CUSTOM, OnModelRadio)
    ON_BN_CLICKED(flow::IDC_MATERIAL, OnMaterial)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
// Property indices of the picked materials.
constexpr int kPropConductivity = 2;
// This index and the next are read from the picked surface, the one above from the picked solid.
constexpr int kPropEmissivity = 13;
constexpr int kPropAbsorptivity = 14;

// Radio index by loss model: the grille's radio comes before the plate's.
constexpr int kRadioOfModel[] = {0, 1, 3, 2, 4};
// These indices follow the order of the radio buttons and also number the pages for GetPage, so
// loops over pages run from 0 to 4.
constexpr int kRadioLibrary = 0;
constexpr int kRadioCustomFilter = 1;
constexpr int kRadioGrille = 2;
constexpr int kRadioPlate = 3;
constexpr int kRadioCustom = 4;
} // namespace

// The range is checked before the table is read: model 2 gives radio 3, while -1 or 5 gives radio
// 0.
int CLossModelDlgBase::RadioIndexOfModel(int model)
{
    // A model that is none of them (a damaged file) shows the library filter.
    return model >= 0 && model < 5 ? kRadioOfModel[model] : kRadioLibrary;
}

// Inverts kRadioOfModel by searching it, so the order is kept in one table. Index 2 is found at
// position 3 and gives model 3.
int CLossModelDlgBase::ModelOfRadioIndex(int index)
{
    for (int model = 0; model < 5; ++model)
        if (kRadioOfModel[model] == index)
            return model;
    return RESISTANCE_LIBRARY_FILTER;
}

// Keeps a reference to the values, so the caller's object must outlive the dialog. The
// dynamic_cast gives the base a null document when the model document does not support object
// edits.
CLossModelDlgBase::CLossModelDlgBase(UINT templateId, CModelProps& props,
                                     TPlanarResistanceValues& values, CCompObj* component,
                                     IModelDocument* document, CWnd* parent)
    : CPropDlgBase(templateId, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_values(values), m_pComponent(component), m_pModelDocument(document), m_saved(props)
{
}

CLossModelDlgBase::~CLossModelDlgBase() = default;

// Takes ownership of all five pages. It must run before CreatePages, which uses each pointer
// without a null check.
void CLossModelDlgBase::SetPages(TPages pages)
{
    m_pGrille = std::move(pages.grille);
    m_pCustom = std::move(pages.custom);
    m_pPlate = std::move(pages.plate);
    m_pLibrary = std::move(pages.library);
    m_pCustomFilter = std::move(pages.customFilter);
}

CLossModelPage* CLossModelDlgBase::GetPage(int radioIndex) const
{
    switch (radioIndex)
    {
    case kRadioLibrary:
        return m_pLibrary.get();
    case kRadioCustomFilter:
        return m_pCustomFilter.get();
    case kRadioGrille:
        return m_pGrille.get();
    case kRadioPlate:
        return m_pPlate.get();
    case kRadioCustom:
        return m_pCustom.get();
    default:
        return nullptr;
    }
}

void CLossModelDlgBase::CreatePages()
{
    m_nRadioIndex = RadioIndexOfModel(m_values.type);
    for (CLossModelPage* page : {static_cast<CLossModelPage*>(m_pGrille.get()),
                                 static_cast<CLossModelPage*>(m_pCustom.get()),
                                 static_cast<CLossModelPage*>(m_pPlate.get()),
                                 static_cast<CLossModelPage*>(m_pCustomFilter.get()),
                                 static_cast<CLossModelPage*>(m_pLibrary.get())})
    {
        (void)page->CreateOverControl(page->GetTemplateId(), IDC_PAGE_PLACEHOLDER, this);
        // A page whose window was not created has no handle; this test, repeated in ExchangePages
        // and ShowPage, leaves it out.
        if (page->GetSafeHwnd())
            page->ShowWindow(SW_HIDE);
    }
}

// Exchanges hidden pages too, so what was typed on a page is not dropped when another model is
// shown.
void CLossModelDlgBase::ExchangePages(CDataExchange* pDX)
{
    for (CLossModelPage* page : {static_cast<CLossModelPage*>(m_pGrille.get()),
                                 static_cast<CLossModelPage*>(m_pCustom.get()),
                                 static_cast<CLossModelPage*>(m_pPlate.get()),
                                 static_cast<CLossModelPage*>(m_pLibrary.get()),
                                 static_cast<CLossModelPage*>(m_pCustomFilter.get())})
        if (page->GetSafeHwnd())
            DDX_Panel(pDX, *page);
}

// Hidden pages are not checked, so a bad value left on one cannot block the dialog. With no page
// for the index the result is TRUE.
BOOL CLossModelDlgBase::ValidateShownPage()
{
    CLossModelPage* page = GetPage(m_nRadioIndex);
    return page ? page->ValidateData() : TRUE;
}

void CLossModelDlgBase::UpdatePageUnitLabels()
{
    for (int index = 0; index < 5; ++index)
        GetPage(index)->UpdateUnitLabels();
}

void CLossModelDlgBase::ApplyShownPage(double& conductivity)
{
    if (m_nRadioIndex == kRadioLibrary)
    {
        // The local starts from the stored thickness, so writing it back changes nothing unless
        // the library page sets another value.
        double thickness = m_values.thickness;
        (void)m_pLibrary->Apply(conductivity, thickness);
        m_values.thickness = thickness;
        return;
    }
    if (CLossModelPage* page = GetPage(m_nRadioIndex))
        page->Apply();
}

// The member is set even without a window; the control is written only once there is one.
void CLossModelDlgBase::SetConductivity(double value)
{
    m_dConductivity = value;
    if (GetSafeHwnd())
        SetDlgItemUnitDouble(this, IDC_CONDUCTIVITY, value, GetUnitsTable(),
                             kUnitThermalConductivity);
}

// Puts the controls in the same state OnModelRadio gives them for the library model, where the
// conductivity comes from the filter.
void CLossModelDlgBase::OnFilterTaken()
{
    const HWND dialog = GetSafeHwnd();
    EnableDlgItem(dialog, IDC_MATERIAL, false);
    ShowDlgItem(dialog, IDC_CONDUCTIVITY, false);
    ShowDlgItem(dialog, IDC_CONDUCTIVITY_LABEL, false);
}

void CLossModelDlgBase::ShowPage(int radioIndex)
{
    CLossModelPage* shown = GetPage(radioIndex);
    for (int index = 0; index < 5; ++index)
    {
        CLossModelPage* page = GetPage(index);
        if (page->GetSafeHwnd())
            page->ShowWindow(page == shown ? SW_SHOW : SW_HIDE);
    }
    // Showing the page window does not set the controls inside it for the current mode, so that is
    // done here.
    if (shown == m_pCustomFilter.get())
        m_pCustomFilter->UpdateModeControls(m_pCustomFilter->m_nMode);
}

void CLossModelDlgBase::OnModelRadio()
{
    const HWND dialog = GetSafeHwnd();
    // The page shown must hold before another takes its place. Opening the dialog shows the
    // stored model whatever its values, without a message.
    if (!m_bInOnInitDialog)
    {
        // The buttons already show the new choice, but m_nRadioIndex still names the page being
        // left. That page is read and checked first.
        CLossModelPage* current = GetPage(m_nRadioIndex);
        if (current && (!current->UpdateData(TRUE) || !current->ValidateData()))
        {
            // On refusal the old button is checked again, so buttons, index and visible page keep
            // agreeing.
            SetRadioIndex(dialog, IDC_MODEL_LIBRARY, m_nRadioIndex);
            return;
        }
        const int chosen = ::GetRadioIndex(dialog, IDC_MODEL_LIBRARY);
        if (chosen >= 0)
            m_nRadioIndex = chosen;
    }
    // Skipped while the dialog opens, so merely opening it does not replace the stored
    // conductivity with the library page's.
    if (m_nRadioIndex == kRadioLibrary && !m_bInOnInitDialog &&
        m_pLibrary->GetConductivity() != m_dConductivity)
        SetConductivity(m_pLibrary->GetConductivity());

    const bool library = m_nRadioIndex == kRadioLibrary;
    EnableDlgItem(dialog, IDC_MATERIAL,
                  !library && TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
    ShowDlgItem(dialog, IDC_CONDUCTIVITY, !library);
    ShowDlgItem(dialog, IDC_CONDUCTIVITY_LABEL, !library);
    ShowPage(m_nRadioIndex);
    OnModelShown(m_nRadioIndex);
}

// The controls are read and validated first, so the picker starts from what the user has typed. A
// cancelled pick leaves everything as it was.
void CLossModelDlgBase::OnMaterial()
{
    if (!UpdateData(TRUE) || !ValidateData())
        return;
    CMaterialSolid solid;
    solid.Init(CString(), m_dConductivity, 0.0, 0.0, 0.0, 0.0, kMaterialCategoryOthers);
    CMaterialSurface surface;
    surface.Init(CString(), m_dEmissivity, m_dSolarAbsorptivity);
    bool solidChosen = false;
    bool surfaceChosen = false;
    if (!TRegistry<IPropDialogHost>::Get().PickMaterialAndSurface(solid, surface, solidChosen,
                                                                  surfaceChosen, this))
        return;
    (void)UpdateData(TRUE);
    // The picks are stored after the second read of the controls; the other way round, the old
    // text would overwrite them. A part that was not chosen keeps its value.
    if (solidChosen)
        (void)solid.GetDoubleProperty(kPropConductivity, &m_dConductivity);
    if (surfaceChosen)
    {
        (void)surface.GetDoubleProperty(kPropEmissivity, &m_dEmissivity);
        (void)surface.GetDoubleProperty(kPropAbsorptivity, &m_dSolarAbsorptivity);
    }
    (void)UpdateData(FALSE);
}

// Before anything has been applied there is nothing to undo, so the saved properties are put back
// only after an apply.
void CLossModelDlgBase::RevertData()
{
    if (IsApplied())
        m_saved.Restore();
}

std::uint64_t CLossModelDlgBase::GetObjectEditHints() const
{
    return EmissivityChanged() ? kHintElementsStale : 0;
}

void CLossModelDlgBase::EndObjectEdit(BOOL commit)
{
    // The notice goes out before the base class ends the edit, and a cancelled edit sends none.
    if (commit && EmissivityChanged())
        SendEmissivityNotice();
    CPropDlgBase::EndObjectEdit(commit);
}

void CLossModelDlgBase::OnDestroy()
{
    NotifyThicknessChange();
}

void CLossModelDlgBase::RememberThickness()
{
    m_dInitialThickness = m_values.thickness;
    m_bThicknessKnown = true;
}

void CLossModelDlgBase::NotifyThicknessChange()
{
    // A window torn down while it was being made never showed a thickness.
    if (m_bThicknessNotified || !m_bThicknessKnown)
        return;
    m_bThicknessNotified = true;
    if (m_values.thickness != m_dInitialThickness)
        SendObjectEditHints(m_pModelDocument, m_pComponent, kHintMoved);
}
