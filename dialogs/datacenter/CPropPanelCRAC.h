// The CRAC dialog's pages: General (box, duct, vanes, name, colour), Air Flow (flow rate and
// discharge angle), Thermal Model (constant or variable supply temperature, which the cooling
// device's dialog shows as well) and Inlets and Outlets (a grid of the unit's openings).
#pragma once

#include "dialogs/datacenter/CCoolMdlPage.h"
#include "dialogs/datacenter/CEquipmentBoxPage.h"
#include "dialogs/datacenter/CEquipmentGridPage.h"

#include "objects/datacenter/CFlow.h"

#include "foundation/Array.h"

class CCRACLayout;
class CDialog;
class IModelDocument;

class CPropPanelCRACGeom : public CEquipmentBoxPage
{
    DECLARE_DYNAMIC(CPropPanelCRACGeom)

public:
    /// `document`: the room settings decide "Auto".
    explicit CPropPanelCRACGeom(IModelDocument* document);
    ~CPropPanelCRACGeom() override;

    void LoadFromLayout() override;
    void SaveToLayout() override;
    BOOL ValidateData() override;

    double m_ductHeight = 0.0;
    int m_bDuctAuto = 0;
    int m_bTurningVanes = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAutoClicked();
    void UpdateEnabling() override;
    DECLARE_MESSAGE_MAP()

private:
    IModelDocument* const m_pDocument;
};

class CPropPanelCRACFlow : public CCoolMdlPage
{
    DECLARE_DYNAMIC(CPropPanelCRACFlow)

public:
    CPropPanelCRACFlow();
    ~CPropPanelCRACFlow() override;

    void LoadFromLayout() override;
    void SaveToLayout() override;
    BOOL ValidateData() override;

    double m_flowRate = 0.0;
    double m_alpha = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPropPanelCRACTherm : public CCoolMdlPage
{
    DECLARE_DYNAMIC(CPropPanelCRACTherm)

public:
    CPropPanelCRACTherm();
    ~CPropPanelCRACTherm() override;

    void LoadFromLayout() override;
    void SaveToLayout() override;
    /// The checks of the chosen model; two points also need different return temperatures.
    BOOL ValidateData() override;
    void UpdateEnabling();

    /// 0 constant supply, 1 variable.
    int m_nSupply = 0;
    /// 0 operating point, 1 two points.
    int m_nModel = 0;
    int m_bThermostatic = 0;
    double m_constantSupplyTemp = 0.0;
    double m_thermostatTemp = 0.0;
    double m_returnTemp = 0.0;
    double m_supplyTemp = 0.0;
    double m_risePer5K = 0.0;
    double m_returnTemp1 = 0.0;
    double m_returnTemp2 = 0.0;
    double m_sensibleHeat1 = 0.0;
    double m_sensibleHeat2 = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSupplyClicked();
    void OnModelClicked();
    void OnThermostaticClicked();
    DECLARE_MESSAGE_MAP()
};

class CPropPanelCRACInlets : public CEquipmentGridPage
{
    DECLARE_DYNAMIC(CPropPanelCRACInlets)

public:
    enum EColumn
    {
        COL_TYPE,
        COL_SIDE,
        COL_A,
        COL_B,
        COL_C,
        COL_D,
        COL_COUNT
    };

    /// `dialog`: the CRAC dialog, closed by Esc in the grid.
    CPropPanelCRACInlets(IModelDocument* document, CDialog* dialog);
    ~CPropPanelCRACInlets() override;

    void LoadFromLayout() override;
    void SaveToLayout() override;
    /// Each row against the unit's size as the General page has just saved it.
    BOOL ValidateData() override;

    const Array<CFlow>& GetRows() const { return m_rows; }
    /// Shows the rows in the grid and the current row's side picture.
    void RefreshGrid() override;
    /// The end of an edit of a text cell (A to D): a number in the display length unit, not
    /// negative; anything else keeps the value, with a message.
    void OnTextEditEnd(int col, int row, const CString& text) override;
    /// The end of a list edit of the Type or Side column with the chosen kind or side.
    void OnComboEditEnd(int col, int row, int index) override;
    /// The side picture the page shows (one per side), 0 for none.
    UINT GetShownSidePicture() const { return m_nSidePicture; }

    void AddRow() override;

protected:
    BOOL OnInitDialog() override;
    int GetRecordCount() const override { return m_rows.GetCount(); }
    void RemoveRecord(int row) override { m_rows.RemoveAt(row); }
    void RemoveAllRecords() override { m_rows.RemoveAll(); }
    void StartCellEdit(UINT key) override;
    void OnClick(const CGridClick& click) override;
    void OnCellChange(const CGridCellChange& change) override;
    DECLARE_MESSAGE_MAP()

private:
    void ShowSideImage();

    Array<CFlow> m_rows;
    UINT m_nSidePicture = 0;
};
