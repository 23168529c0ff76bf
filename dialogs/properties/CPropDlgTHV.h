// CPropDlgTHV: the thermal via patch's dialog: number and diameter of the vias, plating
// thickness and material, how much of each via is filled and with what. A preset material
// fixes its conductivity; "Custom" takes the typed one. The patch's effective values follow
// from the stored via values, its size and the board of the PCB object it lies in (none
// outside a board). A patch made by an import shows the imported number of vias, fixed.
#pragma once

#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CComboBox.h"

#include <array>

class CCompObj;
class CNodeObj;
class CProps_THV;
class IModelDocument;

class CPropDlgTHV : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgTHV)

public:
    static constexpr UINT kTemplate = 397;
    static constexpr int IDC_COUNT = 11354;
    static constexpr int IDC_DIAMETER = 11103;
    static constexpr int IDC_PLATING_THICKNESS = 11105;
    static constexpr int IDC_PLATING = 11108;
    static constexpr int IDC_PLATING_CONDUCTIVITY = 11357;
    static constexpr int IDC_PERCENT = 11355;
    static constexpr int IDC_FILL = 11109;
    static constexpr int IDC_FILL_CONDUCTIVITY = 11359;

    /// `node`: the patch's component (its size and board); may be null. `importedCount`: the
    /// number of vias an import produced, -1 when the patch was not imported.
    CPropDlgTHV(CProps_THV& props, CCompObj* node, IModelDocument* document, CWnd* parent,
                int importedCount = -1);
    ~CPropDlgTHV() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    /// Writes the via values and recomputes the effective ones.
    void ApplyData() override;
    /// Cancel: the set gets back what it held when the dialog opened (the refresh of the
    /// effective values touches it even without Apply).
    void RevertData() override;

    /// The board group the effective values are computed with; null outside a board.
    const CNodeObj* GetBoardGroup() const { return m_pBoardGroup; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnPlatingChange();
    void OnFillChange();

    DECLARE_MESSAGE_MAP()

private:
    void RefreshMaterials();
    bool IsImported() const { return m_nImportedCount >= 0; }

    CProps_THV& m_props;
    TSavedProps m_saved;
    CCompObj* m_pNode;
    const CNodeObj* m_pBoardGroup = nullptr;
    CComboBox m_plating;
    CComboBox m_fill;
    std::array<CUnitLabel, 4> m_labels;
    double m_diameter;
    double m_platingThickness;
    double m_platingConductivity;
    double m_fillConductivity;
    double m_percentFilled;
    int m_nViaCount;
    int m_nImportedCount;
};
