// CPropDlgTEC: the thermoelectric cooler's dialog, three tab pages over one placeholder:
// requirements, the couples' settings and their material. "&Library" takes a cooler from the
// objects library file "TECs.hdb": its values fill the pages, and the edited component takes
// its size and name at once (Cancel gives both back). The page shown last is shown first at
// the next opening.
#pragma once

#include "dialogs/properties/CPropPanelTEC.h"
#include "dialogs/properties/TSavedProps.h"
#include "dialogs/properties/ThermalSettings.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include "foundation/TPoint3D.h"

class CCompObj;
class CProps_TEC;
class IModelDocument;

class CPropDlgTEC : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgTEC)

public:
    static constexpr UINT kTemplate = 340;
    static constexpr int IDC_TABS = 10989;
    static constexpr int IDC_PAGE_PLACE = 10990;
    static constexpr int IDC_LIBRARY = 11440;
    /// The library file of coolers, in the objects library's folder.
    static constexpr const char* kLibraryFileName = "TECs.hdb";

    /// `node`: the cooler's component (may be null).
    CPropDlgTEC(CProps_TEC& props, CCompObj* node, IModelDocument* document, CWnd* parent);
    ~CPropDlgTEC() override;

    /// The pages in order, each shown while it is checked; the first failure stays shown.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// The component's size and name as they were at opening; the set's values when Apply
    /// had pushed them.
    void RevertData() override;

    /// The library file's path; empty without a library folder.
    static CString GetLibraryPath();
    /// The page the next opening shows (0 to 2).
    static int GetRememberedPage();

    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }
    CPropPanelTEC_Model& GetModelPage() { return m_model; }
    CPropPanelTEC_Main& GetMainPage() { return m_main; }
    CPropPanelTEC_Elements& GetElementsPage() { return m_elements; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnLibrary();

    DECLARE_MESSAGE_MAP()

private:
    void LoadFromProps(CProps_TEC& props);

    CProps_TEC& m_props;
    TSavedProps m_saved;
    CCompObj* m_pNode;
    TPoint3D m_originalSize;
    CString m_strOriginalName;
    TThermalSettings m_settings;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    CPropPanelTEC_Model m_model;
    CPropPanelTEC_Main m_main;
    CPropPanelTEC_Elements m_elements;
};
