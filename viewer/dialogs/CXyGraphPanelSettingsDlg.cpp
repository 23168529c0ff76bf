// CXyGraphPanelSettingsDlg: the three pages, and what OK writes into the plot.
#include "viewer/dialogs/CXyGraphPanelSettingsDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>

namespace
{
/// The page the dialog opens on; OK keeps the last one shown.
int g_firstPage = 0;
} // namespace

CXyGraphPanelSettingsDlg::CXyGraphPanelSettingsDlg(CPlot3DDoc& doc, COLORREF* customColors,
                                                   CWnd* parent)
    : CDialog(kTemplateId, parent), m_doc(doc)
{
    m_stylePage.SetCustomColors(customColors);
}

CXyGraphPanelSettingsDlg::~CXyGraphPanelSettingsDlg() = default;

int CXyGraphPanelSettingsDlg::GetFirstPage()
{
    return g_firstPage;
}

// The value is stored as given; only the saving exchange limits it to 0 to 2.
void CXyGraphPanelSettingsDlg::SetFirstPage(int page)
{
    g_firstPage = page;
}

const CDialogTemplate* CXyGraphPanelSettingsDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/165-xy-plot-options.json");
}

// The order matters. The pages get their fields before they are created, the base call then binds
// m_tabs through DoDataExchange, and only after that can the adaptor attach to the tabs and take
// the pages.
BOOL CXyGraphPanelSettingsDlg::OnInitDialog()
{
    if (CXyPlot* plot = m_doc.GetXyPlotPart().GetCurrentXyPlot())
    {
        // Only a single graph has a line style here. For other plots the style page keeps its own
        // defaults, and ApplyToPlot skips them by the same cast.
        if (const auto* graph = dynamic_cast<const CXyPlotSingleGraph*>(plot))
        {
            const CXyLineStyle& line = graph->GetLineStyle();
            m_stylePage.m_colour = line.m_colour;
            m_stylePage.m_weight = line.m_width;
            m_stylePage.m_style = line.m_style;
        }
        // One time step makes no time axis: a count of 1 gives false, 2 gives true.
        const bool hasTime = m_doc.GetTimeStepCount() > 1;
        const CUnitsTable* units = m_doc.IsDataLoaded() ? &m_doc.GetUnitsTable() : nullptr;
        m_xPage.Init(hasTime, plot->GetVariable(), &plot->GetAxisScale(false), units);
        m_yPage.Init(hasTime, plot->GetVariable(), &plot->GetAxisScale(true), units);
    }
    (void)m_stylePage.Create(CXyGraphStylePage::kTemplateId, this);
    (void)m_xPage.Create(CXyScaleConfigPage::kTemplateId, this);
    (void)m_yPage.Create(CXyScaleConfigPage::kTemplateId, this);
    CDialog::OnInitDialog();
    m_adaptor.Attach(&m_tabs, this, kPlaceholder, FALSE);
    m_adaptor.AddPage(LoadResStringOr(339, "Graph Style"), &m_stylePage);
    m_adaptor.AddPage(LoadResStringOr(340, "X Axis"), &m_xPage);
    m_adaptor.AddPage(LoadResStringOr(341, "Y Axis"), &m_yPage);
    m_adaptor.SelectPage(g_firstPage);
    return TRUE;
}

// There is no OnOK here: the saving exchange itself writes the plot, so any UpdateData(TRUE) once
// the pages exist does so as well.
void CXyGraphPanelSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTabs, m_tabs);
    // The base OnInitDialog runs the first exchange before any page is added; that pass only binds
    // the tabs.
    if (m_adaptor.GetPageCount() == 0)
        return;
    m_adaptor.DoDataExchange(pDX, TRUE);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Remembered even when the plot did not change.
    g_firstPage = std::clamp(m_adaptor.GetCurrentPage(), 0, 2);
    // The views are told once, after the line style and both axes are written, and not at all if
    // nothing changed.
    if (CXyPlot* plot = m_doc.GetXyPlotPart().GetCurrentXyPlot(); plot && ApplyToPlot(*plot))
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
}

// The result gathers the changes of the line style and of both axes, so one changed axis is enough
// for true, and an unchanged second axis does not reset it.
bool CXyGraphPanelSettingsDlg::ApplyToPlot(CXyPlot& plot)
{
    bool changed = false;
    if (auto* graph = dynamic_cast<CXyPlotSingleGraph*>(&plot))
    {
        CXyLineStyle line;
        SetXyLineStyle(line, m_stylePage.m_colour, m_stylePage.m_weight, m_stylePage.m_style);
        changed = graph->SetLineStyle(line);
    }
    const char* variable = plot.GetVariableName();
    for (const bool vertical : {false, true})
    {
        const CXyScaleConfigPage& page = vertical ? m_yPage : m_xPage;
        const CXyAxisScale& current = plot.GetAxisScale(vertical);
        // Starts from the axis's present column, which is therefore what remains if ColumnOfIndex
        // sets nothing.
        int type = current.GetType();
        int axis = current.GetIndex();
        // A column the list did not offer (none chosen) stays as it is.
        (void)CXyScaleConfigPage::ColumnOfIndex(page.m_column, page.m_hasTime != 0,
                                                plot.GetVariable() != nullptr, type, axis);
        // The new scale is put together in a scratch object, so the plot gets mode, minimum and
        // maximum in one step and ApplyAxisScale alone decides whether that is a change.
        CXyAxisScale scratch;
        scratch.SetMode(type, axis, page.m_logarithmic);
        (void)scratch.SetUserMin(page.m_minAutomatic != 0, page.m_userMin, variable);
        (void)scratch.SetUserMax(page.m_maxAutomatic != 0, page.m_userMax, variable);
        if (plot.ApplyAxisScale(scratch, vertical ? 1 : 0))
            changed = true;
    }
    return changed;
}

// True means that the dialog was run, not that OK was pressed; the answer goes into result.
// Without a current plot, neither result nor the stored first page is touched.
bool RunXyPlotOptions(CPlot3DDoc& doc, int page, COLORREF* customColors, CWnd* parent,
                      INT_PTR* result)
{
    if (!doc.GetXyPlotPart().GetCurrentXyPlot())
        return false;
    // Must precede DoModal, as OnInitDialog selects the stored page. After Cancel this page stays
    // stored; after OK the last one shown replaces it.
    CXyGraphPanelSettingsDlg::SetFirstPage(page);
    CXyGraphPanelSettingsDlg dialog(doc, customColors, parent);
    const INT_PTR answer = dialog.DoModal();
    if (result)
        *result = answer;
    return true;
}
