// CSelectMaterialDlg: picks a material from the built-in database and the open materials
// library (and, in surface mode, a surface finish too), preselecting the one closest to the
// caller's current values. It only chooses: the caller copies what it needs from the choice,
// which stays owned by its container.
#pragma once

#include "dialogs/editing/CMaterialViewPage.h"

#include "ui/CUtilDlgBase.h"

#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/CString.h"
#include "platform/window/CComboBox.h"

#include <array>
#include <memory>

class CMaterialObj;
struct CRuntimeClass;

class CSelectMaterialDlg : public CUtilDlgBase, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CSelectMaterialDlg)

public:
    static constexpr UINT IDD = 4505;
    static constexpr int IDC_MATERIAL = 12510;
    static constexpr int IDC_SURFACE = 12513;
    static constexpr int IDC_PLACEHOLDER = 12523;
    static constexpr int IDC_LIBRARY = 12529;
    static constexpr int IDC_SURFACE_LABEL = 12540;
    static constexpr int IDC_EMISSIVITY_LABEL = 12538;
    static constexpr int IDC_ABSORPTIVITY_LABEL = 12539;
    static constexpr int IDC_EMISSIVITY = 12536;
    static constexpr int IDC_ABSORPTIVITY = 12537;

    /// `current` and `currentSurface` (may be null) preselect the closest entries; `mask`
    /// names the properties that count in the comparison.
    CSelectMaterialDlg(CWnd* pParent, const CMaterialObj* current, int surfaceMode,
                       const CMaterialObj* currentSurface, unsigned int mask);
    ~CSelectMaterialDlg() override;

    /// A null-terminated list of admitted material classes; null admits every kind.
    void SetAdmittedKinds(const CRuntimeClass* const* kinds) { m_pKinds = kinds; }
    /// The names chosen last time, preselected when there is no current material.
    void SetLastNames(const CString& material, const CString& surface)
    {
        m_strLastMaterial = material;
        m_strLastSurface = surface;
    }

    /// After IDOK: the chosen material and surface material (null when none).
    const CMaterialObj* GetSelectedMaterial() const { return m_pSelected; }
    const CMaterialObj* GetSelectedSurface() const { return m_pSelectedSurface; }
    /// The index of the shown page (-1: none).
    int GetShownPage() const { return m_nShownPage; }
    CMaterialViewPage& GetPage(int index) { return *m_pages.at(static_cast<size_t>(index)); }

    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

protected:
    BOOL OnInitDialog() override;
    void OnMaterialChanged();
    void OnSurfaceChanged();
    void OnLibrary();

    DECLARE_MESSAGE_MAP()

private:
    /// Fills both lists; `chosen` (may be null) becomes the selection of its list.
    void FillLists(const CMaterialObj* chosen);
    bool IsAdmitted(const CMaterialObj& material) const;
    static int FindItem(const CComboBox& combo, const CMaterialObj* material);

    CComboBox m_material;
    CComboBox m_surface;
    const CMaterialObj* m_pCurrent;
    const CMaterialObj* m_pCurrentSurface;
    const CMaterialObj* m_pSelected = nullptr;
    const CMaterialObj* m_pSelectedSurface = nullptr;
    /// The caller's mask inverted: the exclusion flags of the comparison.
    unsigned int m_nFlags;
    const CRuntimeClass* const* m_pKinds = nullptr;
    int m_nSurfaceMode;
    CString m_strLastMaterial;
    CString m_strLastSurface;
    std::array<std::unique_ptr<CMaterialViewPage>, CMaterialViewPage::kPageCount> m_pages;
    int m_nShownPage = -1;
};
