// The tool windows' shared chores: listener registration, remembered place and ending.
#include "dialogs/editing/CEditToolDlgBase.h"

#include "dialogs/editing/EditToolIds.h"
#include "document/CSorvikDoc.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include <cmath>

namespace
{
} // namespace

// Carries a tool window from registration to its end. The constructor adds it to the document's
// listeners and the destructor takes it out, so the document must outlive the window. After
// CreateModeless, Finish closes through the document and PostNcDestroy deletes the object;
// otherwise Finish ends a modal loop. The remembered rectangle is held by reference and outlives
// the window.
CEditToolDlgBase::CEditToolDlgBase(UINT nIDTemplate, CSorvikDoc& document, CWnd* parent,
                                   CRect& remembered)
    : CDialog(nIDTemplate, parent), m_document(document),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable()), m_remembered(remembered)
{
    (void)m_document.AddListener(this);
}

CEditToolDlgBase::~CEditToolDlgBase()
{
    (void)m_document.RemoveListener(this);
    m_document.GetWindows().ForgetTool(this);
}

BOOL CEditToolDlgBase::CreateModeless()
{
    if (GetSafeHwnd())
        return FALSE;
    m_bModeless = true;
    // Keeps PostNcDestroy from deleting the object if the window is destroyed during a failed
    // Create.
    m_bCreating = true;
    const BOOL created = Create(m_nIDTemplate, m_pParentWnd) && GetSafeHwnd();
    m_bCreating = false;
    if (!created)
    {
        // Cleared before DestroyWindow, or PostNcDestroy would delete an object the caller still
        // owns.
        m_bModeless = false;
        if (GetSafeHwnd())
            DestroyWindow();
        return FALSE;
    }
    // A modeless dialog is shown whatever its template says: one made hidden would hold the
    // document's edit open with nothing on the screen to end it.
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CEditToolDlgBase::PostNcDestroy()
{
    if (m_bModeless && !m_bCreating)
        delete this;
}

CString CEditToolDlgBase::FillFormat(const CString& format, const CString& text)
{
    // Without "%s" the format comes back unchanged.
    std::string out = format.GetString();
    const std::size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, text.GetString());
    return CString(out.c_str());
}

double CEditToolDlgBase::Shown(double value)
{
    return std::fabs(value) <= 1e-7 ? 0.0 : value;
}

void CEditToolDlgBase::SetLength(int id, double value, int digits)
{
    // The precision is global, so the previous value is put back after writing.
    const int previous = digits > 0 ? SetNumberPrecision(digits) : 0;
    SetDlgItemUnitDouble(this, id, Shown(value), m_pUnits, edit_tools::kQuantityLength);
    if (digits > 0)
        (void)SetNumberPrecision(previous);
}

bool CEditToolDlgBase::GetLength(int id, double& value) const
{
    return GetDlgItemUnitDouble(this, id, value, m_pUnits, edit_tools::kQuantityLength, true) !=
           FALSE;
}

void CEditToolDlgBase::RestorePosition()
{
    // Only the corner is restored; the size stays the current one.
    if (m_remembered.left < m_remembered.right && m_remembered.top < m_remembered.bottom)
    {
        CRect now;
        GetWindowRect(&now);
        MoveWindow(m_remembered.left, m_remembered.top, now.Width(), now.Height());
    }
}

void CEditToolDlgBase::RememberPosition()
{
    if (GetSafeHwnd())
        GetWindowRect(&m_remembered);
}

void CEditToolDlgBase::Finish(int result)
{
    // Must come first: closing destroys the window and may delete this object.
    RememberPosition();
    if (m_bModeless)
        CloseThroughDocument();
    else
        EndDialog(result);
}
