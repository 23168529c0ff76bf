// CClientDC: a device context over a window's client area outside its paint handler's own
// context. Windows are drawn on only while they paint (the toolkit offers no surface at other
// times), so inside the window's WM_PAINT it draws on the same surface as the CPaintDC, and
// elsewhere it draws nothing but still measures text (select the window's font first).
#pragma once

#include "platform/paint/CDC.h"
#include "platform/window/WinTypes.h"

class CWnd;

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

    HWND m_hWnd = nullptr;
};
