// The fin heat sinks' tabbed dialog: pages, checks, fit and revert.
#include "dialogs/parametric/CHeatSinkDlgBase.h"

#include "dialogs/parametric/HeatSinkPanels.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "ui/IObjectEditDocument.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"

#include <algorithm>

namespace
{
/// Tab titles by page template.
CString PageTitle(UINT templateId)
{
    switch (templateId)
    {
    case 348:
        return LoadResStringOr(1297, "Base");
    case 349:
        return LoadResStringOr(1301, "Plate Fins");
    case 350:
        return LoadResStringOr(1302, "Pins");
    case 351:
        return LoadResStringOr(1298, "Sink Type");
    case 352:
        return LoadResStringOr(1300, "Margins");
    case 353:
        return LoadResStringOr(1303, "Options");
    default:
        return LoadResStringOr(1564, "Grid");
    }
}
} // namespace

IMPLEMENT_DYNAMIC(CHeatSinkDlgBase, CParametricDlgBase)

CHeatSinkDlgBase::CHeatSinkDlgBase(UINT templateId, CHeatSinkPinsObj* object,
                                   IModelDocument* document, CWnd* parent,
                                   std::vector<CHeatSinkPanel*> pages, int& rememberedPage)
    : CParametricDlgBase(templateId, object, document, parent), m_pages(std::move(pages)),
      m_rememberedPage(rememberedPage)
{
}

// The pages handed to the constructor belong to the dialog: each must come from new, and the
// caller must not delete it.
CHeatSinkDlgBase::~CHeatSinkDlgBase()
{
    for (CHeatSinkPanel* page : m_pages)
        delete page;
}

CHeatSinkPinsLayout* CHeatSinkDlgBase::Working() const
{
    return dynamic_cast<CHeatSinkPinsLayout*>(GetWorkingLayout());
}

BOOL CHeatSinkDlgBase::OnInitDialog()
{
    // The working copy has to exist first, because each page is attached to the layout that
    // Working() returns.
    TakeWorkingCopy();
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    if (!document)
        document = GetActiveSorvikDoc();
    for (CHeatSinkPanel* page : m_pages)
    {
        page->Attach(Working(), GetObject(), document);
        (void)page->CreatePanel(page->GetTemplateId(), this);
        // Loaded only after the page has been attached to the layout and its window creation
        // attempted.
        page->Load();
    }
    CParametricDlgBase::OnInitDialog();
    if (m_tabs.SubclassDlgItem(IDC_TABS, this))
    {
        m_adaptor.Attach(&m_tabs, this, IDC_PAGE_PLACE, FALSE);
        // A page whose window could not be created gets no tab, so the adaptor may hold fewer
        // pages than GetPageCount().
        for (CHeatSinkPanel* page : m_pages)
            if (page->GetSafeHwnd())
                m_adaptor.AddPage(PageTitle(page->GetTemplateId()), page);
        // The remembered index may come from a dialog with more pages: 6 becomes 4 when there are
        // five. At least one page is needed, since std::clamp requires an upper bound no lower
        // than 0.
        m_adaptor.SelectPage(std::clamp(m_rememberedPage, 0, GetPageCount() - 1));
    }
    (void)UpdateData(FALSE);
    return TRUE;
}

void CHeatSinkDlgBase::ReloadPages()
{
    for (CHeatSinkPanel* page : m_pages)
        page->Load();
    (void)UpdateData(FALSE);
}

void CHeatSinkDlgBase::DoDataExchange(CDataExchange* pDX)
{
    m_adaptor.DoDataExchange(pDX, TRUE);
    // Writes through the reference given to the constructor, so the caller's variable must outlive
    // the dialog. The page is noted only when saving and once tabs exist.
    if (pDX->m_bSaveAndValidate && m_adaptor.GetPageCount() > 0)
        m_rememberedPage = std::clamp(m_adaptor.GetCurrentPage(), 0, GetPageCount() - 1);
}

// Checks page by page, then stores the pages, then tests the fit, then runs the kind's own checks.
// The first failure ends the run, and a failing page stays selected so the user sees the values
// concerned.
BOOL CHeatSinkDlgBase::ValidateData()
{
    const int shown = m_adaptor.GetCurrentPage();
    // Page numbers match tab numbers only when each page has a tab. Otherwise the pages are still
    // checked, but without being brought to the front.
    const bool paged = m_adaptor.GetPageCount() == GetPageCount();
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (paged)
            m_adaptor.SelectPage(i);
        if (!m_pages[static_cast<std::size_t>(i)]->ValidateData())
            return FALSE;
    }
    if (shown >= 0)
        m_adaptor.SelectPage(shown);
    // The fit methods work on the layout, not on the controls, so the pages must be stored first.
    // After a failed fit the working copy therefore holds the new values, which RevertData takes
    // into account.
    WriteWorkingCopy();
    CHeatSinkPinsLayout* layout = Working();
    if (!layout)
        return FALSE;
    // The X pitch is needed for both kinds. After it, pins need a Y pitch that fits and plates a
    // length that fits; neither is tried when the X pitch has failed.
    const bool fits = layout->FitPitchX() &&
                      (layout->PinFins != 0 ? layout->FitPitchY() : layout->FitPlateLength());
    if (!fits)
    {
        (void)AfxMessageBox(kDoesNotFitId, MB_OK);
        return FALSE;
    }
    return ValidateKind();
}

void CHeatSinkDlgBase::WriteWorkingCopy()
{
    for (CHeatSinkPanel* page : m_pages)
        page->Store();
    // Read after the pages have stored, from the object rather than from a control of this dialog.
    if (GetObject())
        m_strName = GetObject()->GetName();
}

void CHeatSinkDlgBase::RevertData()
{
    // Pages stored by a check that then failed, or a set edited through its own dialog,
    // changed the working copy without Apply: the object is rebuilt from the saved layout.
    const CObjLayout* working = GetWorkingLayout();
    const CObjLayout* saved = GetSavedLayout();
    // Only an unmarked working copy that differs from the saved layout is marked here, before the
    // base class reverts. An equal copy stays unmarked.
    if (!IsLayoutApplied() && working && saved && working->IsDifferent(*saved))
        SetLayoutApplied();
    CParametricDlgBase::RevertData();
}

void CHeatSinkDlgBase::UpdateUnitLabels()
{
    // Pages without a window have no labels to update and are skipped.
    for (CHeatSinkPanel* page : m_pages)
        if (page->GetSafeHwnd())
            page->UpdateUnitLabels();
    Invalidate();
}
