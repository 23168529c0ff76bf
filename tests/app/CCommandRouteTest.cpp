// The road of a command: objects manager, active view, document, frame, application; empty
// slots passed over, the first stage that takes the command ending the road.
#include "app/CCommandRoute.h"

#include "tests/platform/TempFolder.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
/// A stage that notes it was asked and takes only its own command.
class CStage : public CCmdTarget
{
public:
    CStage(std::string name, UINT takes, std::vector<std::string>& asked)
        : m_name(std::move(name)), m_takes(takes), m_asked(asked)
    {
    }
    BOOL OnCmdMsg(UINT nID, int, void*, AFX_CMDHANDLERINFO*) override
    {
        m_asked.push_back(m_name);
        return nID == m_takes;
    }

private:
    std::string m_name;
    UINT m_takes;
    std::vector<std::string>& m_asked;
};
} // namespace

TEST(CCommandRouteTest, WindowStagesComeInTheirOrderAroundTheDocument)
{
    const TempFolder testFolder("sorvik-route");
    const std::filesystem::path folder = testFolder.Path();
    CAppObj app(TestAppOptions(folder));
    ASSERT_TRUE(app.InitInstance());
    std::vector<std::string> asked;
    CStage manager("manager", 1, asked);
    CStage view("view", 2, asked);
    CStage frame("frame", 3, asked);
    CCommandRoute& route = app.GetCommandRoute();
    route.SetObjectsManager(&manager);
    route.SetActiveView(&view);
    route.SetFrame(&frame);

    EXPECT_TRUE(route.OnCmdMsg(3, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(asked, (std::vector<std::string>{"manager", "view", "frame"}));
    asked.clear();
    EXPECT_TRUE(route.OnCmdMsg(1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(asked, std::vector<std::string>{"manager"});
    asked.clear();
    // A document command: the document takes it after the window stages before it.
    EXPECT_TRUE(route.OnCmdMsg(32897, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(asked, (std::vector<std::string>{"manager", "view"}));
    EXPECT_EQ(app.GetProfile().GetCommandCount(32897), 1);
    asked.clear();
    // Nobody takes it: every stage was asked, the application last.
    route.SetObjectsManager(nullptr);
    EXPECT_FALSE(route.OnCmdMsg(4, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(asked, (std::vector<std::string>{"view", "frame"}));
    route.SetActiveView(nullptr);
    route.SetFrame(nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}
