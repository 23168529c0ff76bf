// CAppModelCheckHost: the model check's counts on the main frame's status line and the "Large
// Model Rendering" preference of the application's profile. It finds the main frame when asked,
// so that it can be registered before the frame exists and shows nothing while there is none
// (command-file mode).
#pragma once

#include "check/IModelCheckHost.h"

class CAppModelCheckHost : public IModelCheckHost
{
public:
    bool ShowModelCheckCount(int conflicts, int warnings) override;
    /// Shows the last counts again, which repaints their pane.
    void InvalidateStatusLine() override;
    bool IsLargeModelRendering() const override;

private:
    int m_nConflicts = 0;
    int m_nWarnings = 0;
};
