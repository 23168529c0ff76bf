// CRoomDlg: the room's dialog, two pages over the document's settings: Dimensions and Global
// Settings. OK checks both pages and then writes both into the document; Cancel writes
// nothing.
#pragma once

#include "dialogs/datacenter/CPropPanelRoom.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

class CSorvikDoc;

class CRoomDlg : public CPropDlgBase
{
    DECLARE_DYNAMIC(CRoomDlg)

public:
    CRoomDlg(CSorvikDoc* document, CWnd* parent);
    ~CRoomDlg() override;

    static int GetRememberedPage();

    CPropPanelRoomGeom& GetGeometryPage() { return m_geometry; }
    CPropPanelRoomGlobal& GetGlobalPage() { return m_global; }
    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }
    bool IsAccepted() const { return m_bAccepted; }

    /// Both pages checked, each shown while it is checked; then both written.
    BOOL ValidateData() override;
    void ApplyData() override;
    void UpdateUnitLabels() override;
    /// The room edit is no object edit of the document.
    void EndObjectEdit(BOOL commit) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPropPanelRoomGeom m_geometry;
    CPropPanelRoomGlobal m_global;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    bool m_bAccepted = false;
};
