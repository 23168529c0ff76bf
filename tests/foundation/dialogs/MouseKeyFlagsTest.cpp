// GetMouseKeyFlags: the mouse-message flags of what the registered source reports held, and
// the window host's answer without a source.
#include "foundation/dialogs/MouseKeyFlags.h"

#include "foundation/dialogs/IMouseKeyState.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

namespace
{

class FixedState : public IMouseKeyState
{
public:
    TState state;
    TState GetState() const override { return state; }
};

/// Registers a source for one test and removes it again.
class MouseKeyFlagsTest : public testing::Test
{
protected:
    void SetUp() override { TRegistry<IMouseKeyState>::Set(&m_source); }
    void TearDown() override { TRegistry<IMouseKeyState>::Set(nullptr); }
    FixedState m_source;
};

} // namespace

TEST_F(MouseKeyFlagsTest, WithoutASourceTheWindowHostAnswers)
{
    m_source.state.control = true;
    TRegistry<IMouseKeyState>::Set(nullptr);
    EXPECT_EQ(GetMouseKeyFlags(), 0u) << "the headless host holds nothing";

    CHeadlessHost host;
    host.Install();
    host.SetMouseKeyFlags(MK_SHIFT | MK_LBUTTON);
    EXPECT_EQ(GetMouseKeyFlags(), MK_SHIFT | MK_LBUTTON);
    TRegistry<IMouseKeyState>::Set(&m_source);
    EXPECT_EQ(GetMouseKeyFlags(), MK_CONTROL) << "a registered source comes first";
}

TEST_F(MouseKeyFlagsTest, EachButtonAndKeyHasItsFlag)
{
    struct Case
    {
        bool IMouseKeyState::TState::*member;
        UINT flag;
    } cases[] = {
        {&IMouseKeyState::TState::leftButton, 1},    {&IMouseKeyState::TState::rightButton, 2},
        {&IMouseKeyState::TState::shift, 4},         {&IMouseKeyState::TState::control, 8},
        {&IMouseKeyState::TState::middleButton, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flag);
        m_source.state = {};
        m_source.state.*c.member = true;
        EXPECT_EQ(GetMouseKeyFlags(), c.flag);
    }
}

TEST_F(MouseKeyFlagsTest, ControlWithRightButtonGivesTen)
{
    m_source.state.control = true;
    m_source.state.rightButton = true;
    EXPECT_EQ(GetMouseKeyFlags(), 10u);
    EXPECT_EQ(GetMouseKeyFlags(), MK_CONTROL | MK_RBUTTON);
}
