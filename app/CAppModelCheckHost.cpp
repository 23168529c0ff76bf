// The model check's counts on the status line and the large-model preference.
#include "app/CAppModelCheckHost.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CStatusLine.h"

namespace
{
// Null without an application, without a main window, or when that window is not a CMainFrameWnd;
// callers must test for it.
CStatusLine* FindStatusLine()
{
    CAppObj* app = GetAppObj();
    auto* frame = app ? dynamic_cast<CMainFrameWnd*>(app->GetUiMainWnd()) : nullptr;
    return frame ? &frame->GetStatusLine() : nullptr;
}
} // namespace

bool CAppModelCheckHost::ShowModelCheckCount(int conflicts, int warnings)
{
    // Stored before the status line is looked for, so counts reported while there is no frame can
    // still be shown by a later InvalidateStatusLine.
    m_nConflicts = conflicts;
    m_nWarnings = warnings;
    CStatusLine* line = FindStatusLine();
    if (!line)
        return false;
    line->ShowModelCheckCount(conflicts, warnings);
    return true;
}

void CAppModelCheckHost::InvalidateStatusLine()
{
    if (CStatusLine* line = FindStatusLine())
        line->ShowModelCheckCount(m_nConflicts, m_nWarnings);
}

bool CAppModelCheckHost::IsLargeModelRendering() const
{
    CAppObj* app = GetAppObj();
    // Without an application the preference counts as off.
    return app && app->GetProfile().m_misc.bLargeModelRendering != 0;
}
