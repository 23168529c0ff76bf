// CXyGraphPanelSettingsDlg: "XY-Plot Options", the modal dialog over the document's current
// XY plot with three pages on tabs: the graph's line style, and the horizontal and vertical
// axes' columns and ranges. OK writes what changed into the plot and tells the views once;
// an empty range keeps the dialog open on its axis page.
#pragma once

#include "viewer/dialogs/CXyGraphStylePage.h"
#include "viewer/dialogs/CXyScaleConfigPage.h"

#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include "platform/window/CDialog.h"

class CPlot3DDoc;
class CXyPlot;

class CXyGraphPanelSettingsDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 165;
    static constexpr int kTabs = 1267;
    static constexpr int kPlaceholder = 1236;
    enum EPage : int
    {
        kStylePage = 0,
        kHorizontalPage = 1,
        kVerticalPage = 2,
    };

    /// Over `doc`'s current plot; `customColors` are the colour chooser's (null: shared).
    explicit CXyGraphPanelSettingsDlg(CPlot3DDoc& doc, COLORREF* customColors = nullptr,
                                      CWnd* parent = nullptr);
    ~CXyGraphPanelSettingsDlg() override;

    /// The page the next dialog opens on, for all dialogs of the program; OK stores the page
    /// shown last.
    static int GetFirstPage();
    static void SetFirstPage(int page);

    CXyGraphStylePage& GetStylePage() { return m_stylePage; }
    CXyScaleConfigPage& GetScalePage(bool vertical) { return vertical ? m_yPage : m_xPage; }
    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    /// Writes the pages' fields into the plot; true when anything changed.
    bool ApplyToPlot(CXyPlot& plot);

    CPlot3DDoc& m_doc;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    CXyGraphStylePage m_stylePage;
    CXyScaleConfigPage m_xPage;
    CXyScaleConfigPage m_yPage;
};

/// Opens "XY-Plot Options" on `page` (0 style, 1 horizontal, 2 vertical axis) over the
/// document's current plot; false when there is none. The answer of the dialog is in
/// `result` when given.
bool RunXyPlotOptions(CPlot3DDoc& doc, int page, COLORREF* customColors, CWnd* parent,
                      INT_PTR* result = nullptr);
