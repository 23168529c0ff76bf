// CPcbPropsPage: the "Board Material" page of the board editor: the board's conductivity in
// and through its plane, entered or computed from its layers, the board power, its colour and
// its emissivity.
#pragma once

#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertyPage.h"

// Holds the state of a page that edits the sheet's working board. The numbers wait in value
// members until an exchange succeeds, while the layer commands act on the board's list directly.
// Both end up in the working layout, so the sheet's Cancel drops them together by putting the
// saved layout back.
class CPcbBoardGeom;
class CPcbBoardLayer;
class CPcbBoardProps;
class CPcbLayoutDlg;
class CUnitsTable;

class CPcbPropsPage : public CPropertyPage
{
public:
    static constexpr UINT IDD = 4307;
    // The two radio buttons must keep adjacent ids in this order: they are queried as a range, and
    // m_method is the index of the checked one.
    static constexpr int IDC_MANUAL = 12331;
    static constexpr int IDC_LAYERS_METHOD = 12332;
    static constexpr int IDC_K_IN_PLANE = 12333;
    static constexpr int IDC_K_IN_PLANE_MATERIALS = 12334;
    static constexpr int IDC_K_THROUGH = 12335;
    static constexpr int IDC_K_THROUGH_MATERIALS = 12336;
    static constexpr int IDC_LAYERS = 12337;
    static constexpr int IDC_ADD = 12338;
    static constexpr int IDC_EDIT = 12339;
    static constexpr int IDC_REMOVE = 12340;
    static constexpr int IDC_REMOVE_ALL = 12341;
    static constexpr int IDC_REMAINDER_CAPTION = 12342;
    static constexpr int IDC_REMAINDER = 12343;
    static constexpr int IDC_POWER = 12344;
    static constexpr int IDC_POWER_CAPTION = 12345;
    static constexpr int IDC_COLOR = 12346;
    static constexpr int IDC_ENABLE_EMISSIVITY = 12347;
    static constexpr int IDC_EMISSIVITY_LABEL = 12348;
    static constexpr int IDC_EMISSIVITY = 12349;
    static constexpr int IDC_K_IN_PLANE_CAPTION = 12350;
    static constexpr int IDC_K_THROUGH_CAPTION = 12351;

    explicit CPcbPropsPage(CPcbLayoutDlg& sheet);
    ~CPcbPropsPage() override;

    CListCtrl& GetList() { return m_list; }
    /// The two computed conductivities and the remainder of the board thickness.
    void UpdateComputedValues();

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMethod();
    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnRemoveAll();
    void OnColor();
    void OnEnableEmissivity();
    void OnInPlaneMaterials() { OnMaterials(IDC_K_IN_PLANE); }
    void OnThroughMaterials() { OnMaterials(IDC_K_THROUGH); }
    void OnChanged() { SetModified(TRUE); }
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void OnMaterials(int fieldId);
    void EnableByMethod();
    void SetEmissivityControls();
    void WriteRow(int row);
    void RenumberFrom(int row);
    int GetSelectedRow() const;
    void SelectRow(int row);

    // The sheet owns its pages, so this reference stays valid for the page's life.
    CPcbLayoutDlg& m_sheet;
    CPcbBoardGeom* m_pGeom;
    // Borrowed from the working board, as is m_pGeom; null when the sheet has no board.
    CPcbBoardProps* m_pProps;
    const CUnitsTable* m_pUnits;
    // Its rows run parallel to the board's Layers, with the same index for the same layer.
    CListCtrl m_list;
    // 0 for entered conductivities, 1 for those computed from the layers.
    int m_method = 0;
    double m_kInPlane = 0.0;
    double m_kThrough = 0.0;
    double m_power = 0.0;
    double m_emissivity = 0.0;
    // An int because DDX_Check exchanges it with the box.
    int m_emissivityEnabled = 1;
    // Both flags are read from the global settings once, in OnInitDialog.
    bool m_radiationOn = false;
    bool m_model1 = false;
};
