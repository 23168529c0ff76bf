// CBatchList: the application's batch queue, the list of project files that the batch runner
// takes through the solver one after another (or several at once on solver servers), with the
// case the runner took last, the file it was loaded from or stored to, and whether it changed
// since. BatchItem is one case of the queue. The queue is stored as a batch queue file (.sbf)
// in the framework's archive form: the number of cases, the current case, then each case's
// state, project path, restart option, restart file and message.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

#include <vector>

class CAppObj;
class CArchive;
class ISolverStarter;

/// One case of a batch queue. The list owns it; the starter is lent by the runner, which gives
/// it back when the run ends.
struct BatchItem
{
    /// The states of a case.
    enum EState
    {
        kWaiting = 0,
        kRunning = 1,
        kDone = 2,
        kFailed = 3,
    };

    /// A new case of the project: waiting, from scratch, the default restart file.
    explicit BatchItem(const CString& project = CString()) : projectPath(project) {}

    /// The restart file in full: the default ".fld" is the project's own restart file, a bare
    /// name lies in the project's folder, a full path stands as it is.
    CString GetRestartPath() const;
    /// Keeps the chosen restart file in its shortest form beside the project: the extension
    /// alone for the project's own restart file, the name alone in the project's folder, else
    /// the whole path.
    void SetRestartFile(const CString& path);

    int state = kWaiting;
    CString projectPath;
    int restart = 0;
    CString restartFile = ".fld";
    CString message;
    int ready = 0;
    CString serverName;
    int runTimeMs = 0;
    ISolverStarter* starter = nullptr;
};

/// Writes one case record: state, project path, restart, restart file, message.
void StoreBatchItem(CArchive& ar, const BatchItem& item);

class CBatchList : public CObject
{
public:
    explicit CBatchList(CAppObj* owner = nullptr) : m_pOwner(owner) {}
    ~CBatchList() override;
    CBatchList(const CBatchList&) = delete;
    CBatchList& operator=(const CBatchList&) = delete;

    /// No cases, no current case, no file, not modified.
    void Clear();
    /// Takes the case; while a case runs it is ready at once. `at` below 0 counts as 0; at or
    /// past the end the case is appended, else it goes before case `at`.
    void InsertItem(int at, BatchItem* item);
    /// Deletes case i (a valid index). The current case keeps naming the same case: it moves
    /// down by one when a case at or before it goes, so that the runner neither loses the
    /// running case nor passes over the case after a removed current one.
    void RemoveItem(int i);
    /// Deletes every case; no current case; modified.
    void RemoveAll();
    /// Moves case `from` so that it stands just before the case that was at `to`; nothing
    /// moves when `to` is `from` or `from` + 1. The new index. The current case is forgotten
    /// unless both indices lie below it.
    int MoveItem(int from, int to);
    /// Every case waiting with no message; no current case; modified.
    void ResetStates();
    int GetRunningCount() const;
    bool IsRunning(int i) const;
    /// Deletes every case, keeping the current case, the file and the modified flag.
    void DeleteAllItems();

    /// The batch queue file's layout; loading first deletes every case. A count the data
    /// cannot hold throws before anything is made for it.
    void Serialize(CArchive& ar) override;
    /// Reads a batch queue file: 1 on success (the file becomes the queue's, not modified),
    /// else 0. A file that cannot be opened leaves the queue as it was; one that cannot be
    /// read leaves it without cases.
    int Load(const CString& fileName);
    /// Writes the batch queue file through a new file renamed over the old one; on success the
    /// file becomes the queue's and it is not modified. False, the old file and the queue's
    /// state as they were, when it could not be written.
    bool Store(const CString& fileName);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    BatchItem* GetItem(int i) const
    {
        return i >= 0 && i < GetCount() ? m_items[static_cast<std::size_t>(i)] : nullptr;
    }
    CAppObj* GetOwner() const { return m_pOwner; }
    const CString& GetPath() const { return m_strPath; }
    bool IsModified() const { return m_bModified != 0; }
    void SetModified(bool modified) { m_bModified = modified ? 1 : 0; }
    int GetCurrent() const { return m_nCurrent; }
    void SetCurrent(int current) { m_nCurrent = current; }

private:
    CAppObj* m_pOwner;
    CString m_strPath;
    int m_bModified = 0;
    int m_nCurrent = -1;
    std::vector<BatchItem*> m_items;
};
