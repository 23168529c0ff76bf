// The camera history of a view: push, undo and redo sequences at a small capacity and at the
// views' own, with the queue's invariant checked after every step, and the view-undo commands
// acting on the view's camera.
#include "ProjViewTestSupport.h"

#include "views/base/CViewUndoQueue.h"

#include <gtest/gtest.h>

namespace
{
/// -1 <= current <= last < capacity; exactly the slots 0..last hold states.
void ExpectInvariant(const CViewUndoQueue& queue)
{
    EXPECT_LE(-1, queue.GetCurrent());
    EXPECT_LE(queue.GetCurrent(), queue.GetLast());
    EXPECT_LT(queue.GetLast(), queue.GetCapacity());
    for (int slot = 0; slot < queue.GetCapacity(); ++slot)
        EXPECT_EQ(queue.GetState(slot) != nullptr, slot <= queue.GetLast()) << "slot " << slot;
    EXPECT_EQ(queue.CanUndo(), queue.GetCurrent() > 0);
    EXPECT_EQ(queue.CanRedo(), queue.GetCurrent() >= 0 && queue.GetCurrent() < queue.GetLast());
}

struct TStep
{
    /// 'p' push (the view's zoom becomes `zoom` first), 'u' undo, 'r' redo, 'c' clear.
    char op;
    double zoom;
    int current;
    int last;
    /// The view's zoom after the step.
    double viewZoom;
};
} // namespace

class CViewUndoQueueTest : public ::testing::Test
{
protected:
    void Run(CViewUndoQueue& queue, const std::vector<TStep>& steps)
    {
        int index = 0;
        for (const TStep& step : steps)
        {
            SCOPED_TRACE(testing::Message() << "step " << index++ << " '" << step.op << "'");
            switch (step.op)
            {
            case 'p':
                view.zoom = step.zoom;
                queue.Push();
                break;
            case 'u':
                queue.Undo();
                break;
            case 'r':
                queue.Redo();
                break;
            case 'c':
                queue.Clear();
                break;
            }
            EXPECT_EQ(queue.GetCurrent(), step.current);
            EXPECT_EQ(queue.GetLast(), step.last);
            EXPECT_DOUBLE_EQ(view.zoom, step.viewZoom);
            ExpectInvariant(queue);
        }
    }

    CRecordingView view{1, false};
};

TEST_F(CViewUndoQueueTest, SequencesAtASmallCapacity)
{
    CViewUndoQueue queue(view, 3);
    ExpectInvariant(queue);
    Run(queue, {
                   {'u', 0, -1, -1, 1},
                   {'r', 0, -1, -1, 1},
                   {'p', 2, 0, 0, 2},
                   // One state: nothing to go back to.
                   {'u', 0, 0, 0, 2},
                   {'p', 3, 1, 1, 3},
                   {'p', 4, 2, 2, 4},
                   {'u', 0, 1, 2, 3},
                   {'u', 0, 0, 2, 2},
                   {'u', 0, 0, 2, 2},
                   {'r', 0, 1, 2, 3},
                   // A push after an undo ends the redo history.
                   {'p', 5, 2, 2, 5},
                   {'r', 0, 2, 2, 5},
                   // Full at its end: the oldest state goes.
                   {'p', 6, 2, 2, 6},
                   {'u', 0, 1, 2, 5},
                   {'u', 0, 0, 2, 3},
                   {'u', 0, 0, 2, 3},
                   {'u', 0, 0, 2, 3},
                   {'p', 7, 1, 1, 7},
                   {'c', 0, -1, -1, 7},
                   {'p', 8, 0, 0, 8},
               });
}

TEST_F(CViewUndoQueueTest, AHundredAndOnePushesDropTheOldest)
{
    CViewUndoQueue& queue = view.GetUndoQueue();
    ASSERT_EQ(queue.GetCapacity(), 100);
    for (int i = 1; i <= 101; ++i)
    {
        view.zoom = i;
        queue.Push();
        ExpectInvariant(queue);
    }
    EXPECT_EQ(queue.GetCurrent(), 99);
    EXPECT_EQ(queue.GetLast(), 99);
    EXPECT_DOUBLE_EQ(queue.GetState(0)->m_dZoom2D, 2);
    EXPECT_DOUBLE_EQ(queue.GetState(99)->m_dZoom2D, 101);
    for (int i = 0; i < 120; ++i)
        view.UndoViewChange();
    EXPECT_DOUBLE_EQ(view.zoom, 2);
    EXPECT_FALSE(view.CanUndoView());
    EXPECT_TRUE(view.CanRedoView());
    view.UndoViewChange();
    view.UndoViewChange();
    ExpectInvariant(queue);
    view.RedoViewChange();
    EXPECT_DOUBLE_EQ(view.zoom, 3);
}

TEST_F(CViewUndoQueueTest, AStateOfAnotherKindMovesTheIndexOnly)
{
    CViewUndoQueue queue(view, 4);
    view.zoom = 2;
    queue.Push();
    view.SetViewKind(3);
    view.zoom = 5;
    queue.Push();
    view.SetViewKind(1);
    queue.Undo();
    EXPECT_DOUBLE_EQ(view.zoom, 2);
    queue.Redo();
    EXPECT_EQ(queue.GetCurrent(), 1);
    EXPECT_DOUBLE_EQ(view.zoom, 2) << "the kind-3 state is not this view's";
}
