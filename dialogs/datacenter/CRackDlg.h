// CRackDlg: the server rack's dialog, three pages over the working copy of its layout:
// General, Flow Configuration, Air Flow and Heat Load, checked and saved in that order, so that
// the entries are checked against the new rack height.
#pragma once

#include "dialogs/datacenter/CCoolMdlDlgBase.h"
#include "dialogs/datacenter/CPropPanelRack.h"

class CRack;

class CRackDlg : public CCoolMdlDlgBase
{
    DECLARE_DYNAMIC(CRackDlg)

public:
    CRackDlg(CRack* object, IModelDocument* document, CWnd* parent, bool libraryView);
    ~CRackDlg() override;

    static int GetRememberedPage();

    CPropPanelRackGeom& GetGeneralPage() { return m_general; }
    CPropPanelRackFlowConf& GetFlowPage() { return m_flow; }
    CPropPanelRackServers& GetServersPage() { return m_servers; }

    /// The pages' labels, then the whole dialog drawn again.
    void UpdateUnitLabels() override;

protected:
    int& RememberedPage() override;
    bool IsWorkingSameAsInitial() const override;

private:
    CPropPanelRackGeom m_general;
    CPropPanelRackFlowConf m_flow;
    CPropPanelRackServers m_servers;
};
