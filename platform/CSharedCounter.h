// CSharedCounter: a small block of 32-bit counters shared by all processes of the user that
// open it by the same name, guarded by a lock that survives a holder's crash. Opening counts
// the process in the first counter, closing uncounts it; so the modeller and the viewer know
// how many copies of them run.
#pragma once

#include "platform/CString.h"

#include <cstddef>
#include <cstdint>

class CSharedCounter
{
public:
    CSharedCounter() = default;
    /// Closes the block (uncounting this process).
    ~CSharedCounter();
    CSharedCounter(const CSharedCounter&) = delete;
    CSharedCounter& operator=(const CSharedCounter&) = delete;

    /// Opens the block of `size` bytes (4 to 4096, a multiple of 4) for the base name, creating
    /// it with all counters 0 when no process has it, and adds 1 to the first counter. False
    /// (GetError tells why) when the block cannot be had, also when it exists with another size.
    [[nodiscard]] bool Open(const CString& baseName, int size);
    /// Takes 1 from the first counter and lets the block go; the last one to close it removes
    /// it (whatever the first counter says). Harmless when not open.
    void Close();
    bool IsOpen() const { return m_block != nullptr; }
    const CString& GetError() const { return m_error; }

    /// The first counter: the processes that have the block open.
    int GetCount() const { return GetValue(0); }
    /// Counter `index` (bytes 4 index to 4 index + 3 of the block), read under the lock.
    int GetValue(int index) const;
    /// Adds `delta` to counter `index` under the lock and returns the new value.
    int Add(int index, int delta);

    /// The system-wide name of the block: the base name and the user id, so that every user
    /// has a block of their own.
    static CString SharedName(const CString& baseName);

    /// Holds the block's lock while it lives, for several steps under one lock. A lock left
    /// by a process that died holding it is taken over; that process's change may be half done.
    class CLock
    {
    public:
        explicit CLock(const CSharedCounter& counter);
        ~CLock();
        CLock(const CLock&) = delete;
        CLock& operator=(const CLock&) = delete;

        /// False when the counter is not open or its lock is beyond repair.
        bool IsLocked() const { return m_locked; }
        /// True when the lock was taken over from a process that died holding it.
        bool TookOverAbandoned() const { return m_tookOver; }
        int Get(int index) const;
        void Set(int index, int value);
        /// The number of openings of the block over all processes; the last one to close
        /// removes the block. Copies that died while they had it open leave it too high.
        int GetAttached() const;
        void SetAttached(int attached);

    private:
        const CSharedCounter& m_counter;
        bool m_locked = false;
        bool m_tookOver = false;
    };

private:
    struct TBlock;

    static size_t MappedSize(int size);
    int32_t* Values() const;
    int ValueCount() const;

    TBlock* m_block = nullptr;
    int m_fd = -1;
    CString m_name;
    CString m_error;
};
