// The command-enable probe: a target's update handler answers into it, with no window.
#include "ui/CTestEnableCmdUI.h"

#include "platform/window/CCmdTarget.h"

#include <gtest/gtest.h>

namespace
{
class CSaveTarget : public CCmdTarget
{
public:
    bool m_canSave = true;
    void OnSave() {}
    void OnOpen() {}
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(m_canSave); }
    void OnUpdateMark(CCmdUI* ui) { ui->SetCheck(1); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSaveTarget, CCmdTarget)
    ON_COMMAND(57603, OnSave)
    ON_COMMAND(57601, OnOpen)
    ON_UPDATE_COMMAND_UI(57603, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(500, OnUpdateMark)
END_MESSAGE_MAP()

TEST(CTestEnableCmdUITest, AsksTheUpdateHandler)
{
    CSaveTarget target;
    EXPECT_TRUE(CTestEnableCmdUI::IsCommandEnabled(target, 57603));
    target.m_canSave = false;
    EXPECT_FALSE(CTestEnableCmdUI::IsCommandEnabled(target, 57603));
    // No handler, or one that only sets a check mark: not enabled.
    EXPECT_FALSE(CTestEnableCmdUI::IsCommandEnabled(target, 4711));
    EXPECT_FALSE(CTestEnableCmdUI::IsCommandEnabled(target, 500));

    CTestEnableCmdUI probe;
    probe.m_nID = 57603;
    target.m_canSave = true;
    EXPECT_TRUE(target.OnCmdMsg(57603, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.m_bEnabled, 1);
    EXPECT_TRUE(probe.m_bEnableChanged);
    EXPECT_EQ(probe.m_pOther, nullptr);
}
TEST(CTestEnableCmdUITest, MenuItemsWithoutAnUpdateRuleFollowTheirCommandHandler)
{
    CSaveTarget target;
    struct TCase
    {
        UINT id;
        bool canSave;
        bool enabled;
    };
    const TCase cases[] = {
        {57603, true, true},   // the update rule allows it
        {57603, false, false}, // the update rule refuses it, although it has a handler
        {57601, false, true},  // a handler and no rule
        {4711, true, false},   // neither
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        target.m_canSave = c.canSave;
        EXPECT_EQ(CTestEnableCmdUI::IsMenuItemEnabled(target, c.id) != FALSE, c.enabled);
    }
}
} // namespace
