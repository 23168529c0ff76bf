// Tests of the floating frames' lists: the Window menu's numbering and its commands, Ctrl+Tab,
// activation, frames that go away, and when Minimize All and Restore All are offered.
#include "viewer/mainframe/CFloatingFrameList.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "tests/viewer/mainframe/FloatingWindowsForTests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// `count` section frames with windows titled "S0", "S1", ... listed in creation order.
struct TFrames
{
    // The list and the frames are handed raw pointers, so each window and frame is built into its
    // owning vector first. The pointers stay valid when the vectors grow, because only the
    // unique_ptrs move.
    explicit TFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            windows.push_back(
                std::make_unique<CRecordedFrameWindow>(CString(("S" + std::to_string(i)).c_str())));
            frames.push_back(std::make_unique<CSectionFrame>(kTestScreen));
            frames.back()->SetWindow(windows.back().get());
            // Added with its window already set. Later tests take the window away again to get a
            // frame that is listed but has nothing to show.
            list.Add(frames.back().get());
        }
    }
    // The index is not checked, so callers stay below the count they passed to the constructor.
    CFloatingFrame* operator[](int i) const { return frames[static_cast<std::size_t>(i)].get(); }

    // The declaration order matters: members are destroyed in reverse, so the list goes first,
    // then the frames it points to, then the windows the frames point to.
    std::vector<std::unique_ptr<CRecordedFrameWindow>> windows;
    std::vector<std::unique_ptr<CFloatingFrame>> frames;
    CFloatingFrameList list;
};

std::vector<UINT> Ids(const std::vector<TWindowMenuItem>& items)
{
    std::vector<UINT> ids;
    for (const TWindowMenuItem& item : items)
        ids.push_back(item.id);
    return ids;
}

TEST(CFloatingFrameListTest, TheWindowMenuNumbersTheMainFrameThenElevenFrames)
{
    // The counts cover no frame, one, a few, and more than the eleven the menu numbers.
    for (const int count : {0, 1, 3, 14})
    {
        SCOPED_TRACE(count);
        TFrames frames(count);
        const std::vector<TWindowMenuItem> items = frames.list.BuildWindowMenu("a.plt - Quenvale");
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0], (TWindowMenuItem{33083, "&0 a.plt - Quenvale \tAlt+0"}));
        std::vector<UINT> expected{33083};
        // With 14 frames i runs from 0 to 10, giving ids 33084 to 33094. The other three are
        // reached through kMoreWindowsCommand, which is listed only when more than eleven frames
        // exist.
        for (int i = 0; i < std::min(count, 11); ++i)
            expected.push_back(33084 + static_cast<UINT>(i));
        if (count > 11)
            expected.push_back(kMoreWindowsCommand);
        EXPECT_EQ(Ids(items), expected);
        // Item 0 is the main frame, so item 3 is the third frame, S2. With fewer than three frames
        // there is no such item to read.
        if (count >= 3)
        {
            EXPECT_EQ(items[3].text, "&3 S2");
        }
        // The window list never takes the ids of the menu's own commands.
        for (const UINT id : Ids(items))
            EXPECT_TRUE(id < 33095 || id > 33097) << id;
        // For 14 frames this is 3. The max keeps a small count from turning negative and becoming
        // a huge size_t.
        EXPECT_EQ(frames.list.GetMoreWindows().size(),
                  static_cast<std::size_t>(std::max(count - 11, 0)));
    }
}

TEST(CFloatingFrameListTest, AFrameWithoutAWindowKeepsItsNumber)
{
    TFrames frames(3);
    // The frame stays in the list and only loses its window, so it drops out of the menu while the
    // frame after it keeps id 33086 and the digit 3.
    frames[1]->SetWindow(nullptr);
    const std::vector<TWindowMenuItem> items = frames.list.BuildWindowMenu("main");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1], (TWindowMenuItem{33084, "&1 S0"}));
    EXPECT_EQ(items[2], (TWindowMenuItem{33086, "&3 S2"}));
}

