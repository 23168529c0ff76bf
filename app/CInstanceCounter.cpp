// Counting the program's copies at start and end.
#include "app/CInstanceCounter.h"

int CInstanceCounter::CorrectedCount(int counted, std::optional<int> runningCopies)
{
    if (runningCopies && *runningCopies != 0 && *runningCopies != counted)
        return *runningCopies;
    return counted;
}

bool CInstanceCounter::CountStart(std::optional<int> runningCopies)
{
    // Opening adds this copy to the first counter; the correction follows under the lock. A lock
    // abandoned by a copy that died holding it is taken over by the shared counter.
    if (!m_counter.Open(m_blockName, m_size))
        return false;
    CSharedCounter::CLock lock(m_counter);
    if (lock.IsLocked())
    {
        const int count = CorrectedCount(lock.Get(0), runningCopies);
        lock.Set(0, count);
        // Each running copy holds the block open once: openings of copies that died are
        // given up, so that the last copy to end removes the block again.
        if (runningCopies && *runningCopies > 0)
            lock.SetAttached(count);
    }
    return true;
}

void CInstanceCounter::CountEnd()
{
    m_counter.Close();
}
