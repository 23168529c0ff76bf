// IFloatingFrameWindow: what a floating tool frame asks of its top-level window on the toolkit.
// The frame and the main frame decide where and in which order windows go; the window only
// does it.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

class IFloatingFrameWindow
{
public:
    virtual ~IFloatingFrameWindow() = default;

    /// The title the window shows (the document's title and the frame's).
    virtual CString GetWindowTitle() const = 0;
    virtual void SetWindowTitle(const CString& title) = 0;
    /// The window's outer rectangle in screen coordinates (its normal one while minimised).
    virtual CRect GetWindowRect() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsMaximized() const = 0;

    /// Moves and sizes the window and shows it, without activating it.
    virtual void ShowAt(const CRect& rect) = 0;
    /// Shows the window at its normal rectangle, maximised when asked.
    virtual void ApplyPlacement(const CRect& normal, bool maximized) = 0;
    virtual void Hide() = 0;
    virtual void Minimize() = 0;
    /// Brings a minimised window back to its normal rectangle.
    virtual void Restore() = 0;
    /// Puts the window above the program's other windows, without activating it.
    virtual void Raise() = 0;
    virtual void Activate() = 0;
    /// Keeps the window above other programs' windows, or stops doing so.
    virtual void SetTopmost(bool topmost) = 0;
    /// Puts the window below every other window.
    virtual void SendToBottom() = 0;
};
