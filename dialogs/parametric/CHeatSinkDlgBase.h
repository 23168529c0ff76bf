// CHeatSinkDlgBase: the tabbed dialog of a fin heat sink: pages over one working copy of the
// layout, each page checked in turn, the fins fitted on the base, and Cancel regenerating
// whenever the working copy no longer equals the saved layout.
#pragma once

#include "dialogs/parametric/CParametricDlgBase.h"

#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include <vector>

class CHeatSinkPanel;
class CHeatSinkPinsLayout;
class CHeatSinkPinsObj;

class CHeatSinkDlgBase : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CHeatSinkDlgBase)

public:
    static constexpr int IDC_TABS = 11029;
    static constexpr int IDC_PAGE_PLACE = 11030;
    /// "Settings don't fit specified base size, ...".
    static constexpr unsigned int kDoesNotFitId = 1113;

    CHeatSinkDlgBase(UINT templateId, CHeatSinkPinsObj* object, IModelDocument* document,
                     CWnd* parent, std::vector<CHeatSinkPanel*> pages, int& rememberedPage);
    ~CHeatSinkDlgBase() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;
    void RevertData() override;
    void UpdateUnitLabels() override;

    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CHeatSinkPanel* GetPage(int index) const { return m_pages[static_cast<std::size_t>(index)]; }

protected:
    BOOL OnInitDialog() override;
    void WriteWorkingCopy() override;
    CHeatSinkPinsLayout* Working() const;
    /// The kind's own checks after the fit (plate fins: grooves wider than the fins).
    virtual BOOL ValidateKind() { return TRUE; }
    /// Reloads every page from the working copy and shows it.
    void ReloadPages();

    std::vector<CHeatSinkPanel*> m_pages;

private:
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    int& m_rememberedPage;
};
