// Tests of the regeneration of imported bodies: what is collected, and the progress reported.
#include "document/CImpObjUpdater.h"

#include "document/IImportedBodies.h"
#include "document/IProgressRunner.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
/// Bodies are the nodes named "body"; each regeneration is recorded.
class CFakeBodies : public IImportedBodies
{
public:
    // The name alone decides here and the flags are not looked at, so when the disabled "body" is
    // left out, that is not the work of this fake.
    bool IsImportedBody(const CNodeObj& node) const override { return node.GetName() == "body"; }
    void Regenerate(CNodeObj& body, int index, int count, IProgressReporter&,
                    const CString& message) override
    {
        // Keeps the calls in order together with their index and count, so a test can check both
        // which body came when and what share of the work it was told it is.
        m_calls.push_back({&body, index, count});
        // Only the last message survives. It is the unexpanded format, with its %d%% still in
        // place, because filling in the number is left to whoever regenerates the body.
        m_message = message;
    }

    struct TCall
    {
        CNodeObj* body;
        int index;
        int count;
    };
    std::vector<TCall> m_calls;
    CString m_message;
};

/// Records what the worker reports; asks to stop after `m_stopAfter` reports.
class CRecordingRunner : public IProgressRunner, public IProgressReporter
{
public:
    void Run(const CString& title,
             const std::function<void(IProgressReporter& progress)>& worker) override
    {
        m_title = title;
        worker(*this);
    }
    void ReportProgress(const CString& text, int position) override
    {
        m_reports.emplace_back(text, position);
    }
    bool IsStopRequested() const override
    {
        // The negative default never asks for a stop. The comparison is "at least", so once the
        // limit is reached the answer stays true however many more reports follow.
        return m_stopAfter >= 0 && static_cast<int>(m_reports.size()) >= m_stopAfter;
    }

    CString m_title;
    std::vector<std::pair<CString, int>> m_reports;
    int m_stopAfter = -1;
};

CNodeObj* AddNode(CGroupObj& group, const char* name, std::uint32_t flags = 0)
{
    auto* node = new CGroupObj;
    node->SetName(name);
    node->ModifyFlags(flags, 0);
    group.AddChild(node);
    return node;
}

class CImpObjUpdaterTest : public ::testing::Test
{
protected:
    // Pushes the expected bodies in the order the walk meets them, depth first: the first child,
    // the one inside "group", then the last child. The disabled one is added to the tree but not
    // to m_bodies, since the updater must pass over it.
    CImpObjUpdaterTest()
    {
        m_root->SetName("root");
        m_bodies.push_back(AddNode(*m_root, "body"));
        AddNode(*m_root, "other");
        AddNode(*m_root, "body", 0x1); // disabled
        CNodeObj* group = AddNode(*m_root, "group");
        m_bodies.push_back(AddNode(static_cast<CGroupObj&>(*group), "body"));
        m_bodies.push_back(AddNode(*m_root, "body"));
    }

    void Collect(CImpObjUpdater& updater)
    {
        // Each node in this tree is a CGroupObj, the bodies included, so the setup has to ask for
        // groups to be visited.
        NodeTraversalSetup setup;
        setup.processor = &updater;
        setup.visitGroups = true;
        EXPECT_EQ(TraverseNodeTree(setup, m_root.Get()), 1);
    }

    ObjRefHolder<CGroupObj> m_root{new CGroupObj};
    std::vector<CNodeObj*> m_bodies;
    CFakeBodies m_fake;
    CRecordingRunner m_runner;
};
} // namespace

TEST_F(CImpObjUpdaterTest, RegeneratesTheEnabledBodiesAndReportsTheirShare)
{
    // The registration must be in place before Collect, because without a source of imported
    // bodies nothing is collected. It refers to a fixture member, which outlives it.
    const TScopedRegistration<IImportedBodies> bodies(m_fake);
    const TScopedRegistration<IProgressRunner> runner(m_runner);
    CImpObjUpdater updater;
    Collect(updater);
    EXPECT_EQ(updater.GetBodies(), m_bodies);
    updater.Run();

    EXPECT_EQ(m_runner.m_title, "Please Wait..");
    ASSERT_EQ(m_fake.m_calls.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_fake.m_calls[i].body, m_bodies[i]);
        EXPECT_EQ(m_fake.m_calls[i].index, i);
        EXPECT_EQ(m_fake.m_calls[i].count, 3);
    }
    EXPECT_EQ(m_fake.m_message, "Updating imported geometry - %d%%");
    // Each position is the finished share in whole percent, rounded down: 0, 100/3 = 33, 200/3 =
    // 66, then 100 after the third body. The closing text repeats position 100.
    const std::vector<std::pair<CString, int>> expected = {
        {"Updating imported geometry - 0%", 0},
        {"Updating imported geometry - 33%", 33},
        {"Updating imported geometry - 66%", 66},
        {"Updating imported geometry - 100%", 100},
        {"Done.", 100},
    };
    EXPECT_EQ(m_runner.m_reports, expected);
}

TEST_F(CImpObjUpdaterTest, StopsWhenAsked)
{
    const TScopedRegistration<IImportedBodies> bodies(m_fake);
    const TScopedRegistration<IProgressRunner> runner(m_runner);
    // The reports at 0% and 33% make two, so the stop is seen after the first body and before the
    // second. The closing "Done." is still expected.
    m_runner.m_stopAfter = 2;
    CImpObjUpdater updater;
    Collect(updater);
    updater.Run();
    EXPECT_EQ(m_fake.m_calls.size(), 1u);
    ASSERT_FALSE(m_runner.m_reports.empty());
    EXPECT_EQ(m_runner.m_reports.back().first, "Done.");
}

TEST_F(CImpObjUpdaterTest, WithoutADialogTheWorkRunsAtOnce)
{
    const TScopedRegistration<IImportedBodies> bodies(m_fake);
    CImpObjUpdater updater;
    Collect(updater);
    updater.Run();
    EXPECT_EQ(m_fake.m_calls.size(), 3u);
}

TEST_F(CImpObjUpdaterTest, WithoutImportedBodiesNothingIsCollected)
{
    // Only the runner is registered, so the empty title shows that Run of the updater does not
    // even start it when there are no bodies.
    const TScopedRegistration<IProgressRunner> runner(m_runner);
    CImpObjUpdater updater;
    Collect(updater);
    EXPECT_TRUE(updater.GetBodies().empty());
    updater.Run();
    EXPECT_TRUE(m_runner.m_reports.empty());
    EXPECT_EQ(m_runner.m_title, "");
}
