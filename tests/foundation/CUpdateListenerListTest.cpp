// The listener lists of the application and the document: registration order, no duplicates,
// growth, and listeners that come and go while a notification runs.
#include "foundation/CUpdateListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
/// Records its calls (by name) into a shared log and may run an action on each call.
class CRecordingListener : public IUpdateListener, public IIdleListener
{
public:
    // Keeps a reference to the log, not a copy, so several listeners write into one sequence and
    // the calls can be compared in order. The log must outlive the listener.
    CRecordingListener(int name, std::vector<int>& log) : m_nName(name), m_log(log) {}

    // Stores the arguments before running the action, so they are in place even if the action
    // throws. A later call overwrites them.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override
    {
        m_pLastSender = sender;
        m_nLastHints = hints;
        m_pLastObject = object;
        Called();
    }
    void OnIdle() override { Called(); }

    std::function<void()> m_action;
    const void* m_pLastSender = nullptr;
    std::uint64_t m_nLastHints = 0;
    CObject* m_pLastObject = nullptr;

private:
    // The name goes into the log before the action runs. Calls made by a nested notification
    // therefore appear after the name of the listener that started it, and a listener that throws
    // is still recorded.
    void Called()
    {
        m_log.push_back(m_nName);
        if (m_action)
            m_action();
    }

    int m_nName;
    std::vector<int>& m_log;
};

class CUpdateListenerListTest : public ::testing::Test
{
protected:
    // Declared ahead of the listeners because they bind a reference to it. Members are destroyed
    // in reverse order, so the list goes first, then the listeners, then the log.
    std::vector<int> m_log;
    CRecordingListener m_a{1, m_log}, m_b{2, m_log}, m_c{3, m_log}, m_d{4, m_log};
    CUpdateListenerList<IUpdateListener> m_list;

    // Runs one round with empty arguments and returns a copy of the names called. Clearing the log
    // first keeps earlier rounds out of the result.
    std::vector<int> Notify()
    {
        m_log.clear();
        m_list.NotifyAll(nullptr, 0, nullptr);
        return m_log;
    }
};

TEST_F(CUpdateListenerListTest, KeepsRegistrationOrderWithoutDuplicates)
{
    EXPECT_TRUE(m_list.Add(&m_b));
    EXPECT_TRUE(m_list.Add(&m_a));
    EXPECT_TRUE(m_list.Add(&m_c));
    EXPECT_FALSE(m_list.Add(&m_a)) << "a second registration is refused";
    EXPECT_FALSE(m_list.Add(nullptr));
    // The refused duplicate and the refused null leave the count at 3, and a keeps its second
    // place.
    EXPECT_EQ(m_list.GetCount(), 3);
    EXPECT_EQ(Notify(), std::vector<int>({2, 1, 3}));

    EXPECT_TRUE(m_list.Remove(&m_a)) << "the middle one";
    EXPECT_EQ(Notify(), std::vector<int>({2, 3}));
    EXPECT_FALSE(m_list.Remove(&m_a)) << "not registered any more";
    EXPECT_FALSE(m_list.Remove(&m_d));
    EXPECT_EQ(Notify(), std::vector<int>({2, 3}));
    EXPECT_TRUE(m_list.Add(&m_a)) << "back at the end";
    EXPECT_EQ(Notify(), std::vector<int>({2, 3, 1}));

    CUpdateListenerList<IUpdateListener> empty;
    EXPECT_FALSE(empty.Remove(&m_a));
    // A failed removal from a list that never held anything allocates no storage.
    EXPECT_EQ(empty.GetCapacity(), 0);
}

TEST_F(CUpdateListenerListTest, PassesSenderHintsAndObjectUnchanged)
{
    m_list.Add(&m_a);
    // Only the address of this variable matters; its value is not read.
    const int sender = 0;
    auto* object = reinterpret_cast<CObject*>(&m_log);
    // The hint has bit 36 set. If it passed through a 32-bit type on the way, 0x40400 would arrive
    // instead of 0x1000040400.
    m_list.NotifyAll(&sender, 0x1000000000ull | 0x40400, object);
    EXPECT_EQ(m_a.m_pLastSender, &sender);
    EXPECT_EQ(m_a.m_nLastHints, 0x1000040400ull);
    EXPECT_EQ(m_a.m_pLastObject, object);
}

TEST_F(CUpdateListenerListTest, SeventeenthRegistrationDoublesTheCapacity)
{
    // These listeners write to this local log, not to the fixture's, so the loop at the end reads
    // its 33 entries directly.
    std::vector<int> log;
    std::vector<std::unique_ptr<CRecordingListener>> listeners;
    for (int i = 0; i < 33; ++i)
        listeners.push_back(std::make_unique<CRecordingListener>(i, log));
    for (int i = 0; i < 16; ++i)
        m_list.Add(listeners[i].get());
    EXPECT_EQ(m_list.GetCapacity(), 16);
    m_list.Add(listeners[16].get());
    EXPECT_EQ(m_list.GetCapacity(), 32);
    for (int i = 0; i < 17; ++i)
        m_list.Remove(listeners[i].get());
    EXPECT_EQ(m_list.GetCapacity(), 32) << "removals never shrink";
    // The list is empty again but still has room for 32. Adding all 33 passes that limit once,
    // which doubles the capacity to 64, and the order must survive the move.
    for (int i = 0; i < 33; ++i)
        m_list.Add(listeners[i].get());
    EXPECT_EQ(m_list.GetCapacity(), 64);
    m_list.NotifyAll(nullptr, 0, nullptr);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(log[i], i);
}

