// The project's interaction mode: sequences of chosen and temporary modes with the mode, the
// kept mode and the view-mode hints after each step, and the document's mode commands with
// their check marks.
#include "DocCommandTestSupport.h"

#include "document/CViewModeState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Drives CViewModeState through a document and compares the mode, the saved mode and the number of
// view-mode hints after each call. A table of steps runs each sequence on a document of its own,
// while the other tests use the fixture's document. A saved mode of -1 means that none is kept.
// Commands go in through OnCmdMsg and their check marks come back through ProbeCommand.
enum class EOp
{
    set,
    temporary,
    restore,
};

struct TStep
{
    EOp op;
    int mode;
    int expectedMode;
    int expectedSaved;
    /// Whether the step tells the listeners (hint 0x04).
    bool notifies;
};

struct TSequence
{
    const char* name;
    std::vector<TStep> steps;
};

// Counts only hints with the kHintViewMode bit, so other updates of the document do not disturb
// the expected numbers.
int CountViewModeHints(const CHintRecorder& recorder)
{
    int count = 0;
    for (const std::uint64_t hint : recorder.hints)
        count += (hint & kHintViewMode) ? 1 : 0;
    return count;
}
} // namespace

class CViewModeStateTest : public CDocWithObjectsTestBase
{
};

TEST_F(CViewModeStateTest, SequencesOfModes)
{
    using enum EOp;
    // RestoreMode takes no mode, so the 0 in a restore step is a filler. In the last sequence,
    // temporary 2 saves 0 and temporary 0 returns to mode 0 with 0 still saved; restore then has
    // nothing to change, sends no hint and leaves the 0 saved until the next chosen mode clears
    // it.
    const std::vector<TSequence> sequences = {
        {"same mode again changes nothing", {{set, 0, 0, -1, false}}},
        {"a chosen mode", {{set, 1, 1, -1, true}, {set, 1, 1, -1, false}}},
        {"space in select gives pan/rotate and back",
         {{temporary, 2, 2, 0, true}, {restore, 0, 0, -1, true}, {restore, 0, 0, -1, false}}},
        {"space in pan/rotate gives zoom and back",
         {{set, 2, 2, -1, true}, {temporary, 1, 1, 2, true}, {restore, 0, 2, -1, true}}},
        {"a temporary mode equal to the current one keeps nothing",
         {{set, 2, 2, -1, true}, {temporary, 2, 2, -1, false}, {restore, 0, 2, -1, false}}},
        {"a second temporary mode keeps the first saved mode",
         {{temporary, 1, 1, 0, true}, {temporary, 2, 2, 0, true}, {restore, 0, 0, -1, true}}},
        {"a toolbar mode during a temporary one stays after the release",
         {{temporary, 2, 2, 0, true}, {set, 3, 3, -1, true}, {restore, 0, 3, -1, false}}},
        {"choosing the temporary mode itself keeps the saved mode",
         {{temporary, 2, 2, 0, true}, {set, 2, 2, 0, false}, {restore, 0, 0, -1, true}}},
        {"a saved mode equal to the current one stays saved",
         {{temporary, 2, 2, 0, true},
          {temporary, 0, 0, 0, true},
          {restore, 0, 0, 0, false},
          {set, 1, 1, -1, true}}},
    };
    for (const TSequence& sequence : sequences)
    {
        SCOPED_TRACE(sequence.name);
        // A new document for each sequence gives the starting values asserted below, whatever the
        // previous sequence left.
        CSorvikDoc document;
        CHintRecorder recorder;
        document.AddListener(&recorder);
        CViewModeState& state = document.GetViewModeState();
        ASSERT_EQ(state.GetMode(), 0);
        ASSERT_EQ(state.GetSavedMode(), -1);
        int step = 0;
        for (const TStep& s : sequence.steps)
        {
            SCOPED_TRACE(step++);
            // Taken anew for each step, so the difference below belongs to this step alone; a
            // change that told the listeners twice would fail too.
            const int before = CountViewModeHints(recorder);
            switch (s.op)
            {
            case set:
                state.SetMode(s.mode);
                break;
            case temporary:
                state.SetTemporaryMode(s.mode);
                break;
            case restore:
                state.RestoreMode();
                break;
            }
            EXPECT_EQ(state.GetMode(), s.expectedMode);
            EXPECT_EQ(state.GetSavedMode(), s.expectedSaved);
            EXPECT_EQ(CountViewModeHints(recorder) - before, s.notifies ? 1 : 0);
        }
        // The recorder is declared after the document and is destroyed first, so it leaves the
        // listeners before that.
        document.RemoveListener(&recorder);
    }
}

