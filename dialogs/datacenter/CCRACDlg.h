// CCRACDlg: the CRAC unit's dialog, four pages over the working copy of its layout: General,
// Air Flow, Thermal Model, Inlets and Outlets. The checks run General, Air Flow, Inlets and
// Outlets, Thermal Model, each page saved once it passes, so that the openings are checked
// against the new size and the thermal model sees the new flow.
#pragma once

#include "dialogs/datacenter/CCoolMdlDlgBase.h"
#include "dialogs/datacenter/CPropPanelCRAC.h"

class CCRAC;

class CCRACDlg : public CCoolMdlDlgBase
{
    DECLARE_DYNAMIC(CCRACDlg)

public:
    CCRACDlg(CCRAC* object, IModelDocument* document, CWnd* parent, bool libraryView);
    ~CCRACDlg() override;

    /// The page the next CRAC dialog opens on (0 to 3).
    static int GetRememberedPage();

    CPropPanelCRACGeom& GetGeneralPage() { return m_general; }
    CPropPanelCRACFlow& GetFlowPage() { return m_flow; }
    CPropPanelCRACTherm& GetThermalPage() { return m_thermal; }
    CPropPanelCRACInlets& GetInletsPage() { return m_inlets; }

protected:
    int& RememberedPage() override;
    bool IsWorkingSameAsInitial() const override;

private:
    CPropPanelCRACGeom m_general;
    CPropPanelCRACFlow m_flow;
    CPropPanelCRACTherm m_thermal;
    CPropPanelCRACInlets m_inlets;
};
