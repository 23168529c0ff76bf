// The package properties dialog: type choice, panels, the working-copy flow and "Library...".
#include "dialogs/packages/CChipObjPropsDlg.h"

#include "dialogs/packages/CChipPropsTabs.h"
#include "dialogs/packages/CChipPropsTabs_Bga.h"
#include "dialogs/packages/CChipPropsTabs_DEL.h"
#include "dialogs/packages/CChipPropsTabs_Dip.h"
#include "dialogs/packages/CChipPropsTabs_Qfp.h"
#include "dialogs/packages/CChipPropsTabs_Res.h"
#include "dialogs/packages/CChipPropsTabs_TO2.h"
#include "dialogs/packages/IChipsLibraryBrowser.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "ui/IObjectEditDocument.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout.h"
#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/parametric/CParametricObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Edits a package through six panels, one per type, against a working copy of its layout. The type
// number ties everything together: it is the panel's index, the combo entry and the argument for
// making a layout, and m_nType holds the current one. LoadDialog carries the working layout into
// the controls and CollectData carries them back, replacing the layout if the type has changed.
// ApplyData passes the result to the object only when it differs from the saved layout. A library
// choice fills the pages alone and takes the same route afterwards.
IMPLEMENT_DYNAMIC(CChipObjPropsDlg, CParametricDlgBase)

BEGIN_MESSAGE_MAP(CChipObjPropsDlg, CParametricDlgBase)
    ON_CBN_SELCHANGE(CChipObjPropsDlg::IDC_TYPE, OnTypeChange)
    ON_BN_CLICKED(CChipObjPropsDlg::IDC_CHIP_APPLY, OnApply)
    ON_BN_CLICKED(CChipObjPropsDlg::IDC_LIBRARY, OnLibrary)
    ON_BN_CLICKED(CChipObjPropsDlg::IDC_MATERIAL, OnMaterial)
    ON_MESSAGE(CMultiPageAdaptor::kPageChangedMessage, OnPageChanged)
END_MESSAGE_MAP()

namespace
{
IModelDocument* ModelDocument(IModelDocument* given)
{
    return given ? given : GetActiveSorvikDoc();
}
} // namespace

CChipObjPropsDlg::CChipObjPropsDlg(CChipObj* object, IModelDocument* document, CWnd* parent)
    : CParametricDlgBase(kTemplate, object, document, parent)
{
    IModelDocument* const doc = ModelDocument(document);
    // Each slot must match the type number that layouts report, because GetPanel indexes by it.
    m_panels[0] = std::make_unique<CChipPropsTabs_Res>(doc);
    m_panels[1] = std::make_unique<CChipPropsTabs_DEL>(doc);
    m_panels[2] = std::make_unique<CChipPropsTabs_Bga>(doc);
    m_panels[3] = std::make_unique<CChipPropsTabs_Dip>(doc);
    m_panels[4] = std::make_unique<CChipPropsTabs_Qfp>(doc);
    m_panels[5] = std::make_unique<CChipPropsTabs_TO2>(doc);
}

CChipObjPropsDlg::~CChipObjPropsDlg() = default;

CChipObjLayout* CChipObjPropsDlg::MakeLayoutOfType(int type)
{
    return CChipObj::NewLayoutOfType(type);
}

// An index outside the table gives null, so callers test the result before use. The dialog keeps
// ownership of the panel.
CChipPropsTabs* CChipObjPropsDlg::GetPanel(int type) const
{
    return type >= 0 && type < kTypeCount ? m_panels[static_cast<std::size_t>(type)].get()
                                          : nullptr;
}

// Null when there is no working layout or it is not a package layout.
CChipObjLayout* CChipObjPropsDlg::GetWorkingChipLayout() const
{
    return dynamic_cast<CChipObjLayout*>(GetWorkingLayout());
}

