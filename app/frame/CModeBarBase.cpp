// Mode-bar base: routing on to the document, Enter and Escape, the units change.
#include "app/frame/CModeBarBase.h"

#include "app/frame/IFrameApp.h"

#include "document/CSorvikDoc.h"

// Sends a bar's commands through the dialog first and then to the document held in m_pDoc, which
// starts null and is filled by TakeActiveDocument. Enter and Escape are overridden without calling
// the base class, so neither key ends the dialog.
IMPLEMENT_DYNAMIC(CModeBarBase, CUtilDlgBase)

BEGIN_MESSAGE_MAP(CModeBarBase, CUtilDlgBase)
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CModeBarBase::CModeBarBase(UINT nIDTemplate, IFrameApp& app) : CUtilDlgBase(nIDTemplate), m_app(app)
{
}

CModeBarBase::~CModeBarBase()
{
    // The derived part is already gone here, so messages sent while the window is destroyed reach
    // this base's handlers and not a derived bar's overrides.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CModeBarBase::CreateBar(CWnd* parent)
{
    return Create(GetTemplateId(), parent);
}

BOOL CModeBarBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CUtilDlgBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDoc ? m_pDoc->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

void CModeBarBase::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    (void)sender;
    (void)hints;
    (void)object;
}

void CModeBarBase::OnUnitsChanged()
{
    m_app.OnUnitsChanged();
}

void CModeBarBase::OnOK()
{
    // A failed exchange leaves the document untouched, because ApplyData then does not run.
    if (UpdateData(TRUE))
        ApplyData();
}

void CModeBarBase::OnCancel()
{
    if (CWnd* main = m_app.GetUiMainWnd(); main && main->GetSafeHwnd())
        main->SetFocus();
}

LRESULT CModeBarBase::OnNcHitTest(CPoint point)
{
    (void)point;
    return kHitTransparent;
}

void CModeBarBase::TakeActiveDocument()
{
    // The pointer is a copy taken now; it does not follow a later change of the current document
    // until this is called again.
    m_pDoc = m_app.GetCurrentDocument();
}

void CModeBarBase::EnableItems(std::initializer_list<int> ids, BOOL enable)
{
    for (const int id : ids)
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(enable);
}

void CModeBarBase::ShowItems(std::initializer_list<int> ids, BOOL show)
{
    for (const int id : ids)
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
