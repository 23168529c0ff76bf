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
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(m_canSave); }
    void OnUpdateMark(CCmdUI* ui) { ui->SetCheck(1); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSaveTarget, CCmdTarget)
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
} // namespace
