// The import window's two progress dialogs.
#include "exchange/model/dialog/CStlImportLegend.h"

#include "exchange/model/dialog/CStlImportWnd.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

namespace
{
constexpr unsigned int kStageFormatId = 1083;
constexpr unsigned int kObjectFormatId = 1084;
constexpr unsigned int kQuestionId = 971;

// The division rounds down: 3 of 8 gives 300 / 8 = 37. A count of 0 gives 0 instead of a division
// by zero, and a position past the count gives more than 100.
int Percent(int position, int count)
{
    return count != 0 ? position * 100 / count : 0;
}

/// "Are you sure?" with Yes and No; true for Yes.
bool Confirmed(const CString& question, const CString& caption)
{
    return TRegistry<IUiService>::Get().MessageBox(question, caption, MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}
} // namespace

IMPLEMENT_DYNAMIC(CStlImportLegend, CDialog)

CStlImportLegend::CStlImportLegend() : CDialog(kTemplate)
{
}

CStlImportLegend::~CStlImportLegend() = default;

BOOL CStlImportLegend::CreateLegend(CWnd* parent)
{
    if (!Create(kTemplate, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CStlImportLegend::OnInitDialog()
{
    CDialog::OnInitDialog();
    (void)m_stageBar.SubclassDlgItem(IDC_STAGE_BAR, this);
    (void)m_stepBar.SubclassDlgItem(IDC_STEP_BAR, this);
    m_cancel = 0;
    return TRUE;
}

void CStlImportLegend::Reset()
{
    m_cancel = 0;
    m_stagePos = 0;
    m_stepPos = 0;
    m_stageFormat = LoadResStringOr(kStageFormatId, "Stage %d : ");
    m_question = LoadResStringOr(kQuestionId, "Are you sure?");
    m_caption = GetAppTitle();
    if (GetSafeHwnd())
        SetDlgItemText(IDC_STATUS, "");
}

void CStlImportLegend::ShowObjectName(const CString& name)
{
    CString text;
    text.Format(LoadResStringOr(kObjectFormatId, "Object : %s").GetString(), name.GetString());
    if (GetSafeHwnd())
        SetDlgItemText(IDC_OBJECT, text);
}

// Both counts come here, so a new stage also empties the step bar, while the stage bar keeps its
// place. The range 0..100 matches what Percent returns.
void CStlImportLegend::ResetStepBar()
{
    if (!m_stepBar.GetSafeHwnd())
        return;
    m_stepBar.SetRange32(0, 100);
    m_stepBar.SetPos(0);
    m_stepBar.SetStep(1);
}

void CStlImportLegend::SetStageCount(int count)
{
    m_stageCount = count;
    ResetStepBar();
}

void CStlImportLegend::SetStepCount(int count)
{
    m_stepCount = count;
    ResetStepBar();
}

void CStlImportLegend::SetStagePos(int position)
{
    // Stored even without a count or a window, because SetStageText prints this number.
    m_stagePos = position;
    if (m_stageCount != 0 && m_stageBar.GetSafeHwnd())
        m_stageBar.SetPos(Percent(position, m_stageCount));
}

void CStlImportLegend::SetStepPos(int position)
{
    m_stepPos = position;
    if (m_stepCount != 0 && m_stepBar.GetSafeHwnd())
        m_stepBar.SetPos(Percent(position, m_stepCount));
}

void CStlImportLegend::SetStageText(const CString& text)
{
    CString line;
    // The position must be set before the text: after SetStagePos(2) the fallback format gives
    // "Stage 2 : " and then the text.
    line.Format(m_stageFormat.GetString(), m_stagePos);
    if (GetSafeHwnd())
        SetDlgItemText(IDC_STAGE, line + text);
}

void CStlImportLegend::SetStatusText(const CString& text)
{
    if (GetSafeHwnd())
        SetDlgItemText(IDC_STATUS, text);
}

bool CStlImportLegend::ContinueOrCancel()
{
    if (GetSafeHwnd())
        Invalidate();
    if (!m_cancel)
        return true;
    // The question is asked inside the working code's own call, so the work stands still until the
    // user has answered.
    const bool stop = Confirmed(m_question, m_caption);
    if (GetSafeHwnd())
        Invalidate();
    if (stop)
        return false;
    // Without this a No would bring the question back at every later poll.
    m_cancel = 0;
    return true;
}

void CStlImportLegend::OnCancel()
{
    m_cancel = 1;
}

IMPLEMENT_DYNAMIC(CStepImportLegend, CDialog)

CStepImportLegend::CStepImportLegend() : CDialog(kTemplate)
{
}

CStepImportLegend::~CStepImportLegend() = default;

BEGIN_MESSAGE_MAP(CStepImportLegend, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

INT_PTR CStepImportLegend::RunWhileConverting(CStlImportWnd* window)
{
    // Set before DoModal, since the timer that OnInitDialog starts hands its ticks to this window.
    m_window = window;
    m_question = LoadResStringOr(kQuestionId, "Are you sure?");
    m_caption = GetAppTitle();
    m_pParentWnd = window;
    return DoModal();
}

BOOL CStepImportLegend::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kServeTimer, kServePeriodMs);
    return TRUE;
}

void CStepImportLegend::OnTimer(UINT_PTR id)
{
    if (id != kServeTimer)
        return;
    // ServeStepParts gives false once the worker has reported its end. The timer is stopped first,
    // so that no further tick comes while the dialog closes.
    if (!m_window || !m_window->ServeStepParts())
    {
        KillTimer(kServeTimer);
        EndDialog(IDOK);
    }
}

void CStepImportLegend::OnCancel()
{
    const bool stop = Confirmed(m_question, m_caption);
    Invalidate();
    // Yes only raises the request. The dialog goes on taking parts and is ended by OnTimer, when
    // the converter has stopped.
    if (stop && m_window)
        m_window->RequestStepCancel();
}
