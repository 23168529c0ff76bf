// The material selection dialog.
#include "dialogs/editing/CSelectMaterialDlg.h"

#include "dialogs/editing/CEditMaterialsDlg.h"
#include "dialogs/editing/IMaterialsDialogHost.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "model/library/CMaterialsLib.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/CMaterialsContainer.h"
#include "model/materials/MaterialProperties.h"

#include "platform/CStringTable.h"

#include <vector>

// Lets the user pick a material, and in surface mode a surface finish, from the built-in set and
// the open library. FillLists loads both combo boxes with object addresses as item data and
// chooses the starting rows. OnMaterialChanged and OnSurfaceChanged turn the current rows into
// m_pSelected and m_pSelectedSurface and show their values. Setting a row from code raises no
// selection message, so whoever calls FillLists must call both handlers afterwards. The selected
// objects belong to their containers and must not outlive them.
IMPLEMENT_DYNAMIC(CSelectMaterialDlg, CUtilDlgBase)

BEGIN_MESSAGE_MAP(CSelectMaterialDlg, CUtilDlgBase)
    ON_CBN_SELCHANGE(CSelectMaterialDlg::IDC_MATERIAL, OnMaterialChanged)
    ON_CBN_SELCHANGE(CSelectMaterialDlg::IDC_SURFACE, OnSurfaceChanged)
    ON_BN_CLICKED(CSelectMaterialDlg::IDC_LIBRARY, OnLibrary)
END_MESSAGE_MAP()

namespace
{
bool IsSurface(const CMaterialObj* material)
{
    return material && material->IsKindOf(RUNTIME_CLASS(CMaterialSurface));
}
} // namespace

CSelectMaterialDlg::CSelectMaterialDlg(CWnd* pParent, const CMaterialObj* current,
                                       int surfaceMode, const CMaterialObj* currentSurface,
                                       unsigned int mask)
    : CUtilDlgBase(IDD, pParent), m_pCurrent(current), m_pCurrentSurface(currentSurface),
      m_nFlags(~mask), m_nSurfaceMode(surfaceMode)
{
    // Only the page objects are made here; their windows need this dialog's window and are created
    // in OnInitDialog.
    for (int i = 0; i < CMaterialViewPage::kPageCount; ++i)
        m_pages[static_cast<size_t>(i)] = std::make_unique<CMaterialViewPage>(i);
}

CSelectMaterialDlg::~CSelectMaterialDlg() = default;

BOOL CSelectMaterialDlg::OnInitDialog()
{
    (void)m_material.SubclassDlgItem(IDC_MATERIAL, this);
    (void)m_surface.SubclassDlgItem(IDC_SURFACE, this);
    for (auto& page : m_pages)
    {
        // Every page starts hidden, and OnMaterialChanged shows the matching one. A page that
        // could not be created has no window, hence the GetSafeHwnd tests there.
        if (page->CreatePage(this, IDC_PLACEHOLDER, this))
            page->ShowWindow(SW_HIDE);
    }
    FillLists(nullptr);
    m_material.EnableWindow(m_material.GetCount() > 0 ? TRUE : FALSE);
    if (!m_nSurfaceMode)
    {
        for (const int id : {IDC_SURFACE_LABEL, IDC_SURFACE, IDC_EMISSIVITY_LABEL,
                             IDC_ABSORPTIVITY_LABEL, IDC_EMISSIVITY, IDC_ABSORPTIVITY})
            if (CWnd* item = GetDlgItem(id))
                item->EnableWindow(FALSE);
    }
    OnMaterialChanged();
    OnSurfaceChanged();
    return CUtilDlgBase::OnInitDialog();
}

// With a kind list, a material passes if it is of one of the listed classes. Surface materials
// also pass in surface mode even when the list does not name them, or the surface list would stay
// empty.
bool CSelectMaterialDlg::IsAdmitted(const CMaterialObj& material) const
{
    if (!m_pKinds)
        return true;
    for (const CRuntimeClass* const* kind = m_pKinds; *kind; ++kind)
        if (material.IsKindOf(*kind))
            return true;
    return m_nSurfaceMode && IsSurface(&material);
}

