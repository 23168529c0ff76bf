// The plain dialog base: the application's units table, and extra command targets asked in
// the order they were added before the dialog's own map, each once, growing their array from
// 16 entries to 32 without losing the order.
#include "ui/CUtilDlgBase.h"

#include "ui/IDialogServices.h"

#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr UINT kTemplate = 64401;
constexpr UINT kCommand = 1201;
constexpr UINT kOwnCommand = 1202;

/// Notes each command it is offered; takes only `m_takes`.
class CTarget : public CCmdTarget
{
public:
    CTarget(std::vector<int>& asked, int name, UINT takes)
        : m_asked(asked), m_name(name), m_takes(takes)
    {
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void*, AFX_CMDHANDLERINFO*) override
    {
        m_asked.push_back(m_name);
        return nCode == CN_COMMAND && nID == m_takes;
    }

private:
    std::vector<int>& m_asked;
    int m_name;
    UINT m_takes;
};

class CTestDlg : public CUtilDlgBase
{
public:
    CTestDlg() : CUtilDlgBase(kTemplate) {}
    int m_own = 0;

protected:
    void OnOwn() { ++m_own; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CUtilDlgBase)
    ON_COMMAND(kOwnCommand, OnOwn)
    ON_COMMAND(kCommand, OnOwn)
END_MESSAGE_MAP()

TEST(CUtilDlgBaseTest, TakesTheApplicationsUnitsTable)
{
    CTestDlg dlg;
    ASSERT_NE(dlg.GetUnitsTable(), nullptr);
    EXPECT_EQ(dlg.GetUnitsTable(), TRegistry<IDialogServices>::Get().GetUnitsTable());
}

TEST(CUtilDlgBaseTest, ExtraTargetsComeFirstInTheirOrder)
{
    std::vector<int> asked;
    CTarget first(asked, 1, 0), second(asked, 2, kCommand);
    CTestDlg dlg;
    EXPECT_TRUE(dlg.AddCmdTarget(&first));
    EXPECT_TRUE(dlg.AddCmdTarget(&second));
    EXPECT_FALSE(dlg.AddCmdTarget(&first)) << "registered already";
    EXPECT_EQ(dlg.GetCmdTargetCount(), 2);

    // The second target takes the command before the dialog's own map can.
    EXPECT_TRUE(dlg.OnCmdMsg(kCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(dlg.m_own, 0);

    // No target takes it: the dialog's own routing runs, every target asked once.
    asked.clear();
    EXPECT_TRUE(dlg.OnCmdMsg(kOwnCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(dlg.m_own, 1);

    // Update requests reach the targets too.
    asked.clear();
    EXPECT_FALSE(dlg.OnCmdMsg(4242, CN_UPDATE_COMMAND_UI, nullptr, nullptr));
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
}

TEST(CUtilDlgBaseTest, TargetArrayGrowsFrom16To32InOrder)
{
    std::vector<int> asked;
    std::vector<std::unique_ptr<CTarget>> targets;
    CTestDlg dlg;
    EXPECT_EQ(dlg.GetCmdTargetCapacity(), 0);
    for (int i = 0; i < 17; ++i)
    {
        targets.push_back(std::make_unique<CTarget>(asked, i, i == 16 ? kCommand : 0));
        ASSERT_TRUE(dlg.AddCmdTarget(targets.back().get()));
        EXPECT_EQ(dlg.GetCmdTargetCapacity(), i < 16 ? 16 : 32);
    }
    EXPECT_EQ(dlg.GetCmdTargetCount(), 17);
    EXPECT_TRUE(dlg.OnCmdMsg(kCommand, CN_COMMAND, nullptr, nullptr));
    std::vector<int> order(17);
    for (int i = 0; i < 17; ++i)
        order[i] = i;
    EXPECT_EQ(asked, order);
    EXPECT_FALSE(dlg.AddCmdTarget(targets[3].get()));
}
} // namespace
