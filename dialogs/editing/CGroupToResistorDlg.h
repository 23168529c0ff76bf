// CGroupToResistorDlg: "Convert Complex Object to Resistor Model", the modeless converter of the
// current group into one box-shaped resistor block. The group is scanned first: prohibited
// content, several powered components or no power at all refuse it before the window shows.
// OK measures the group with the chosen side on top, has the resistor-network solver compute the
// two junction resistances (or takes the typed ones) and inserts the new block, named after the
// group with "-2Resistor", just before the group, which is disabled; all in one undoable edit.
#pragma once

#include "dialogs/editing/CEditToolDlgBase.h"

#include "objects/packages/CCompactModel.h"

#include "foundation/dialogs/CUnitLabel.h"

class CGroupObj;
class CTransform;

class CGroupToResistorDlg : public CEditToolDlgBase
{
public:
    static constexpr UINT kTemplate = 1585;
    static constexpr int IDC_TOP_FIRST = 11283;
    static constexpr int IDC_TYPE_FIRST = 11297;
    static constexpr int IDC_TYPE_CUSTOM = 11299;
    static constexpr int IDC_FORCED = 11293;
    static constexpr int IDC_FREE = 11294;
    static constexpr int IDC_HEAT_SINK = 11295;
    static constexpr int IDC_R_CASE = 11289;
    static constexpr int IDC_R_BOARD = 11290;
    static constexpr int IDC_R_CASE_LABEL = 11291;
    static constexpr int IDC_R_BOARD_LABEL = 11292;
    /// Thermal resistance.
    static constexpr int kQuantity = 22;
    /// The refusals of the scan.
    static constexpr unsigned int IDS_PROHIBITED = 1586;
    static constexpr unsigned int IDS_NO_POWER = 1587;
    static constexpr unsigned int IDS_SEVERAL_POWERED = 1832;
    static constexpr const char* kNameSuffix = "-2Resistor";

    /// Top sides (+x, -x, +y, -y, +z, -z) and resistor types.
    enum
    {
        kTopPlusX = 0,
        kTopMinusX,
        kTopPlusY,
        kTopMinusY,
        kTopPlusZ,
        kTopMinusZ,
    };
    enum
    {
        kTypeOrvo = 1,
        kTypeJedec = 2,
        kTypeCustom = 3,
    };

    CGroupToResistorDlg(CSorvikDoc& document, CWnd* parent);
    ~CGroupToResistorDlg() override;

    void OnUpdate(const void* /*sender*/, std::uint64_t /*hints*/, CObject* /*object*/) override {}
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    int GetTopSide() const { return m_nTopSide; }
    int GetResistorType() const { return m_nType; }
    double GetTotalPower() const { return m_totalPower; }
    CGroupObj* GetGroup() const { return m_pGroup; }
    /// The converter's place, kept for the program run.
    static CRect& RememberedRect();

    /// The measuring placement that turns the chosen side of a group of size `size` to +z.
    static void TurnTopSideUp(CTransform& placement, int topSide, const TPoint3D& size);
    /// The placement of the new block of size `size` (the measured one) from the group's
    /// placement moved to its box corner.
    static void PlaceResistor(CTransform& placement, int topSide, const TPoint3D& size);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void CloseThroughDocument() override;
    void OnTypeClicked(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    /// The start-up scan; false (after the user was told why) when the group is refused.
    bool CheckGroup();
    /// Enables the controls for the resistor type.
    void ApplyType();
    /// The conversion; false when nothing was converted.
    bool Convert();

    CUnitLabel m_boardLabel;
    CUnitLabel m_caseLabel;
    CGroupObj* m_pGroup = nullptr;
    int m_nTopSide = kTopPlusZ;
    int m_nType = kTypeOrvo;
    int m_nConvection = 0;
    int m_nHeatSink = 0;
    double m_junctionBoard = 0.0;
    double m_junctionCase = 0.0;
    double m_totalPower = 0.0;
    CCompactModel m_compactModel;
};