// Compares addresses only and does not touch the object, so a pointer to a destroyed material is
// acceptable as `material`. Returns -1 for null or no match, which SetCurSel takes as no
// selection.
int CSelectMaterialDlg::FindItem(const CComboBox& combo, const CMaterialObj* material)
{
    if (!material)
        return -1;
    for (int i = 0; i < combo.GetCount(); ++i)
        if (reinterpret_cast<const CMaterialObj*>(combo.GetItemData(i)) == material)
            return i;
    return -1;
}

// Each list looks for its selection in this order: the chosen or best matching material, the
// earlier selection, the first row. Without `chosen`, the best match is the closest one, but where
// the caller gave no current material a match on last time's name replaces it.
void CSelectMaterialDlg::FillLists(const CMaterialObj* chosen)
{
    IMaterialsDialogHost& host = TRegistry<IMaterialsDialogHost>::Get();
    std::vector<const CMaterialsContainer*> sets = {&host.GetBuiltInMaterials()};
    if (CMaterialsLib* library = host.GetMaterialsLib())
        if (library->GetContent())
            sets.push_back(library->GetContent());
    m_material.ResetContent();
    m_surface.ResetContent();

    // A chosen material counts for its own list only; the other list gets no candidate and falls
    // back to its earlier selection.
    const CMaterialObj* candidate = IsSurface(chosen) ? nullptr : chosen;
    const CMaterialObj* surfaceCandidate = IsSurface(chosen) ? chosen : nullptr;
    if (!chosen)
    {
        double best = CMaterialObj::kNoDistance;
        double bestSurface = CMaterialObj::kNoDistance;
        for (const CMaterialsContainer* set : sets)
        {
            double distance = CMaterialObj::kNoDistance;
            const CMaterialObj* found = set->FindClosest(m_pCurrent, m_nFlags, &distance);
            // The strict comparison lets the built-in set, searched first, win a tie. With
            // distances 0.2 built-in and 0.2 in the library the built-in entry stays; with 0.1 in
            // the library that one replaces it.
            if (found && distance < best)
            {
                best = distance;
                candidate = found;
            }
            distance = CMaterialObj::kNoDistance;
            found = set->FindClosest(m_pCurrentSurface, m_nFlags, &distance);
            if (found && distance < bestSurface)
            {
                bestSurface = distance;
                surfaceCandidate = found;
            }
        }
    }
    for (const CMaterialsContainer* set : sets)
    {
        for (int i = 0; i < set->GetCount(); ++i)
        {
            const CMaterialObj* material = set->GetAt(i);
            if (!IsAdmitted(*material))
                continue;
            const bool surface = IsSurface(material);
            if (!chosen)
            {
                // There is no early exit, so when a name occurs twice the later entry wins, which
                // puts the library ahead of the built-in set.
                if (!surface && !m_pCurrent && material->GetName() == m_strLastMaterial)
                    candidate = material;
                if (surface && !m_pCurrentSurface && material->GetName() == m_strLastSurface)
                    surfaceCandidate = material;
            }
            CComboBox& combo = surface ? m_surface : m_material;
            const int item = combo.AddString(material->GetName());
            // The address goes to the row AddString returned, since a sorted list may insert the
            // text anywhere.
            if (item >= 0)
                combo.SetItemData(item, reinterpret_cast<DWORD_PTR>(material));
        }
    }
    auto select = [](CComboBox& combo, const CMaterialObj* wanted, const CMaterialObj* before)
    {
        // The wanted material can be missing from the list, for instance when IsAdmitted refused
        // it. An empty list leaves item at -1.
        int item = FindItem(combo, wanted);
        if (item < 0)
            item = FindItem(combo, before);
        if (item < 0 && combo.GetCount() > 0)
            item = 0;
        combo.SetCurSel(item);
    };
    select(m_material, candidate, m_pSelected);
    select(m_surface, surfaceCandidate, m_pSelectedSurface);
}

