// GetMouseKeyFlags: the mouse-message flags of what the window host sees held.
#include "foundation/dialogs/MouseKeyFlags.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

namespace
{

/// The headless host for one test, holding nothing at first.
class MouseKeyFlagsTest : public testing::Test
{
protected:
    void SetUp() override { m_host.Install(); }
    void TearDown() override { m_host.Uninstall(); }
    CHeadlessHost m_host;
};

} // namespace

TEST(MouseKeyFlagsWithoutHostTest, NothingIsHeldWithoutAWindowHost)
{
    EXPECT_EQ(GetMouseKeyFlags(), 0u);
}

TEST_F(MouseKeyFlagsTest, EachButtonAndKeyHasItsFlag)
{
    const struct Case
    {
        UINT held;
        UINT flags;
    } cases[] = {
        {0, 0},
        {MK_LBUTTON, 1},
        {MK_RBUTTON, 2},
        {MK_SHIFT, 4},
        {MK_CONTROL, 8},
        {MK_MBUTTON, 16},
        {MK_SHIFT | MK_LBUTTON, 5},
        // Control with the right button, as a context drag starts.
        {MK_CONTROL | MK_RBUTTON, 10},
        // Flags of no button or key (the X buttons) are not reported.
        {0x0020 | 0x0040 | MK_CONTROL, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.held);
        m_host.SetMouseKeyFlags(c.held);
        EXPECT_EQ(GetMouseKeyFlags(), c.flags);
    }
}
