// CPaintDC: the device context a window's WM_PAINT handler paints with. It draws on what the
// back end paints the window on (the toolkit's surface, or the headless host's picture) in
// client coordinates, and starts with the context's initial tools: a handler selects the
// window's font itself.
#pragma once

#include "platform/paint/CDC.h"
#include "platform/window/WinTypes.h"

class CWnd;

/// What a paint handler is asked to paint.
struct PAINTSTRUCT
{
    /// Whether the background was left to the handler to erase.
    BOOL fErase = FALSE;
    /// The area to paint, in client coordinates: the whole client area.
    CRect rcPaint;
};

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    HWND m_hWnd = nullptr;
    PAINTSTRUCT m_ps;
};
