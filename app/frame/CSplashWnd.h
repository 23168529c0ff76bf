// CSplashWnd: the splash picture shown while the main window comes up: a pop-up window of
// the picture's size, centred on the screen, owned by the main window, that closes itself
// after two seconds. At most one exists; without the picture there is no splash.
#pragma once

#include "platform/paint/CBitmap.h"
#include "platform/window/CDialog.h"

class CSplashWnd : public CDialog
{
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kShowMs = 2000;

    /// Whether the application allows the splash (command line and profile).
    static void EnableSplashScreen(BOOL bEnable);
    static BOOL IsSplashScreenEnabled();
    /// Shows the splash over `pParentWnd` when enabled and none is shown; FALSE when it could
    /// not be made (no picture, no window), which start-up takes in its stride.
    static BOOL ShowSplashScreen(CWnd* pParentWnd);
    /// The splash shown now; null when none.
    static CSplashWnd* GetInstance();

    ~CSplashWnd() override;

protected:
    CSplashWnd() = default;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    /// Ends the splash: the window goes and the main window is brought up to date.
    void HideSplashScreen();

    /// The child that paints the picture at its top left corner.
    class CPicture : public CWnd
    {
    public:
        explicit CPicture(const CBitmap& bitmap) : m_bitmap(bitmap) {}

    protected:
        void OnPaint();
        BOOL OnEraseBkgnd(CDC* pDC);
        DECLARE_MESSAGE_MAP()

    private:
        const CBitmap& m_bitmap;
    };

    CBitmap m_bitmap;
    CPicture m_picture{m_bitmap};
    CWnd* m_pOwner = nullptr;
};