TEST(CFloatingFrameListTest, WindowCommandsFindTheirFrameOrNothing)
{
    // Fourteen frames put 33094 on the eleventh one, index 10. The id after it, 33095, is refused
    // although three more frames exist.
    TFrames frames(14);
    frames[2]->SetWindow(nullptr);
    // Being handled and naming a frame are separate answers: 33086 belongs to index 2, whose
    // window was taken away, so it is handled and still gives no frame.
    const struct
    {
        UINT id;
        bool handled;
        bool main;
        int frame; // -1 none
    } cases[] = {
        {33083, true, true, -1},   {33084, true, false, 0},   {33086, true, false, -1},
        {33094, true, false, 10},  {33095, false, false, -1}, {33096, false, false, -1},
        {33097, false, false, -1}, {33082, false, false, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Both outputs start with values that an unhandled id must not leave behind, so those rows
        // prove the call resets them even when it returns false.
        CFloatingFrame* frame = frames[0];
        bool isMain = true;
        EXPECT_EQ(frames.list.FindWindowCommand(c.id, frame, isMain), c.handled);
        EXPECT_EQ(isMain, c.main);
        EXPECT_EQ(frame, c.frame < 0 ? nullptr : frames[c.frame]);
    }
    // An id past the list's end is the window list's, but names no frame.
    TFrames few(2);
    CFloatingFrame* frame = nullptr;
    bool isMain = false;
    // 33090 would be index 6, and this list ends at index 1.
    EXPECT_TRUE(few.list.FindWindowCommand(33090, frame, isMain));
    EXPECT_EQ(frame, nullptr);
    EXPECT_FALSE(isMain);
}

TEST(CFloatingFrameListTest, CtrlTabGoesThroughTheFramesInCreationOrderAndTheMainFrame)
{
    TFrames frames(3);
    std::vector<CFloatingFrame*> forward;
    // Three frames and the main frame make a round of four, so the fifth step has to land on the
    // first frame again. A null entry stands for the main frame.
    for (int i = 0; i < 5; ++i)
        forward.push_back(frames.list.Cycle(true));
    EXPECT_EQ(forward,
              (std::vector<CFloatingFrame*>{frames[0], frames[1], frames[2], nullptr, frames[0]}));
    // The forward steps ended on the first frame. Going back to the main frame gives the backward
    // run the same starting point as a new list.
    frames.list.OnMainFrameActivated();
    std::vector<CFloatingFrame*> back;
    for (int i = 0; i < 5; ++i)
        back.push_back(frames.list.Cycle(false));
    EXPECT_EQ(back,
              (std::vector<CFloatingFrame*>{frames[2], frames[1], frames[0], nullptr, frames[2]}));
    // With no frame at all both keys stay on the main frame.
    CFloatingFrameList empty;
    EXPECT_EQ(empty.Cycle(true), nullptr);
    EXPECT_EQ(empty.Cycle(false), nullptr);
    EXPECT_EQ(empty.GetCycleIndex(), -1);
}

TEST(CFloatingFrameListTest, CtrlTabReachesEveryFrameEvenPastTheWindowMenusEleven)
{
    for (const int count : {0, 1, 3, 14})
    {
        SCOPED_TRACE(count);
        TFrames frames(count);
        // Forward: every frame in creation order, the main frame, then the first again.
        std::vector<CFloatingFrame*> expected;
        for (int i = 0; i < count; ++i)
            expected.push_back(frames[i]);
        expected.push_back(nullptr);
        // With no frames the round is the main frame alone, so one step is tried. With 14 frames
        // 16 steps are tried.
        if (count > 0)
            expected.push_back(frames[0]);
        std::vector<CFloatingFrame*> reached;
        for (std::size_t i = 0; i < expected.size(); ++i)
            reached.push_back(frames.list.Cycle(true));
        EXPECT_EQ(reached, expected);
        // Backward from the main frame: the last frame first.
        frames.list.OnMainFrameActivated();
        EXPECT_EQ(frames.list.Cycle(false), count > 0 ? frames[count - 1] : nullptr);
        // For an empty list count - 1 is -1, the same index that means the main frame, so one
        // expectation covers both situations.
        EXPECT_EQ(frames.list.GetCycleIndex(), count - 1);
    }
}

TEST(CFloatingFrameListTest, ActivationOrdersTheZOrderAndMovesTheCycle)
{
    TFrames frames(3);
    // Frames just added go to the front, so the z-order begins as the creation order reversed.
    EXPECT_EQ(frames.list.GetZOrder(),
              (std::vector<CFloatingFrame*>{frames[2], frames[1], frames[0]}));
    // The activated frame moves to the front and the other two keep their order between them. The
    // cycle index counts in creation order, so it becomes 0 and the next step gives frame 1.
    frames.list.OnFrameActivated(frames[0]);
    EXPECT_EQ(frames.list.GetZOrder(),
              (std::vector<CFloatingFrame*>{frames[0], frames[2], frames[1]}));
    EXPECT_EQ(frames.list.GetCycleIndex(), 0);
    EXPECT_EQ(frames.list.Cycle(true), frames[1]);
    frames.list.OnMainFrameActivated();
    EXPECT_EQ(frames.list.GetCycleIndex(), -1);
    EXPECT_EQ(frames.list.GetCreationOrder(),
              (std::vector<CFloatingFrame*>{frames[0], frames[1], frames[2]}));
}

TEST(CFloatingFrameListTest, RemovedFramesLeaveBothListsOnce)
{
    TFrames frames(4);
    frames.list.OnFrameActivated(frames[2]);
    // Starts as true so that the first removal has to write false.
    bool cycled = true;
    // A frame before the one reached: the index stays on that frame.
    EXPECT_TRUE(frames.list.Remove(frames[0], &cycled));
    EXPECT_FALSE(cycled);
    // Frame 2 was at index 2 and moves down to 1 when frame 0 goes. Without that shift the next
    // step would skip frame 3.
    EXPECT_EQ(frames.list.GetCycleIndex(), 1);
    EXPECT_EQ(frames.list.Cycle(true), frames[3]);
    // The frame reached: the main frame is to be activated.
    EXPECT_TRUE(frames.list.Remove(frames[3], &cycled));
    EXPECT_TRUE(cycled);
    EXPECT_EQ(frames.list.GetCycleIndex(), -1);
    // A second removal finds nothing, so the frame is deleted once.
    EXPECT_FALSE(frames.list.Remove(frames[3], &cycled));
    EXPECT_FALSE(cycled);
    EXPECT_EQ(frames.list.GetCreationOrder(), (std::vector<CFloatingFrame*>{frames[1], frames[2]}));
    // Frame 2 is in front because it was activated earlier; removing the others leaves that order
    // alone.
    EXPECT_EQ(frames.list.GetZOrder(), (std::vector<CFloatingFrame*>{frames[2], frames[1]}));
}

TEST(CFloatingFrameListTest, MinimizeAndRestoreAllAreOfferedByTheFramesStates)
{
    // One normal window is enough to offer Minimize All and one minimised window is enough for
    // Restore All, so {0, 1} offers both. A frame without a window counts for neither.
    const struct
    {
        std::vector<int> states; // 0 normal, 1 minimised, 2 no window
        bool minimize;
        bool restore;
    } cases[] = {
        {{}, false, false},    {{0}, true, false},    {{1}, false, true},  {{0, 1}, true, true},
        {{2, 1}, false, true}, {{2, 0}, true, false}, {{2}, false, false},
    };
    for (const auto& c : cases)
    {
        TFrames frames(static_cast<int>(c.states.size()));
        for (std::size_t i = 0; i < c.states.size(); ++i)
        {
            frames.windows[i]->m_minimized = c.states[i] == 1;
            if (c.states[i] == 2)
                frames.frames[i]->SetWindow(nullptr);
        }
        EXPECT_EQ(frames.list.CanMinimizeAll(), c.minimize);
        EXPECT_EQ(frames.list.CanRestoreAll(), c.restore);
    }
}

} // namespace
