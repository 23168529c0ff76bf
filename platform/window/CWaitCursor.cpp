// The busy cursor over the window host.
#include "platform/window/CWaitCursor.h"

#include "platform/window/IWindowHost.h"

CWaitCursor::CWaitCursor()
{
    TRegistry<IWindowHost>::Get().BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    TRegistry<IWindowHost>::Get().EndWaitCursor();
}
