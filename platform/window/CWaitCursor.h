// CWaitCursor: shows the busy cursor for as long as the object lives, through the registered
// window host (headless: nothing to show). Long work on the user-interface thread puts one on
// the stack.
#pragma once

class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
