// CWxUiService: message boxes as the toolkit's message dialogs, owned by the active window.
// A box meets a queued answer first: a session driven without a user (a GUI test) queues the
// answers of the boxes it will meet, and such a box is recorded and answered without being
// shown, as the headless host answers its boxes. With nothing queued every box is shown and
// waits for the user.
#pragma once

#include "platform/CScriptedUiService.h"
#include "platform/IUiService.h"

class CWxUiService : public IUiService
{
public:
    int MessageBox(const CString& text, const CString& caption, unsigned int type) override;

    /// The answers for the next boxes, in order, and the boxes they answered.
    CScriptedUiService& GetQueuedAnswers() { return m_queued; }

private:
    CScriptedUiService m_queued;
};