TEST_F(CUpdateListenerListTest, ListenersLeavingDuringANotificationAreNeitherSkippedNorRepeated)
{
    const struct
    {
        const char* what;
        std::function<void()> actionOfB;
        std::vector<int> during;
        std::vector<int> after;
    } cases[] = {
        {"b removes itself", [this] { m_list.Remove(&m_b); }, {1, 2, 3, 4}, {1, 3, 4}},
        {"b removes the one before it", [this] { m_list.Remove(&m_a); }, {1, 2, 3, 4}, {2, 3, 4}},
        {"b removes the one after it", [this] { m_list.Remove(&m_c); }, {1, 2, 4}, {1, 2, 4}},
        {"b removes everyone",
         [this]
         {
             // When b runs, a has already been called. c and d are removed before their turn, so
             // the round ends after 1, 2.
             for (auto* l : {&m_a, &m_b, &m_c, &m_d})
                 m_list.Remove(l);
         },
         {1, 2},
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The case before may have left some listeners registered in another order. Removing all
        // four first makes each case start from 1, 2, 3, 4.
        for (auto* l : {&m_a, &m_b, &m_c, &m_d})
            m_list.Remove(l);
        for (auto* l : {&m_a, &m_b, &m_c, &m_d})
            m_list.Add(l);
        m_b.m_action = c.actionOfB;
        EXPECT_EQ(Notify(), c.during);
        // Without its action, b changes nothing in the second round, which shows the list as the
        // first round left it.
        m_b.m_action = nullptr;
        EXPECT_EQ(Notify(), c.after);
        EXPECT_EQ(m_list.GetCount(), static_cast<int>(c.after.size()));
    }
}

TEST_F(CUpdateListenerListTest, ListenerAddedDuringANotificationWaitsForTheNextOne)
{
    m_list.Add(&m_a);
    m_list.Add(&m_b);
    // Removing and adding a within its own call moves it behind b, but it is not called twice in
    // this round. The next round gives 2, 1, 3, with c after a.
    m_a.m_action = [&]
    {
        m_list.Remove(&m_a);
        EXPECT_FALSE(m_list.Contains(&m_a));
        EXPECT_TRUE(m_list.Add(&m_a)) << "may register again at once";
        EXPECT_FALSE(m_list.Add(&m_b));
        m_list.Add(&m_c);
    };
    EXPECT_EQ(Notify(), std::vector<int>({1, 2}));
    m_a.m_action = nullptr;
    EXPECT_EQ(Notify(), std::vector<int>({2, 1, 3}));
}

TEST_F(CUpdateListenerListTest, NestedNotificationClosesGapsOnlyAtTheOutermostEnd)
{
    for (auto* l : {&m_a, &m_b, &m_c})
        m_list.Add(l);
    // The inner round calls a again; this flag makes that second call return at once instead of
    // nesting without end.
    bool nested = false;
    m_a.m_action = [&]
    {
        if (nested)
            return;
        nested = true;
        m_list.NotifyAll(nullptr, 0, nullptr); // a listener that announces a change itself
        m_list.Remove(&m_c);
    };
    m_b.m_action = [&] { m_list.Remove(&m_a); };
    // The outer round calls a (1), whose inner round calls a, b and c (1, 2, 3). b removes a
    // there, then a's action removes c. The outer round must still find b at its place (2) and
    // skip c.
    EXPECT_EQ(Notify(), std::vector<int>({1, 1, 2, 3, 2}));
    m_a.m_action = m_b.m_action = nullptr;
    EXPECT_EQ(Notify(), std::vector<int>({2}));
}

TEST_F(CUpdateListenerListTest, ListenerThatThrowsLeavesTheListUsable)
{
    for (auto* l : {&m_a, &m_b, &m_c})
        m_list.Add(l);
    m_b.m_action = [&]
    {
        m_list.Remove(&m_a);
        throw 1;
    };
    // The exception passes through NotifyAll to the caller. The removal of a made just before it
    // must hold, and the next round must reach both b and c.
    EXPECT_THROW(m_list.NotifyAll(nullptr, 0, nullptr), int);
    m_b.m_action = nullptr;
    EXPECT_EQ(Notify(), std::vector<int>({2, 3}));
}

TEST(CUpdateListenerListIdleTest, CallsIdleListenersInOrder)
{
    std::vector<int> log;
    CRecordingListener a(1, log), b(2, log);
    CUpdateListenerList<IIdleListener> list;
    list.Add(&b);
    list.Add(&a);
    list.NotifyIdle();
    EXPECT_EQ(log, std::vector<int>({2, 1}));
}
} // namespace
