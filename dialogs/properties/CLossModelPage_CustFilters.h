// The custom-filter page (loss model 1): a filter or flow resistance given either by a flow
// rate (a constant or a curve over the pressure drop) or by an approach velocity, each with its
// pressure drop, and the percent open. The flow rate's binder has the approach velocity as its
// buddy, V = Q / A over the face area A of the document's current object, so either field shows
// what the other means. CEVTPage_CustFilters and CPPRPage_CustFilters are its twins; they
// differ in the caption of the curve editor and in that the vent's curve must not start at a
// pressure drop of 0.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/CLossModelPage.h"

class CProps_EVT;
class CProps_PPR;
class IModelDocument;

class CLossModelPage_CustFilters : public CLossModelPage
{
    DECLARE_DYNAMIC(CLossModelPage_CustFilters)

public:
    static constexpr UINT kTemplate = 283;
    static constexpr int IDC_MODE_FLOW_RATE = 11249;
    static constexpr int IDC_MODE_VELOCITY = 11250;
    static constexpr int IDC_FLOW_RATE = 10716;
    static constexpr int IDC_FLOW_RATE_CURVE = 11247;
    static constexpr int IDC_FLOW_RATE_LABEL = 10719;
    static constexpr int IDC_VELOCITY = 10711;
    static constexpr int IDC_VELOCITY_LABEL = 10712;
    static constexpr int IDC_PRESSURE_DROP = 10713;
    static constexpr int IDC_PRESSURE_DROP_LABEL = 10714;

    /// The face area of the document's current object (x times y of its size); 1 when there
    /// is no current object or its face has no area.
    static double GetFaceArea(const IModelDocument* document);

    BOOL ValidateData() override;
    void Apply() override;
    /// Enables the controls of the mode (0 flow rate, 1 approach velocity; others: nothing).
    void UpdateModeControls(int mode);

    int m_nMode = 0;
    double m_dVelocity = 0.0;
    double m_dPressureDrop = 0.0;
    double m_dPercent = 100.0;
    CDependentPropEdit m_flowRate;

protected:
    /// `curveCaptionId`: the title of the curve editor; `curveFromZeroAllowed`: whether the
    /// curve's smallest pressure drop may be 0.
    CLossModelPage_CustFilters(TPlanarResistanceValues& values, IModelDocument* document,
                               int curveCaptionId, bool curveFromZeroAllowed);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnModeClicked();
    LRESULT OnCurveChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    const bool m_bCurveFromZeroAllowed;
};

class CEVTPage_CustFilters : public CLossModelPage_CustFilters
{
public:
    CEVTPage_CustFilters(CProps_EVT& props, IModelDocument* document);
};

class CPPRPage_CustFilters : public CLossModelPage_CustFilters
{
public:
    CPPRPage_CustFilters(CProps_PPR& props, IModelDocument* document);
};