BOOL CChipObjPropsDlg::OnInitDialog()
{
    // Names are added in type order, so a combo position is used directly as a type number; this
    // relies on the list not being sorted.
    if (m_typeCombo.SubclassDlgItem(IDC_TYPE, this))
        for (int type = 0; type < kTypeCount; ++type)
            (void)m_typeCombo.AddString(LoadResString(GetChipTypeNameId(type)));
    // All the panels are created up front, so a later type change only has to show one and hide
    // the rest.
    for (const auto& panel : m_panels)
        (void)panel->Create(IDC_PANEL_PLACE, this);
    TakeWorkingCopy();
    // This is the baseline by which IsWorkingLayoutChanged tells a renamed package from an
    // unchanged one.
    m_strInitialName = m_strName;
    CParametricDlgBase::OnInitDialog();
    if (CWnd* library = GetDlgItem(IDC_LIBRARY))
        library->EnableWindow(TRegistry<IChipsLibraryBrowser>::IsRegistered() ? TRUE : FALSE);
    LoadDialog();
    m_bInitialised = 1;
    // The calls made while LoadDialog ran returned early because the flag was not yet set, so the
    // button gets its first state here.
    UpdateMaterialButton();
    return TRUE;
}

void CChipObjPropsDlg::LoadDialog()
{
    SetDlgItemText(IDC_CHIP_NAME, m_strName);
    CChipObjLayout* layout = GetWorkingChipLayout();
    const int type = layout ? layout->GetType() : -1;
    if (m_typeCombo.GetSafeHwnd())
        (void)m_typeCombo.SetCurSel(type >= 0 && type < kTypeCount ? type : -1);
    // Selecting an entry from code sends no selection message, so the handler is called directly
    // to switch panels.
    OnTypeChange();
    if (CChipPropsTabs* panel = GetCurrentPanel(); panel && layout)
    {
        panel->LoadFromLayout(*layout);
        panel->SetReadOnly(false);
    }
}

void CChipObjPropsDlg::OnTypeChange()
{
    const int selected = m_typeCombo.GetSafeHwnd() ? m_typeCombo.GetCurSel() : -1;
    // Choosing the same type again changes nothing, and the page keeps what was typed. A new type
    // only swaps panels here; the working layout keeps its old type until CollectData.
    if (selected < 0 || selected >= kTypeCount || selected == m_nType)
        return;
    m_nType = selected;
    for (int type = 0; type < kTypeCount; ++type)
        m_panels[static_cast<std::size_t>(type)]->Show(type == m_nType);
    UpdateMaterialButton();
}

void CChipObjPropsDlg::DoDataExchange(CDataExchange* pDX)
{
    CParametricDlgBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CHIP_NAME, m_strName);
    if (CChipPropsTabs* panel = GetCurrentPanel())
        DDX_Panel(pDX, *panel);
}

BOOL CChipObjPropsDlg::ValidateData()
{
    CChipPropsTabs* panel = GetCurrentPanel();
    return panel ? panel->ValidateData() : TRUE;
}

// False means there is no working layout, no panel, or the panel could not save. The name is
// written before the panel is asked, so a failed call can still have changed the working copy.
bool CChipObjPropsDlg::CollectData()
{
    CChipObjLayout* layout = GetWorkingChipLayout();
    if (!layout)
        return false;
    layout->Name = m_strName;
    if (layout->GetType() != m_nType)
    {
        ObjRefHolder<CObjLayout> fresh(MakeLayoutOfType(m_nType));
        if (fresh)
        {
            // Defaults go in before the panel saves, so whatever the pages do not show has a value
            // and whatever they do show overrides it.
            fresh->SetDefaults(ModelDocument(dynamic_cast<IModelDocument*>(GetDocument())));
            // The new layout carries the dialog's name at once, not only from the next Apply.
            layout = static_cast<CChipObjLayout*>(fresh.Get());
            layout->Name = m_strName;
            ReplaceWorkingLayout(fresh.Get());
        }
    }
    CChipPropsTabs* panel = GetCurrentPanel();
    return panel && panel->SaveToLayout(*layout);
}

