// View > Add Second Window in the running program: a second main window opens over the same
// project, 50 pixels right of and below the main one, in second-window mode (no toolbars, no
// parameters bar), its views showing the model; while it is open the command is grey, and closing
// it gives the command back. The second window is saved as a picture (kept in the folder
// SORVIK_SCREENSHOT names, when set).
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"

#include "app/frame/CMultiPanelWnd.h"
#include "app/frame/CProjPanelView.h"

#include "views/base/CProjView.h"

#include "platform/wx/CWxHost.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
/// The wx window holding a frame of the window layer.
CWxMainFrame* WxFrameOf(CWnd* frame)
{
    wxWindow* window = frame ? CWxHost::WindowOf(frame->GetPeer()) : nullptr;
    return window ? dynamic_cast<CWxMainFrame*>(wxGetTopLevelParent(window)) : nullptr;
}
} // namespace

TEST(SecondWindowGuiTest, OpensOverTheSameProjectAndClosesOnItsOwn)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("second-window-gui");
    const std::filesystem::path folder = testFolder.Path();
    RunSession(
        folder,
        [&](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            AddMiddleBlock(*doc);
            ASSERT_EQ(app.GetSecondWindow(), nullptr);
            ASSERT_TRUE(ChooseMenu(frame, "View", "Add Second Window"));
            auto* second = dynamic_cast<CMainFrameWnd*>(app.GetSecondWindow());
            ASSERT_NE(second, nullptr);
            EXPECT_TRUE(second->IsSecondWindow());
            CWxMainFrame* window = WxFrameOf(second);
            ASSERT_NE(window, nullptr);
            ASSERT_NE(window, &frame);
            EXPECT_TRUE(WaitFor([&] { return window->IsShownOnScreen(); }));
            // Its own views over the same document; no parameters bar of its own.
            EXPECT_EQ(second->GetParametersBarWnd(), nullptr);
            auto* view = dynamic_cast<CProjPanelView*>(second->GetMultiPanelWnd().GetPanelView(0));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetView().GetDocument(), doc);
            const wxPoint offset = window->GetPosition() - frame.GetPosition();
            EXPECT_EQ(offset, wxPoint(50, 50));
            // One second window at a time.
            EXPECT_FALSE(ChooseMenu(frame, "View", "Add Second Window"));
            SaveScreenshot(*window, ScreenshotPath(folder, "second-window.png").string().c_str());

            window->Close();
            EXPECT_TRUE(WaitFor([&] { return app.GetSecondWindow() == nullptr; }));
            EXPECT_TRUE(ChooseMenu(frame, "View", "Add Second Window"));
            EXPECT_NE(app.GetSecondWindow(), nullptr);
        });
}