void CSelectMaterialDlg::OnMaterialChanged()
{
    const int item = m_material.GetCurSel();
    m_pSelected =
        item >= 0 ? reinterpret_cast<const CMaterialObj*>(m_material.GetItemData(item)) : nullptr;
    int shown = -1;
    for (int i = 0; i < CMaterialViewPage::kPageCount; ++i)
    {
        CMaterialViewPage& page = GetPage(i);
        // Only the first page whose kind fits is shown; the `shown < 0` test sends every later
        // match to the hiding branch.
        if (m_pSelected && shown < 0 && m_pSelected->IsKindOf(page.GetKind()))
        {
            shown = i;
            // Units are bound only when the page changes; moving between materials of the same
            // kind just refreshes the values.
            if (i != m_nShownPage)
            {
                m_nShownPage = i;
                page.BindUnits();
            }
            if (page.GetSafeHwnd())
            {
                page.ShowWindow(SW_SHOW);
                page.ShowMaterial(*m_pSelected);
            }
        }
        else if (page.GetSafeHwnd())
            page.ShowWindow(SW_HIDE);
    }
    // Forgetting the page makes the next one shown bind its units again, even if it is the same
    // page as before.
    if (shown < 0)
        m_nShownPage = -1;
}

void CSelectMaterialDlg::OnSurfaceChanged()
{
    // Outside surface mode m_pSelectedSurface therefore stays null.
    if (!m_nSurfaceMode)
        return;
    const int item = m_surface.GetCurSel();
    m_pSelectedSurface =
        item >= 0 ? reinterpret_cast<const CMaterialObj*>(m_surface.GetItemData(item)) : nullptr;
    double emissivity = 0.0;
    double absorptivity = 0.0;
    // Both properties must be present; if one is missing, both fields read "Not defined".
    if (m_pSelectedSurface &&
        m_pSelectedSurface->GetDoubleProperty(kMatPropEmissivity, &emissivity) &&
        m_pSelectedSurface->GetDoubleProperty(kMatPropSolarAbsorptivity, &absorptivity))
    {
        SetDlgItemDouble(this, IDC_EMISSIVITY, emissivity);
        SetDlgItemDouble(this, IDC_ABSORPTIVITY, absorptivity);
        return;
    }
    const CString notDefined = LoadResStringOr(1031, "Not defined");
    SetDlgItemText(IDC_EMISSIVITY, notDefined);
    SetDlgItemText(IDC_ABSORPTIVITY, notDefined);
}

void CSelectMaterialDlg::OnLibrary()
{
    const int item = m_material.GetCurSel();
    const CMaterialObj* selected =
        item >= 0 ? reinterpret_cast<const CMaterialObj*>(m_material.GetItemData(item)) : nullptr;
    // Null after the library dialog closes means no choice was made, and FillLists then searches
    // for the closest match again. The inner block destroys that dialog before the lists are
    // rebuilt.
    const CMaterialObj* chosen = nullptr;
    {
        CEditMaterialsDlg library(this);
        library.SetCurrentMaterial(selected);
        library.DoModal();
        chosen = library.GetCurrentMaterial();
    }
    // The earlier selections serve only as addresses to find among the new items: the library
    // may have destroyed them.
    FillLists(chosen);
    // The library may have gained or lost materials, so an empty list can have become usable or
    // the reverse.
    m_material.EnableWindow(m_material.GetCount() > 0 ? TRUE : FALSE);
    OnMaterialChanged();
    OnSurfaceChanged();
}

void CSelectMaterialDlg::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    // Only the visible page is refreshed. A hidden one binds its units when OnMaterialChanged next
    // brings it up.
    if (m_pSelected && m_nShownPage >= 0)
    {
        CMaterialViewPage& page = GetPage(m_nShownPage);
        page.BindUnits();
        page.ShowMaterial(*m_pSelected);
    }
}
