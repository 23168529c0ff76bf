// The running program's application as the main window's parts see it: the platform's
// application object, when it is one that serves them.
#include "app/frame/IFrameApp.h"

#include "platform/window/CWinApp.h"

IFrameApp* GetFrameApp()
{
    return dynamic_cast<IFrameApp*>(AfxGetApp());
}
