// CInstanceCounter: the count of running copies of a program, in a small block of shared
// memory that every copy of the user opens by name. The modeller's block also counts the
// local solver runs in progress over all its copies.
#pragma once

#include "platform/CSharedCounter.h"
#include "platform/CString.h"

#include <optional>

/// The modeller's block: running copies in the first counter, local solver runs in the second.
inline constexpr const char* kSorvikSharedBlockName = "Sorvik-Shared-Data";
inline constexpr int kSorvikSharedBlockSize = 8;
/// The viewer's block: running copies only.
inline constexpr const char* kQuenvaleSharedBlockName = "Quenvale-Shared-Data";
inline constexpr int kQuenvaleSharedBlockSize = 4;

class CInstanceCounter
{
public:
    CInstanceCounter(CString blockName, int size) : m_blockName(std::move(blockName)), m_size(size)
    {
    }

    /// Counts this copy's start. `runningCopies` is the number of processes of the same program
    /// file that the system lists (nothing when it cannot tell): when it is not 0 and differs
    /// from the count after this start, it wins, which repairs a count left too high by copies
    /// that crashed. False (GetError) when the block cannot be opened.
    [[nodiscard]] bool CountStart(std::optional<int> runningCopies);
    /// Counts this copy's end. Harmless when the start was not counted.
    void CountEnd();

    bool IsCounted() const { return m_counter.IsOpen(); }
    /// The running copies as the block says; 0 when not counted.
    int GetCount() const { return m_counter.IsOpen() ? m_counter.GetCount() : 0; }
    /// Counter 1 of the modeller's block: the local solver runs in progress.
    int AddSolverRuns(int delta) { return m_counter.IsOpen() ? m_counter.Add(1, delta) : 0; }
    const CString& GetError() const { return m_counter.GetError(); }

    /// The count after a start: `counted` (the count with this copy), or the system's number of
    /// running copies when that is known, not 0 and different.
    static int CorrectedCount(int counted, std::optional<int> runningCopies);

private:
    CString m_blockName;
    int m_size;
    CSharedCounter m_counter;
};
