// Parameters bar: the mode bar that fits the document's mode, and the update pass to both.
#include "app/frame/CParametersBar.h"

#include "app/frame/CFrameCommandStages.h"
#include "app/frame/IFrameApp.h"

#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"

#include <algorithm>

namespace
{
/// Project created, loaded or replaced; document mode changed.
constexpr std::uint64_t kHintDocModeOrProject = kHintProjectLoaded | kHintModeChanged;
} // namespace

IMPLEMENT_DYNAMIC(CParametersBar, CDialog)

BEGIN_MESSAGE_MAP(CParametersBar, CDialog)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CParametersBar::CParametersBar(IFrameApp& app)
    : CDialog(kTemplateId), m_app(app), m_gridBar(app), m_packageBar(app)
{
}

CParametersBar::~CParametersBar()
{
    if (m_bIdleListening)
        m_app.RemoveIdleListener(this);
    // The mode bars are children of the pane: they go first.
    if (m_packageBar.GetSafeHwnd())
        m_packageBar.DestroyWindow();
    if (m_gridBar.GetSafeHwnd())
        m_gridBar.DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CParametersBar::CreateBar(CWnd* frame)
{
    m_pFrame = frame;
    if (!Create(kTemplateId, frame))
        return FALSE;
    SetWindowText(LoadResString(kTitleStringId));
    // The pane's slot decides whether it is seen; the pane itself always shows.
    ShowWindow(SW_SHOW);
    m_bIdleListening = m_app.AddIdleListener(this);
    return TRUE;
}

BOOL CParametersBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The etched frame only marks the pane's area; the toolkit draws a sibling made first
    // over those made after it, so the frame stays hidden behind the mode bars' place.
    if (CWnd* frame = GetDlgItem(kFrameControl))
        frame->ShowWindow(SW_HIDE);
    // The mode bars are made when their modes are first entered, centred across the pane as
    // it is now.
    CRect client;
    GetClientRect(&client);
    m_nPlaceWidth = client.Width();
    // A project opened before the bar was made (one named on the command line) is shown as
    // a load shows it: its current object fills the fields.
    OnUpdate(nullptr, kHintModeChanged | kHintProjectLoaded, nullptr);
    return TRUE;
}

void CParametersBar::BuildModeBar(CModeBarBase& bar, const void* sender, std::uint64_t hints,
                                  CObject* object)
{
    if (!bar.CreateBar(this))
        return;
    PlaceModeBar(bar);
    bar.ShowWindow(SW_HIDE);
    bar.OnUpdate(sender, hints, object);
}

void CParametersBar::PlaceModeBar(CModeBarBase& bar)
{
    CRect rect;
    bar.GetWindowRect(&rect);
    const int width = rect.Width();
    const int x = std::max(0, (m_nPlaceWidth - width) / 2);
    bar.MoveWindow(x, 0, width, rect.Height(), FALSE);
}

CModeBarBase* CParametersBar::GetModeBar(int index)
{
    switch (index)
    {
    case kPackageBar:
        return &m_packageBar;
    case kGridBar:
        return &m_gridBar;
    default:
        return nullptr;
    }
}

void CParametersBar::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    if (!GetSafeHwnd())
        return;
    // A mode bar not made yet lets the update go: it is shown the whole document when made.
    m_packageBar.OnUpdate(sender, hints, object);
    m_gridBar.OnUpdate(sender, hints, object);
    if (!(hints & kHintDocModeOrProject))
        return;
    const CSorvikDoc* doc = m_app.GetCurrentDocument();
    int shown = kNoBar;
    if (doc)
    {
        const int mode = doc->GetMode();
        if (mode == kModePackage || mode == kModeComponents)
            shown = kPackageBar;
        else if (mode == kModeGrid)
            shown = kGridBar;
        else
            return;
    }
    if (shown == m_nShownBar)
        return;
    m_nShownBar = shown;
    if (CModeBarBase* bar = GetShownModeBar(); bar && !bar->GetSafeHwnd())
        BuildModeBar(*bar, sender, hints | kHintDocModeOrProject, object);
    m_packageBar.ShowWindow(shown == kPackageBar ? SW_SHOW : SW_HIDE);
    m_gridBar.ShowWindow(shown == kGridBar ? SW_SHOW : SW_HIDE);
}

void CParametersBar::OnIdle()
{
    if (CModeBarBase* bar = GetShownModeBar(); bar && bar->GetSafeHwnd())
        bar->UpdateDialogControls(&m_app.GetCommandRoute(), FALSE);
}

void CParametersBar::OnSetFocus(CWnd* pOldWnd)
{
    (void)pOldWnd;
    if (CModeBarBase* bar = GetShownModeBar(); bar && bar->GetSafeHwnd())
        bar->SetFocus();
}
