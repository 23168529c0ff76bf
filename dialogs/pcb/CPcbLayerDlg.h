// CPcbLayerDlg: the modal "PCB Layer Properties" dialog over one layer of the older board: its
// thickness and its conductivity, entered or mixed from a metal percentage. The layer changes
// only when the dialog ends with OK.
#pragma once

#include "platform/window/CDialog.h"

class CPcbBoardLayer;
class CUnitsTable;

class CPcbLayerDlg : public CDialog
{
public:
    static constexpr UINT IDD = 4304;
    static constexpr int IDC_THICKNESS = 12361;
    static constexpr int IDC_THICKNESS_CAPTION = 12362;
    static constexpr int IDC_MANUAL = 12363;
    static constexpr int IDC_FROM_METAL = 12364;
    static constexpr int IDC_K_LAYER = 12365;
    static constexpr int IDC_K_LAYER_CAPTION = 12366;
    static constexpr int IDC_K_LAYER_MATERIALS = 12367;
    static constexpr int IDC_K_NON_METAL = 12368;
    static constexpr int IDC_K_NON_METAL_CAPTION = 12369;
    static constexpr int IDC_K_NON_METAL_MATERIALS = 12370;
    static constexpr int IDC_K_METAL = 12371;
    static constexpr int IDC_K_METAL_CAPTION = 12372;
    static constexpr int IDC_K_METAL_MATERIALS = 12373;
    static constexpr int IDC_METAL_PERCENT = 12374;

    CPcbLayerDlg(CPcbBoardLayer* layer, CWnd* parent);
    ~CPcbLayerDlg() override;

    /// In the metal mode: "k, layer" from the percentage and the two conductivities; nothing
    /// when one does not read, a conductivity is not positive or the percentage is outside
    /// 0..100.
    void UpdateLayerConductivity();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnMethod();
    void OnMixChanged();
    void OnMaterials(int fieldId);
    void OnLayerMaterials() { OnMaterials(IDC_K_LAYER); }
    void OnNonMetalMaterials() { OnMaterials(IDC_K_NON_METAL); }
    void OnMetalMaterials() { OnMaterials(IDC_K_METAL); }

    DECLARE_MESSAGE_MAP()

private:
    void EnableByMethod();

    CPcbBoardLayer* m_pLayer;
    const CUnitsTable* m_pUnits;
    int m_method = 0;
    double m_thickness = 0.0;
    double m_k = 0.0;
    double m_percent = 0.0;
    double m_kMetal = 0.0;
    double m_kNonMetal = 0.0;
};
