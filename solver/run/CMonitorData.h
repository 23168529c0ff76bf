// CMonitorData: the convergence history of a project: one iteration log per solver run, the
// monitored objects of each run (with the pseudo probes "Min" and "Max") with their path names
// and shown flags. The document stores it in the project file and resets it after a load, so a
// reopened project shows no history. The run's watcher thread appends records while the
// user-interface thread draws them: the logs and the probe lists are guarded by one mutex.
#pragma once

#include "solver/run/CIterationLogBase.h"

#include "document/DocumentParts.h"

#include "foundation/IUpdateListener.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CMutex.h"
#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CArchive;
class CCompObj;
class CNodeObj;
class CSorvikDoc;
class CWnd;

class CMonitorData;

/// The handle by which a run's watcher thread feeds the monitor data. It outlives the data:
/// when the document lets its data go during a run (a new or opened project), the records
/// that still come are dropped instead of reaching freed memory.
class CMonitorFeed
{
public:
    explicit CMonitorFeed(CMonitorData* data) : m_pData(data) {}
    /// AddRecord on the data while it lives; false once it is gone.
    bool AddRecord(int iteration, const float residuals[5], const float* values, int valueCount);
    /// The data has gone (its destructor).
    void Detach();
    /// The data while it lives; null once it is gone. Windows that outlive a project's data
    /// hold the handle and ask it first.
    CMonitorData* GetData();

private:
    std::mutex m_mutex;
    CMonitorData* m_pData;
};

class CMonitorData : public CObject, public IMonitorDataPart, public IUpdateListener
{
    DECLARE_SERIAL(CMonitorData)

public:
    CMonitorData();
    ~CMonitorData() override;
    CMonitorData(const CMonitorData&) = delete;
    CMonitorData& operator=(const CMonitorData&) = delete;

    void Serialize(CArchive& ar) override;

    /// Initialising again, no fraction done, no logs.
    void Reset() override;
    /// Deletes every log and empties the probe lists.
    void ClearLogs();

    bool IsInitialising() const { return m_bInitialising; }
    double GetInitFraction() const { return m_fInitFraction; }
    int GetLogCount() const { return static_cast<int>(m_logs.size()); }
    CIterationLogBase* GetLog(int index) const
    {
        return m_logs[static_cast<std::size_t>(index)].get();
    }
    /// Takes the log (a run began).
    void AppendLog(std::unique_ptr<CIterationLogBase> log) { m_logs.push_back(std::move(log)); }
    /// Appends the monitored objects of the newest log.
    void AddProbes(const std::vector<CNodeObj*>& probes, const std::vector<CString>& names);
    const std::vector<CNodeObj*>& GetProbes() const { return m_probes; }
    const std::vector<CString>& GetProbeNames() const { return m_probeNames; }
    const std::vector<std::uint8_t>& GetProbeShown() const { return m_probeShown; }
    const std::vector<int>& GetProbeCounts() const { return m_probeCounts; }
    CCompObj* GetMinProbe() const { return m_minProbe.Get(); }
    CCompObj* GetMaxProbe() const { return m_maxProbe.Get(); }

    // ---- Runs ---------------------------------------------------------------------------------
    /// The node flags that mark the monitored objects of a running solver.
    static constexpr std::uint32_t kRunMarkFlags = 0x50c0;

    /// The watcher's handle on this data.
    const std::shared_ptr<CMonitorFeed>& GetFeed() const { return m_pFeed; }
    /// Held by whoever reads the logs and probe lists while a run may append to them.
    CMutex& GetMutex() const { return m_mutex; }
    /// The monitor window that receives the redraw command; null detaches. Under the mutex.
    void AttachWindow(CWnd* window);
    CWnd* GetWindow() const { return m_pWindow; }

    /// A run of the document begins: a new log of the run's kind (a restart of the same kind
    /// keeps the earlier ones), its monitored objects with Min and Max, the objects marked.
    void BeginRun(CSorvikDoc& document);
    /// One record of the solver (from any thread): a negative iteration only tells how far
    /// the initialisation got; otherwise the record goes to the newest log, unless that log
    /// already ends with this iteration or a later one, or there is no log. Always true.
    bool AddRecord(int iteration, const float residuals[5], const float* values, int valueCount);
    /// The run ended: no longer initialising, the run marks cleared.
    void EndRun();
    /// Sets or clears the run marks of every monitored object and tells the document.
    void SetProbeMarks(bool on) override;
    /// The attached window rebuilds the lists of its probe plot and redraws.
    void RefreshProbeViews() override;
    /// Hint 0x400: entries re-linked to the objects of their paths, or nulled when lost.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    // ---- Lookups (the caller holds the mutex while a run may append) -------------------------
    /// 0 no log, 1 the newest log is steady, 2 transient.
    int GetLastLogKind() const;
    /// The position of the node among the entries of log `logIndex`, overall and in the log.
    bool FindProbe(int logIndex, const CNodeObj* node, int& globalIndex, int& localIndex) const;
    /// Value k of the node's entry in a record of a log; -1 picks the last log or record.
    bool GetProbeValue(const CNodeObj* node, int k, double& value, int recordIndex = -1,
                       int logIndex = -1) const;
    bool IsProbeShown(const CNodeObj* node) const;
    void ToggleProbeShown(const CNodeObj* node);
    /// The largest residual of the newest steady record; 0 without one. Takes the mutex.
    double GetLastMaxResidual() const;

    // ---- What the views scale their axes by (the caller holds the mutex) ---------------------
    static double GetLargestResidual(const CIterationLogSteady& log);
    static double GetSmallestResidual(const CIterationLogSteady& log);
    static double SmallestPositiveResidual(const CIterationLogSteady::TRecord& record);
    static double GetProbeValueMax(const CIterationLogBase& log, int k);
    static double GetProbeValueMin(const CIterationLogBase& log, int k);
    static double GetSmallestTimeStep(const CIterationLogTransient& log);
    /// When the transient run of the document ends in model time; 0 for none or a steady run.
    double GetTransientEndTime(const CSorvikDoc* document) const;

private:
    void StylePseudoProbes();
    void RemoveLog(std::size_t index);
    void RemoveEmptyLogs();
    void RebuildProbeNames();
    void TrimEarlierLogs(int iteration);
    /// Sets or clears the run marks on every entry; then hint 0x1000 to the document.
    void MarkProbes(bool on);
    void PostRedraw() const;
    std::size_t FirstEntryOfLog(std::size_t log) const;
    bool IsPseudoProbe(const CNodeObj* node) const;

    mutable CMutex m_mutex;
    std::shared_ptr<CMonitorFeed> m_pFeed = std::make_shared<CMonitorFeed>(this);
    std::uint32_t m_lastTick = 0;
    CWnd* m_pWindow = nullptr;
    /// The document whose runs fill the data, whose listener it is; null before the first.
    CSorvikDoc* m_pDocument = nullptr;

    bool m_bInitialising = true;
    double m_fInitFraction = 0.0;
    std::vector<std::unique_ptr<CIterationLogBase>> m_logs;
    /// Not owned: the model's objects (or the two pseudo probes); null for a lost object.
    std::vector<CNodeObj*> m_probes;
    std::vector<int> m_probeCounts;
    ObjRefHolder<CCompObj> m_minProbe;
    ObjRefHolder<CCompObj> m_maxProbe;
    std::vector<CString> m_probeNames;
    std::vector<std::uint8_t> m_probeShown;
};
