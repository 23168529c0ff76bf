// The panels' cameras in a configuration file: a round trip through the document's writer and
// reader gives each panel's view its own camera back, chosen by view kind within its frame;
// and a panel reaches its view's camera history.
#include "app/frame/CPanelViewStates.h"

#include "app/frame/CProjPanelView.h"

#include "document/CDocConfigFile.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"
#include "tests/views/base/ProjViewTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

CRecordingView& ViewOf(CProjPanelView& panel)
{
    return static_cast<CRecordingView&>(panel.GetView());
}
} // namespace

class CPanelViewStatesTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        m_folder = m_testFolder.Path();
        // Main window: front, rear, perspective, none; second window: top, none, none, front.
        const int kinds[8] = {0, 1, 6, -1, 2, -1, -1, 0};
        for (std::size_t i = 0; i < 8; ++i)
        {
            if (kinds[i] < 0)
                continue;
            m_views[i] = std::make_unique<CProjPanelView>(
                std::make_unique<CRecordingView>(kinds[i], false));
            ViewOf(*m_views[i]).zoom = 10.0 + static_cast<double>(i);
            m_panels[i] = m_views[i].get();
        }
        m_before = SetViewStates(&m_states);
    }
    void TearDown() override { SetViewStates(m_before); }

    TempFolder m_testFolder{"sorvik-panelscf"};
    fs::path m_folder;
    std::unique_ptr<CProjPanelView> m_views[8];
    CPanelViewStates::TPanels m_panels{};
    CPanelViewStates m_states{[this] { return m_panels; }};
    IViewStates* m_before = nullptr;
};

TEST_F(CPanelViewStatesTest, AConfigurationFileGivesEachPanelItsCameraBack)
{
    CQuietDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave((m_folder / "p.hcc").string().c_str()));
    ASSERT_TRUE(CDocConfigFile::Save(doc, true));
    for (auto& view : m_views)
        if (view)
            ViewOf(*view).zoom = 1;
    ASSERT_TRUE(CDocConfigFile::Open(doc, true));
    for (std::size_t i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        if (m_views[i])
        {
            EXPECT_DOUBLE_EQ(ViewOf(*m_views[i]).zoom, 10.0 + static_cast<double>(i))
                << "each frame's front view keeps its own camera";
        }
    }
}

TEST_F(CPanelViewStatesTest, APanelWhoseKindMovesTakesTheFirstStateOfItsKind)
{
    CQuietDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.DoSave((m_folder / "q.hcc").string().c_str()));
    ASSERT_TRUE(CDocConfigFile::Save(doc, true));
    // The main window's rear panel now shows a top view: no state of the main window has that
    // kind, so it keeps its camera; the second window's top state is not its frame's.
    m_views[1] = std::make_unique<CProjPanelView>(std::make_unique<CRecordingView>(2, false));
    ViewOf(*m_views[1]).zoom = 5;
    m_panels[1] = m_views[1].get();
    ASSERT_TRUE(CDocConfigFile::Open(doc, true));
    EXPECT_DOUBLE_EQ(ViewOf(*m_views[1]).zoom, 5);
}

TEST_F(CPanelViewStatesTest, APanelReachesItsViewsHistory)
{
    CProjPanelView& panel = *m_views[0];
    EXPECT_FALSE(panel.CanUndoView());
    panel.GetView().PushViewState();
    ViewOf(panel).zoom = 3;
    panel.GetView().PushViewState();
    EXPECT_TRUE(panel.CanUndoView());
    panel.UndoViewChange();
    EXPECT_DOUBLE_EQ(ViewOf(panel).zoom, 10);
    EXPECT_TRUE(panel.CanRedoView());
    panel.RedoViewChange();
    EXPECT_DOUBLE_EQ(ViewOf(panel).zoom, 3);
    EXPECT_EQ(panel.GetViewKind(), 0);
}
