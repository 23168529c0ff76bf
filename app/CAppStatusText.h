// CAppStatusText: the solver preparation's progress texts in the main frame's status line. It
// finds the main frame when asked, so that it can be registered before the frame exists and
// shows nothing while there is none (command-file mode).
#pragma once

#include "grid/elements/IStatusText.h"

class CAppStatusText : public IStatusText
{
public:
    void ShowStatusText(const char* text) override;
};
