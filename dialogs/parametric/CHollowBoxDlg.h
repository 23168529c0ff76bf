// CHollowBoxDlg: the hollow box's tabbed dialog, a Size page and one page per wall over one
// working copy of the layout. The radio buttons choose whether the Size page or the wall
// pages edit the walls' kinds and thicknesses; switching keeps what every page stored.
#pragma once

#include "dialogs/parametric/CParametricDlgBase.h"

#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include <memory>

class CHollowBoxLayout;
class CHollowBoxObj;
class CHollowBoxPanel;
class CPropPanelHollowBoxBase;
class CPropPanelHollowBoxSide;

class CHollowBoxDlg : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CHollowBoxDlg)

public:
    static constexpr UINT kTemplate = 219;
    static constexpr int IDC_TABS = 11485;
    static constexpr int IDC_PAGE_PLACE = 11486;
    static constexpr int kPageCount = 7;
    static constexpr unsigned int kSizeTitleId = 1804;

    CHollowBoxDlg(CHollowBoxObj* object, IModelDocument* document, CWnd* parent);
    ~CHollowBoxDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    /// The page shown first: the one shown last, in this process.
    static int& RememberedPage();

    CPropPanelHollowBoxBase& GetSizePage() const { return *m_sizePage; }
    CPropPanelHollowBoxSide& GetWallPage(int wall) const { return *m_wallPages[wall]; }
    /// Page 0 the Size page, 1 to 6 the walls.
    CHollowBoxPanel& GetPage(int index) const;
    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }

    /// All Sides the Same: the Size page's wall controls on, every wall page's off; Custom
    /// Sides: the reverse, each wall page on while its wall is checked.
    void ApplyRadioRules();
    /// A wall's check box changed: with Custom Sides its page follows it.
    void ApplyWallRule(int wall);

protected:
    BOOL OnInitDialog() override;
    void WriteWorkingCopy() override;

private:
    CHollowBoxLayout* Working() const;

    std::unique_ptr<CPropPanelHollowBoxBase> m_sizePage;
    std::unique_ptr<CPropPanelHollowBoxSide> m_wallPages[6];
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
};