void CChipObjPropsDlg::ApplyData()
{
    // The fields were read and checked just before.
    (void)CollectData();
    // An unchanged layout ends here, so the object is not touched for nothing. After a real change
    // the dialog is loaded again from the working layout.
    if (!IsWorkingLayoutChanged())
        return;
    ApplyToObject();
    LoadDialog();
}

bool CChipObjPropsDlg::IsWorkingLayoutChanged()
{
    CChipObjLayout* working = GetWorkingChipLayout();
    const auto* saved = dynamic_cast<const CChipObjLayout*>(GetSavedLayout());
    if (!working || !saved)
        return false;
    // A layout keeps the name it was given when it was last applied (none for a package just
    // inserted): the object's name unchanged is no change.
    const CString name = working->Name;
    // With "U1" as the object's name and none in the saved layout, an untouched name is compared
    // as the saved one and does not count; renaming to "U2" does. The working name is swapped only
    // for the comparison and must be put back before returning.
    if (m_strName == m_strInitialName)
        working->Name = saved->Name;
    const bool changed = working->IsDifferent(*saved);
    working->Name = name;
    return changed;
}

void CChipObjPropsDlg::RevertData()
{
    // A working copy changed without Apply (a set edited through its own dialog) is
    // withdrawn with a rebuild too.
    if (!IsLayoutApplied() && IsWorkingLayoutChanged())
        SetLayoutApplied();
    CParametricDlgBase::RevertData();
}

void CChipObjPropsDlg::UpdateUnitLabels()
{
    CParametricDlgBase::UpdateUnitLabels();
    // Hidden panels are updated too, so one shown later by a type change already has the right
    // units.
    for (const auto& panel : m_panels)
        panel->UpdateUnits();
}

void CChipObjPropsDlg::OnLibrary()
{
    if (!TRegistry<IChipsLibraryBrowser>::IsRegistered())
        return;
    const ObjRefHolder<CChipObjLayout> row =
        TRegistry<IChipsLibraryBrowser>::Get().SelectPackage(this);
    // No row means that nothing was chosen, and the pages stay as they are.
    if (!row)
        return;
    // The pages take the sets they load by reference: a copy keeps the library's own sets out
    // of reach of the pages' "Edit...".
    const ObjRefHolder<CObjLayout> copy = CloneLayout(row.Get());
    const auto* chosen = dynamic_cast<const CChipObjLayout*>(copy.Get());
    if (!chosen)
        return;
    // Only the pages take the library's values; the object changes at Apply or OK.
    (void)m_typeCombo.SetCurSel(chosen->GetType());
    // If the library package has the current type, this returns early, and the load below still
    // replaces the page's values. The dialog's name field is left alone.
    OnTypeChange();
    if (CChipPropsTabs* panel = GetCurrentPanel())
    {
        // The copy's holder ends with this function; the sets live on through the references that
        // the pages take here.
        panel->LoadFromLayout(*chosen);
        panel->SetReadOnly(false);
    }
}

void CChipObjPropsDlg::OnMaterial()
{
    if (CChipPropsTabs* panel = GetCurrentPanel())
        (void)panel->EditMaterial();
}

void CChipObjPropsDlg::UpdateMaterialButton()
{
    // Loading the dialog reaches this before initialisation is complete, so such calls are
    // ignored.
    if (!m_bInitialised)
        return;
    CChipPropsTabs* panel = GetCurrentPanel();
    const bool picker = TRegistry<IPropDialogHost>::Get().HasMaterialPicker();
    if (CWnd* button = GetDlgItem(IDC_MATERIAL))
        button->EnableWindow(picker && panel && panel->CanEditMaterial() ? TRUE : FALSE);
}

// Whether a material can be edited may depend on the page in front, so the button is worked out
// again after each page change.
LRESULT CChipObjPropsDlg::OnPageChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateMaterialButton();
    return 0;
}
