// CChipObjPropsDlg: the "IC Package" dialog: the package's name, its type, and the tab panel
// of that type's parameters over a working copy of the layout. A type change makes, at the
// next Apply, a new layout of the type with the document's defaults and the new pages' values;
// Apply regenerates only when the working layout differs from the one the dialog opened with.
#pragma once

#include "dialogs/parametric/CParametricDlgBase.h"

#include "platform/window/CComboBox.h"

#include <array>
#include <memory>

class CChipObj;
class CChipObjLayout;
class CChipPropsTabs;

class CChipObjPropsDlg : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CChipObjPropsDlg)

public:
    static constexpr UINT kTemplate = 4937;
    static constexpr int IDC_CHIP_NAME = 12928;
    static constexpr int IDC_TYPE = 12930;
    static constexpr int IDC_PANEL_PLACE = 12932;
    static constexpr int IDC_CHIP_APPLY = 12925;
    static constexpr int IDC_LIBRARY = 12901;
    static constexpr int IDC_MATERIAL = 10506;
    static constexpr int kTypeCount = 6;

    CChipObjPropsDlg(CChipObj* object, IModelDocument* document, CWnd* parent);
    ~CChipObjPropsDlg() override;

    /// The panel of the type (0 two-resistor ... 5 TO-220); null outside.
    CChipPropsTabs* GetPanel(int type) const;
    /// The panel of the type chosen now; null before one is.
    CChipPropsTabs* GetCurrentPanel() const { return GetPanel(m_nType); }
    int GetCurrentType() const { return m_nType; }
    CChipObjLayout* GetWorkingChipLayout() const;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;
    void ApplyData() override;
    void RevertData() override;
    void UpdateUnitLabels() override;

    /// A layout of the type with its default constructor; null outside 0 to 5.
    static CChipObjLayout* MakeLayoutOfType(int type);

protected:
    BOOL OnInitDialog() override;
    void OnTypeChange();
    void OnLibrary();
    void OnMaterial();
    LRESULT OnPageChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// The name, the type of the working layout and its values into the controls.
    void LoadDialog();
    /// The name and, after a type change, a new layout of the type; then the panel's values.
    bool CollectData();
    void UpdateMaterialButton();
    /// Whether the working layout differs from the one the dialog opened with.
    bool IsWorkingLayoutChanged();

    CString m_strInitialName;
    CComboBox m_typeCombo;
    int m_nType = -1;
    int m_bInitialised = 0;
    std::array<std::unique_ptr<CChipPropsTabs>, kTypeCount> m_panels;
};
