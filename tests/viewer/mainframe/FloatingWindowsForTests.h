// A floating frame's window without a display: it keeps its rectangle, title and state and
// records the calls that change the stacking, so that the tests read what the frame logic did.
#pragma once

#include "viewer/mainframe/IFloatingFrameWindow.h"

#include <string>
#include <utility>
#include <vector>

/// The screen the tests place frames on.
inline constexpr CSize kTestScreen{1280, 1024};

class CRecordedFrameWindow : public IFloatingFrameWindow
{
public:
    explicit CRecordedFrameWindow(CString title = "window") : m_title(std::move(title)) {}

    CString GetWindowTitle() const override { return m_title; }
    void SetWindowTitle(const CString& title) override { m_title = title; }
    CRect GetWindowRect() const override { return m_rect; }
    bool IsMinimized() const override { return m_minimized; }
    bool IsMaximized() const override { return m_maximized; }
    void ShowAt(const CRect& rect) override
    {
        m_rect = rect;
        m_shown = true;
        m_calls.push_back("show");
    }
    void ApplyPlacement(const CRect& normal, bool maximized) override
    {
        m_rect = normal;
        m_maximized = maximized;
        m_minimized = false;
        m_shown = true;
        m_calls.push_back(maximized ? "place maximized" : "place normal");
    }
    void Hide() override { m_shown = false; }
    void Minimize() override
    {
        m_minimized = true;
        m_calls.push_back("minimize");
    }
    void Restore() override
    {
        m_minimized = false;
        m_maximized = false;
        m_calls.push_back("restore");
    }
    void Raise() override { m_calls.push_back("raise"); }
    void Activate() override { m_calls.push_back("activate"); }
    void SetTopmost(bool topmost) override { m_calls.push_back(topmost ? "topmost" : "normal"); }
    void SendToBottom() override { m_calls.push_back("bottom"); }

    CString m_title;
    CRect m_rect;
    bool m_minimized = false;
    bool m_maximized = false;
    bool m_shown = false;
    std::vector<std::string> m_calls;
};