TEST_F(CViewModeStateTest, OtherValuesNotifyOnlyWhenTheyChange)
{
    CViewModeState& state = doc.GetViewModeState();
    int view = 0;
    const auto hintsAfter = [&](auto change)
    {
        const int before = CountViewModeHints(w.recorder);
        change();
        return CountViewModeHints(w.recorder) - before;
    };
    EXPECT_EQ(hintsAfter([&] { state.SetActiveView(&view); }), 1);
    EXPECT_EQ(hintsAfter([&] { state.SetActiveView(&view); }), 0);
    EXPECT_EQ(state.GetActiveView(), &view);
    // This value starts at 1, so setting 1 is silent and setting 0 is a change; the grid mode
    // below starts at 0, where 0 is the silent value.
    EXPECT_EQ(hintsAfter([&] { state.SetApplyToFace(1); }), 0);
    EXPECT_EQ(hintsAfter([&] { state.SetApplyToFace(0); }), 1);
    EXPECT_EQ(hintsAfter([&] { state.SetGridMode(0); }), 0);
    EXPECT_EQ(hintsAfter([&] { state.SetGridMode(3); }), 1);
    EXPECT_EQ(state.GetGridMode(), 3);
}

TEST_F(CViewModeStateTest, ModeCommandsSetAndCheckTheirModes)
{
    struct TCommand
    {
        UINT id;
        int mode;
    };
    // 33069 stands last so that mode 6 is still current after the loop, which the toggle check at
    // the end needs.
    const TCommand commands[] = {{32911, 0}, {32920, 1}, {32905, 2}, {32931, 3},
                                 {32933, 4}, {32934, 5}, {33069, 6}};
    for (const TCommand& command : commands)
    {
        SCOPED_TRACE(command.id);
        doc.GetViewModeState().SetMode(0);
        host.counts.clear();
        ASSERT_TRUE(doc.OnCmdMsg(command.id, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(doc.GetViewModeState().GetMode(), command.mode);
        EXPECT_EQ(host.counts[command.id], 1);
        // Probing the whole table after each command shows that the check mark moved: the chosen
        // command has it and the others do not.
        for (const TCommand& other : commands)
        {
            const CProbeCmdUI ui = ProbeCommand(doc, other.id);
            EXPECT_TRUE(ui.m_enabled);
            EXPECT_EQ(ui.m_check, other.id == command.id ? 1 : 0) << other.id;
        }
    }
    // Mate chosen while mate is current goes back to select.
    ASSERT_TRUE(doc.OnCmdMsg(33069, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.GetViewModeState().GetMode(), 0);
}

TEST_F(CViewModeStateTest, PaintTargetCommands)
{
    // The two commands work as a pair over one value: 32929 is checked at 1, the starting value,
    // and 32930 at 0.
    EXPECT_EQ(ProbeCommand(doc, 32929).m_check, 1);
    EXPECT_EQ(ProbeCommand(doc, 32930).m_check, 0);
    ASSERT_TRUE(doc.OnCmdMsg(32930, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.GetViewModeState().GetApplyToFace(), 0);
    EXPECT_EQ(ProbeCommand(doc, 32929).m_check, 0);
    EXPECT_EQ(ProbeCommand(doc, 32930).m_check, 1);
    EXPECT_TRUE(ProbeCommand(doc, 32930).m_enabled);
    ASSERT_TRUE(doc.OnCmdMsg(32929, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.GetViewModeState().GetApplyToFace(), 1);
}
