// GUI test of the toolbars on the toolkit: every visible button of the ten toolbars stands on
// its row under its command's id, with its image, and takes the enabled and checked state the
// command route answers; hidden buttons are absent; a click takes the route; the drop-down and
// combo buttons are in place. A screenshot of the frame goes to /tmp.
#include "tests/app/frame/MainFrameGuiSession.h"

#include "CWxToolBars.h"

#include "app/frame/CToolBars.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/wx.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;

/// Lets every toolbar ask the route for its buttons' states, as it does when idle.
void UpdateBars(CWxMainFrame& frame, CToolBars& toolBars)
{
    for (int i = 0; i < toolBars.GetCount(); ++i)
        if (wxAuiToolBar* bar = frame.GetToolBar(toolBars.GetToolBar(i).GetControlId()))
        {
            wxIdleEvent idle;
            bar->ProcessWindowEvent(idle);
        }
}

class CToolBarsGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        m_folder = m_testFolder.Path();
        m_session.Start(m_folder);
        m_app = m_session.GetApp();
        m_frame = m_session.GetFrame();
    }
    void TearDown() override { m_session.Finish(); }

    TempFolder m_testFolder{"toolbars-gui"};
    fs::path m_folder;
    CMainFrameGuiSession m_session;
    CAppObj* m_app = nullptr;
    CWxMainFrame* m_frame = nullptr;
};

TEST_F(CToolBarsGuiTest, EveryButtonIsRoutedAndShowsItsUpdateAnswer)
{
    CToolBars& toolBars = m_frame->GetMainFrameWnd().GetToolBars();
    CCmdTarget& route = m_app->GetCommandRoute();
    UpdateBars(*m_frame, toolBars);
    int checked = 0;
    for (int i = 0; i < toolBars.GetCount(); ++i)
    {
        const CToolBarBase& toolBar = toolBars.GetToolBar(i);
        SCOPED_TRACE(toolBar.GetName().GetString());
        wxAuiToolBar* bar = m_frame->GetToolBar(toolBar.GetControlId());
        ASSERT_NE(bar, nullptr);
        for (const TToolButton& button : toolBar.GetButtons())
        {
            if (button.IsSeparator())
                continue;
            SCOPED_TRACE(button.command);
            const int id = m_frame->WxIdOf(button.command);
            if (!button.visible)
            {
                EXPECT_EQ(id == wxID_NONE ? nullptr : bar->FindTool(id), nullptr);
                continue;
            }
            ASSERT_NE(id, wxID_NONE);
            EXPECT_EQ(m_frame->CommandOf(id), button.command);
            const TToolCommandState state = ProbeToolCommand(route, button.command);
            EXPECT_TRUE(state.answered) << "no stage of the route takes the command";
            if (button.kind == EToolButtonKind::Combo)
            {
                EXPECT_NE(bar->FindControl(id), nullptr);
                continue;
            }
            const wxAuiToolBarItem* tool = bar->FindTool(id);
            ASSERT_NE(tool, nullptr);
            EXPECT_TRUE(tool->GetBitmapBundle().IsOk());
            EXPECT_EQ(tool->HasDropDown(), button.kind == EToolButtonKind::Menu);
            EXPECT_EQ((tool->GetState() & wxAUI_BUTTON_STATE_DISABLED) == 0, state.enabled);
            if (state.check >= 0)
            {
                EXPECT_EQ(tool->GetKind(), wxITEM_CHECK);
                EXPECT_EQ((tool->GetState() & wxAUI_BUTTON_STATE_CHECKED) != 0, state.check == 1);
                checked += state.check == 1;
            }
        }
    }
    // The components mode and the select tool at least are on.
    EXPECT_GE(checked, 2);

    // Wide enough for the bottom row's five toolbars side by side, ...
    // ... as far as the screen allows: only what it shows can be captured.
    const wxSize screenSize = wxGetDisplaySize();
    m_frame->SetSize(0, 0, std::min(1500, screenSize.x), std::min(760, screenSize.y));
    Pump();
    SaveScreenshot(*m_frame, ScreenshotPath(m_folder, "toolbars.png").c_str());
}

TEST_F(CToolBarsGuiTest, AClickTakesTheRouteAndAShownButtonJoinsItsRow)
{
    CToolBars& toolBars = m_frame->GetMainFrameWnd().GetToolBars();
    wxAuiToolBar* bar = m_frame->GetToolBar(kToolBarMainId);
    ASSERT_NE(bar, nullptr);
    const int before = m_app->GetProfile().GetCommandCount(32904);
    wxCommandEvent click(wxEVT_TOOL, m_frame->WxIdOf(32904));
    click.SetEventObject(bar);
    bar->ProcessWindowEvent(click);
    EXPECT_EQ(m_app->GetProfile().GetCommandCount(32904), before + 1);

    // The hidden Control Bar button shows on its row once asked for, and goes at a reset.
    CToolBarBase* main = toolBars.GetMainToolBar();
    ASSERT_NE(main, nullptr);
    const std::size_t tools = bar->GetToolCount();
    main->ShowCommandButton(32896, FALSE);
    EXPECT_EQ(bar->GetToolCount(), tools + 1);
    EXPECT_NE(bar->FindTool(m_frame->WxIdOf(32896)), nullptr);
    main->OnReset();
    EXPECT_EQ(bar->GetToolCount(), tools);
}

TEST_F(CToolBarsGuiTest, RunningSolverButtonsShowTheirStopPictures)
{
    CToolBarBase* main = m_frame->GetMainFrameWnd().GetToolBars().GetMainToolBar();
    ASSERT_NE(main, nullptr);
    wxAuiToolBar* bar = m_frame->GetToolBar(kToolBarMainId);
    ASSERT_NE(bar, nullptr);
    const auto picture = [this, bar](UINT command)
    {
        const wxAuiToolBarItem* tool = bar->FindTool(m_frame->WxIdOf(command));
        return tool ? tool->GetBitmapBundle().GetBitmap(wxSize(16, 16)).ConvertToImage()
                    : wxImage();
    };
    const auto same = [](const wxImage& a, const wxImage& b)
    {
        return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    // The pictures a running solver gives Start/Stop and Start T/Stop T (the document's).
    const struct
    {
        UINT command;
        int running;
    } buttons[] = {{32876, 21}, {33093, 22}};
    for (const auto& button : buttons)
    {
        SCOPED_TRACE(button.command);
        const int index = main->FindCommandButton(button.command);
        ASSERT_GE(index, 0);
        const int ownImage = main->GetButtonImage(index);
        const wxImage own = picture(button.command);
        ASSERT_TRUE(own.IsOk());
        ASSERT_TRUE(main->SetCommandImage(button.command, button.running));
        EXPECT_FALSE(same(picture(button.command), own)) << "the running picture shows";
        ASSERT_TRUE(main->SetCommandImage(button.command, ownImage));
        EXPECT_TRUE(same(picture(button.command), own));
    }
}

TEST_F(CToolBarsGuiTest, ADoubleClickConfiguresTheToolBarClicked)
{
    CToolBars& toolBars = m_frame->GetMainFrameWnd().GetToolBars();
    std::vector<UINT> opened;
    toolBars.SetConfigureHandler([&opened](CToolBarBase& toolBar)
                                 { opened.push_back(toolBar.GetControlId()); });
    wxAuiToolBar* bar = m_frame->GetToolBar(kToolBarPcbId);
    ASSERT_NE(bar, nullptr);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(bar);
    bar->ProcessWindowEvent(click);
    EXPECT_EQ(opened, std::vector<UINT>{kToolBarPcbId});
    toolBars.SetConfigureHandler({});
}
} // namespace
