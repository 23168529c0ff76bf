// The status-line texts of the solver preparation.
#include "app/CAppStatusText.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CStatusLine.h"

// Looks up the main frame at each call and sets its status line's text at index 0, or drops the
// text.
void CAppStatusText::ShowStatusText(const char* text)
{
    CAppObj* app = GetAppObj();
    auto* frame = app ? dynamic_cast<CMainFrameWnd*>(app->GetUiMainWnd()) : nullptr;
    if (frame)
        frame->GetStatusLine().SetText(0, text);
}
