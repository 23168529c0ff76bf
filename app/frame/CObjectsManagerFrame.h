// CObjectsManagerFrame: the floating "Objects Manager" window as the main frame owns it: its
// first placement and splitter position (stored ones from the layout record when there are
// any), its tree view as the first stage of the command route, the keys it takes first, and
// the layout it stores when it goes.
#pragma once

#include "app/frame/CObjectsManagerView.h"

#include "foundation/ProfileHelpers.h"

#include "platform/window/WinTypes.h"

class CMainFrameWnd;
class IFrameApp;
class IMainFrameHost;
class IObjectsManagerWindow;

class CObjectsManagerFrame
{
public:
    static constexpr int kDefaultWidth = 900;
    static constexpr int kDefaultHeight = 640;
    static constexpr CSize kMinTrackSize{400, 400};
    static constexpr UINT kHelpContext = 131284;
    static constexpr const char* kTitle = "Objects Manager";

    CObjectsManagerFrame(IFrameApp& app, CMainFrameWnd& mainFrame);
    ~CObjectsManagerFrame();
    CObjectsManagerFrame(const CObjectsManagerFrame&) = delete;
    CObjectsManagerFrame& operator=(const CObjectsManagerFrame&) = delete;

    /// The placement and splitter position the window opens with: 0, 0, 900 x 640 and 360,
    /// unless the layout record holds a stored placement.
    static WINDOWPLACEMENT InitialPlacement(const WINDOWPLACEMENT& stored, int storedSplitter,
                                            int& splitterPos);
    /// The left column's width for a window `width` pixels wide: the position, or half the
    /// width when the position is -1 or wider than the window.
    static int SplitterColumnWidth(int splitterPos, int width);

    /// Makes the window through the main frame's host and takes over its tree; FALSE when
    /// either fails.
    [[nodiscard]] BOOL Create(IMainFrameHost& host);
    /// Stores the layout, leaves the command route and closes the window.
    void Destroy();
    /// The user closed the window, which is still there: stores the splitter position and
    /// placement and, unless the main frame is closing, that the objects manager is not
    /// shown; leaves the command route.
    void OnWindowDestroyed();
    /// Keys seen before anything else: Ctrl+Shift+H switches the information page's detail.
    BOOL PreTranslateKeyDown(UINT key, bool ctrl, bool shift);

    CObjectsManagerView& GetView() { return m_view; }
    IObjectsManagerWindow* GetWindow() const { return m_pWindow; }
    int GetSplitterPos() const { return m_nSplitterPos; }

private:
    IFrameApp& m_app;
    CMainFrameWnd& m_mainFrame;
    IObjectsManagerWindow* m_pWindow = nullptr;
    CObjectsManagerView m_view;
    int m_nSplitterPos = static_cast<int>(kDefaultWidth * 0.4);
    bool m_bRouted = false;
};
