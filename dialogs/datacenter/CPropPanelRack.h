// The rack dialog's pages: General (box, inlet temperature limit, rear-door heat exchanger,
// name, colour), Flow Configuration (the faces air enters and leaves by, an exhaust duct and a
// cable cutout) and Air Flow and Heat Load (the rack's entries from bottom to top in a grid,
// with their totals).
#pragma once

#include "dialogs/datacenter/CCoolMdlPage.h"
#include "dialogs/datacenter/CEquipmentBoxPage.h"
#include "dialogs/datacenter/CEquipmentGridPage.h"

#include "objects/datacenter/CRackLayout.h"

#include "foundation/Array.h"

#include <cstdint>

class CDialog;
class IModelDocument;

class CPropPanelRackGeom : public CEquipmentBoxPage
{
    DECLARE_DYNAMIC(CPropPanelRackGeom)

public:
    CPropPanelRackGeom();
    ~CPropPanelRackGeom() override;

    void LoadFromLayout() override;
    void SaveToLayout() override;
    BOOL ValidateData() override;

    double m_maxInletTemp = 0.0;
    int m_bRearDoor = 0;
    double m_heatRemoval = 0.0;
    double m_doorThickness = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnRearDoorClicked();
    void UpdateEnabling() override;
    DECLARE_MESSAGE_MAP()
};

class CPropPanelRackFlowConf : public CCoolMdlPage
{
    DECLARE_DYNAMIC(CPropPanelRackFlowConf)

public:
    CPropPanelRackFlowConf();
    ~CPropPanelRackFlowConf() override;

    void LoadFromLayout() override;
    void SaveToLayout() override;
    BOOL ValidateData() override;
    /// The boxes' enabling from the page's values; the number fields keep what was typed.
    void UpdateEnabling();

    /// Bits as the layout's FlowConfig.
    std::int32_t m_nFlowConfig = 0;
    int m_bExhaustDuct = 0;
    double m_ductA = 0.0;
    double m_ductB = 0.0;
    double m_ductC = 0.0;
    double m_ductD = 0.0;
    double m_ductHeight = 0.0;
    int m_bCableCutout = 0;
    double m_cutoutArea = 0.0;
    double m_cutoutPercentOpen = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFaceClicked(UINT id);
    void OnDuctClicked();
    void OnCutoutClicked();
    DECLARE_MESSAGE_MAP()

private:
    /// Writes the flags into their boxes without touching any other control.
    void ShowFlags();
};

class CPropPanelRackServers : public CEquipmentGridPage
{
    DECLARE_DYNAMIC(CPropPanelRackServers)

public:
    enum EColumn
    {
        COL_TYPE,
        COL_HEIGHT,
        COL_HEAT,
        COL_RISE,
        COL_FLOW,
        COL_COUNT
    };
    /// The volumetric heat capacity of air, J/(m³ K).
    static constexpr double kAirHeat = 1.2 * 1007.0;

    CPropPanelRackServers(IModelDocument* document, CDialog* dialog);
    ~CPropPanelRackServers() override;

    void LoadFromLayout() override;
    void SaveToLayout() override;
    /// Each entry's height and flow, then the total height against the rack's.
    BOOL ValidateData() override;

    const Array<RackServer>& GetEntries() const { return m_entries; }
    void RefreshGrid() override;
    void UpdateTotals();
    /// The end of a text edit of the Height, Heat Load, T Rise or Flow Rate column.
    void OnTextEditEnd(int col, int row, const CString& text) override;
    /// The end of a list edit of the Type column with the chosen type.
    void OnComboEditEnd(int col, int row, int type) override;
    /// Whether the cell may be edited in place.
    bool IsCellEditable(int col, int row) const;

    void AddRow() override;
    void MoveUp();
    void MoveDown();

protected:
    BOOL OnInitDialog() override;
    int GetRecordCount() const override { return m_entries.GetCount(); }
    void RemoveRecord(int row) override { m_entries.RemoveAt(row); }
    void RemoveAllRecords() override { m_entries.RemoveAll(); }
    void StartCellEdit(UINT key) override;
    DECLARE_MESSAGE_MAP()

private:
    double RackHeight() const;

    Array<RackServer> m_entries;
};
