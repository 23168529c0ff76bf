// CTileDlg: the floor or ceiling tile's dialog, without pages: the tile's type (solid,
// perforated with an optional damper, with a cutout, custom with a flow rate or flow curve
// over the pressure drop, missing) with the values each type needs, and where it lies. The
// room decides the placement while it has only a raised floor or only a drop ceiling.
#pragma once

#include "dialogs/datacenter/CCoolMdlDlgBase.h"
#include "dialogs/datacenter/CUnitLabelSet.h"

#include "dialogs/properties/CDependentPropEdit.h"

#include <memory>

class CColorButton;
class CTile;

class CTileDlg : public CCoolMdlDlgBase
{
    DECLARE_DYNAMIC(CTileDlg)

public:
    CTileDlg(CTile* object, IModelDocument* document, CWnd* parent, bool libraryView);
    ~CTileDlg() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    /// The type groups enabled by the type and the damper.
    void UpdateEnabling();
    CDependentPropEdit& GetFlowBinder() { return m_flow; }

    CString m_strName;
    int m_nType = 0;
    int m_nPlacement = 0;
    double m_percentOpen = 0.0;
    double m_damperPercentOpen = 0.0;
    int m_bDamper = 0;
    double m_cutoutArea = 0.0;
    double m_pressureDrop = 0.0;
    COLORREF m_color = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int& RememberedPage() override;
    bool IsWorkingSameAsInitial() const override;
    /// The tile's own fields from the working layout; the placement follows the room.
    void LoadPages() override;
    /// The fields into the working layout, the flow property with them.
    void SavePages() override;
    CString GetNameField() const override { return m_strName; }
    void TakeLibraryItem(const CString& name) override;

    void OnTypeClicked();
    void OnPlacementClicked();
    void OnDamperClicked();
    LRESULT OnCurveChanged(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CColorButton> m_pColor;
    CDependentPropEdit m_flow;
    CUnitLabelSet m_labels;
};
