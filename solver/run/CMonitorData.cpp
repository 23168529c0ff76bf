// The monitor data's runs and records, its lookups, its pseudo probes, its reset and its
// stored form with the older schemas.
#include "solver/run/CMonitorData.h"

#include "solver/run/CIterationLogBase.h"
#include "solver/run/IMonitorProbeWindow.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/IModelDocument.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_MPO.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/ArchiveSchema.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CPieceLinearFunc.h"
#include "foundation/CommandIds.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinTypes.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <limits>

// Versionable: older schemas are read as they stood.
IMPLEMENT_SERIAL(CMonitorData, CObject, 5 | VERSIONABLE_SCHEMA)

namespace
{
// The newest stored form that Serialize can read. A new schema needs this number and the one in
// IMPLEMENT_SERIAL raised together, and a reading branch that leaves the older ones as they are.
constexpr unsigned int kMonitorSchema = 5;
constexpr int kMonitorProbeProps = 17;
constexpr int kPointGeometry = 9;
constexpr int kDottedLine = 2;

// The holder may come back empty when the component cannot be created. StylePseudoProbes and
// IsPseudoProbe both allow for that, and new users of m_minProbe and m_maxProbe have to do the
// same.
ObjRefHolder<CCompObj> MakePseudoProbe(const char* name)
{
    ObjRefHolder<CCompObj> probe = CreateComponent(kMonitorProbeProps, kPointGeometry);
    if (probe)
        probe->SetName(name);
    return probe;
}

/// Milliseconds of a steady clock, wrapping as the system's tick count does.
std::uint32_t TickCount()
{
    // The cast keeps the low 32 bits, so the count starts again from 0 after 4294967296 ms, about
    // 49.7 days. Only differences taken in 32-bit unsigned arithmetic mean anything, as AddRecord
    // does it.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

CMonitorData::CMonitorData()
    : m_minProbe(MakePseudoProbe("Min")), m_maxProbe(MakePseudoProbe("Max"))
{
    StylePseudoProbes();
}

// The feed's own mutex stays held while the record is stored, so Detach cannot return in the
// middle of a store. False means that the data is gone or did not take the record.
bool CMonitorFeed::AddRecord(int iteration, const float residuals[5], const float* values,
                             int valueCount)
{
    const std::lock_guard lock(m_mutex);
    return m_pData && m_pData->AddRecord(iteration, residuals, values, valueCount);
}

void CMonitorFeed::Detach()
{
    const std::lock_guard lock(m_mutex);
    m_pData = nullptr;
}

// The lock covers the reading of the pointer, not its later use: the caller must know by other
// means that the data still lives while it uses the answer. Null after Detach.
CMonitorData* CMonitorFeed::GetData()
{
    const std::lock_guard lock(m_mutex);
    return m_pData;
}

CMonitorData::~CMonitorData()
{
    // A record being stored now is finished first; later ones are dropped.
    m_pFeed->Detach();
    // The document keeps a plain pointer to its listener, so the data takes itself off before it
    // is gone.
    if (m_pDocument)
        (void)m_pDocument->RemoveListener(this);
}

// ---- Runs ---------------------------------------------------------------------------------------

void CMonitorData::AttachWindow(CWnd* window)
{
    // PostRedraw reads the pointer under the same lock, so once this returns no message goes to
    // the window that was attached before. Null detaches.
    CSingleLock lock(&m_mutex, true);
    m_pWindow = window;
}

void CMonitorData::PostRedraw() const
{
    // Under the lock, so that the window cannot detach and go between: posting only queues
    // the command, it never waits for the user-interface thread.
    CSingleLock lock(&m_mutex, true);
    if (m_pWindow)
        m_pWindow->PostMessage(WM_COMMAND, ID_MONITOR_REDRAW, 0);
}

// The null test comes first because a pseudo probe's holder may be empty: without it a null node
// would equal an empty holder and pass for a pseudo probe.
bool CMonitorData::IsPseudoProbe(const CNodeObj* node) const
{
    return node && (node == m_minProbe.Get() || node == m_maxProbe.Get());
}

// The probe lists are flat: the entries of log 0, then those of log 1, and so on, with
// m_probeCounts telling how many belong to each. With counts {3, 4}, log 1 starts at entry 3; a
// log past the end gives the sum of all counts, 7.
std::size_t CMonitorData::FirstEntryOfLog(std::size_t log) const
{
    std::size_t first = 0;
    for (std::size_t i = 0; i < log && i < m_probeCounts.size(); ++i)
        first += static_cast<std::size_t>(m_probeCounts[i]);
    return first;
}

// Takes a log out together with its stretch of the three flat lists and its count, so that the
// lists still agree. With counts {3, 4, 2}, removing log 1 erases entries 3 to 6 and leaves {3,
// 2}. The index must be that of an existing log, and callers hold the lock.
void CMonitorData::RemoveLog(std::size_t index)
{
    // Both numbers are taken before anything is erased, as they come from the very counts that
    // change below.
    const std::size_t first = FirstEntryOfLog(index);
    const std::size_t count = static_cast<std::size_t>(m_probeCounts[index]);
    const auto erase = [first, count](auto& list)
    {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(first),
                   list.begin() + static_cast<std::ptrdiff_t>(first + count));
    };
    erase(m_probes);
    erase(m_probeNames);
    erase(m_probeShown);
    m_probeCounts.erase(m_probeCounts.begin() + static_cast<std::ptrdiff_t>(index));
    m_logs[index]->FreeValues();
    m_logs.erase(m_logs.begin() + static_cast<std::ptrdiff_t>(index));
}

void CMonitorData::RemoveEmptyLogs()
{
    // Runs from the back, so that a removal does not shift the logs still to be looked at.
    for (std::size_t i = m_logs.size(); i-- > 0;)
        if (m_logs[i]->GetCount() == 0)
            RemoveLog(i);
}

// Writes the names of all logs anew from the present model, not just those of the newest. An entry
// whose object is gone gets an empty name, and OnUpdate looks up no empty names, so from then on
// that entry stays empty.
void CMonitorData::RebuildProbeNames()
{
    const CNodeObj* root = m_pDocument ? m_pDocument->GetModelRoot() : nullptr;
    m_probeNames.assign(m_probes.size(), CString());
    for (std::size_t i = 0; i < m_probes.size(); ++i)
        if (m_probes[i])
            m_probeNames[i] = GetNodePath(m_probes[i], root, true);
}

void CMonitorData::BeginRun(CSorvikDoc& document)
{
    {
        CSingleLock lock(&m_mutex, true);
        // The data listens to one document at a time: it leaves the former one before it joins the
        // new one, and a second run of the same document does not add it twice.
        if (m_pDocument != &document)
        {
            if (m_pDocument)
                (void)m_pDocument->RemoveListener(this);
            m_pDocument = &document;
            (void)m_pDocument->AddListener(this);
        }
        // Comes before the last log's kind is asked, so that a run which stored nothing does not
        // decide whether a restart can continue the earlier logs.
        RemoveEmptyLogs();

        std::vector<CNodeObj*> probes;
        (void)document.CollectMonitoredObjects(probes, false);
        // The pseudo probes come after the monitored objects, and this order fixes where their
        // values lie in a record. With 3 monitored objects Min has the local index 3 and Max 4, so
        // GetProbeValue reads their values at 9 to 11 and 12 to 14.
        probes.push_back(m_minProbe.Get());
        probes.push_back(m_maxProbe.Get());

        const CSolverSettings* settings = document.GetSolverSettings();
        const int mode = settings ? settings->nTemporalMode : 0;
        const bool restart = settings && settings->bRestartRun != 0;
        const int lastKind = GetLastLogKind();
        std::unique_ptr<CIterationLogBase> log;
        if (mode == 0)
        {
            // The two numberings differ: the mode is 0 for steady and 1 for transient, while
            // GetLastLogKind answers 1 for steady, 2 for transient and 0 for no log. Earlier logs
            // are kept only for a restart of the same kind, so a steady run drops them after a
            // transient one (2).
            if (!restart || lastKind == 2)
                ClearLogs();
            log = std::make_unique<CIterationLogSteady>();
        }
        else if (mode == 1)
        {
            if (!restart || lastKind == 1)
                ClearLogs();
            log = std::make_unique<CIterationLogTransient>();
        }
        // Each log has its entries: no log, no entries.
        if (log)
        {
            m_logs.push_back(std::move(log));
            m_probeCounts.push_back(static_cast<int>(probes.size()));
            m_probes.insert(m_probes.end(), probes.begin(), probes.end());
            m_probeShown.insert(m_probeShown.end(), probes.size(), 1);
            // The new entries have no names until here, and OnUpdate indexes the names by entry.
            // The lock is held from the first insertion on, so nobody who takes it meets lists of
            // different lengths.
            RebuildProbeNames();
        }
        // MarkProbes takes the lock again while this block holds it, so the mutex must be one that
        // a thread can lock more than once.
        MarkProbes(true);
        m_bInitialising = true;
        m_fInitFraction = 0.0;
        if (!m_logs.empty())
            m_logs.back()->InitFromDocument(document);
        // The first record's seconds count from here, the end of the preparation.
        m_lastTick = TickCount();
    }
    PostRedraw();
}

// Called through the feed on the thread that reads the monitor file. A negative iteration is no
// record of the log but the progress of the solver's initialisation, with the fraction in
// residuals[0]. The answer is true even when the log refuses the record or there is no log.
bool CMonitorData::AddRecord(int iteration, const float residuals[5], const float* values,
                             int valueCount)
{
    // Taken before the lock, so that a wait for it does not count as solver time.
    const std::uint32_t tick = TickCount();
    {
        CSingleLock lock(&m_mutex, true);
        m_bInitialising = iteration < 0;
        if (iteration < 0)
            m_fInitFraction = residuals[0];
        else if (!m_logs.empty())
        {
            // The subtraction is done in 32 bits, so it is right across a wrap of the tick count:
            // from 4294967290 to 10 it gives 16 ms, 0.016 s.
            const double seconds = static_cast<std::uint32_t>(tick - m_lastTick) * 0.001;
            if (m_logs.back()->AppendRecord(iteration, seconds, residuals, values, valueCount))
            {
                // Moves on only with a record that was stored, so the time of a refused one goes
                // to the next stored record.
                m_lastTick = tick;
                TrimEarlierLogs(iteration);
            }
        }
    }
    PostRedraw();
    return true;
}

// Called under the lock, after the newest log has taken the record; that log is left out, and
// there must be at least one. If iteration 50 arrives, an earlier steady log that goes up to 80 is
// dropped whole, while an earlier transient log keeps its records up to 49. Going backwards keeps
// the remaining indices right after a removal.
void CMonitorData::TrimEarlierLogs(int iteration)
{
    // A restart continues the numbers of the run it restarts: what the earlier runs reached
    // from here on is replaced by the new records.
    for (std::size_t i = m_logs.size() - 1; i-- > 0;)
    {
        if (auto* steady = dynamic_cast<CIterationLogSteady*>(m_logs[i].get()))
        {
            const bool reached = std::any_of(steady->records.begin(), steady->records.end(),
                                             [iteration](const auto& record)
                                             { return record.iteration >= iteration; });
            if (reached)
                RemoveLog(i);
        }
        else if (auto* transient = dynamic_cast<CIterationLogTransient*>(m_logs[i].get()))
        {
            std::erase_if(transient->records, [iteration](const auto& record)
                          { return record.iteration >= iteration; });
            // A transient log left without records goes with its probe entries, as an empty one
            // would only hold a place in the lists.
            if (transient->records.empty())
                RemoveLog(i);
        }
    }
}

void CMonitorData::MarkProbes(bool on)
{
    // A run may trim the lists meanwhile (a save during a run): the objects are taken under
    // the lock, their flags changed after it.
    std::vector<CNodeObj*> probes;
    {
        CSingleLock lock(&m_mutex, true);
        probes = m_probes;
    }
    // An object that belongs to several logs is met several times, which does no harm: setting or
    // clearing the same flags again changes nothing. Entries of lost objects are null.
    for (CNodeObj* probe : probes)
        if (probe)
            probe->ModifyFlags(on ? kRunMarkFlags : 0, on ? 0 : kRunMarkFlags);
    if (m_pDocument)
        m_pDocument->NotifyUpdate(nullptr, kHintAppearance, nullptr);
}

void CMonitorData::EndRun()
{
    m_bInitialising = false;
    PostRedraw();
    MarkProbes(false);
}

void CMonitorData::SetProbeMarks(bool on)
{
    MarkProbes(on);
}

// After a change of the model tree each entry is looked up again by its stored path. It is then
// kept, pointed to another object now at that path, filled again if it was empty, or emptied. The
// changes are collected under the lock and told to the window afterwards.
void CMonitorData::OnUpdate(const void* /*sender*/, std::uint64_t hints, CObject* /*object*/)
{
    // Data the document has let go (a new project during a run) follows no model.
    if (!(hints & kHintTreeChanged) || !m_pDocument || m_pDocument->GetMonitorData() != this)
        return;
    CNodeObj* root = m_pDocument->GetModelRoot();
    std::vector<CNodeObj*> lost;
    std::vector<std::pair<CNodeObj*, CNodeObj*>> relinked;
    bool restored = false;
    IMonitorProbeWindow* window = nullptr;
    {
        CSingleLock lock(&m_mutex, true);
        window = dynamic_cast<IMonitorProbeWindow*>(m_pWindow);
        for (std::size_t i = 0; i < m_probes.size(); ++i)
        {
            CNodeObj*& entry = m_probes[i];
            if (IsPseudoProbe(entry))
                continue;
            const CString& name = m_probeNames[i];
            // The pseudo probes are known by name as well as by address, with or without the
            // leading separator. This ties an entry that holds another object, or none, to the
            // present Min or Max instead of searching the model for it.
            if (name == "Min" || name == "/Min")
            {
                entry = m_minProbe.Get();
                continue;
            }
            if (name == "Max" || name == "/Max")
            {
                entry = m_maxProbe.Get();
                continue;
            }
            CNodeObj* found =
                root && !name.IsEmpty() ? FindNodeByPath(root, name.GetString()) : nullptr;
            const CCompObj* component =
                found && !found->AsParametricObj() ? found->AsCompObj() : nullptr;
            const CModelProps* props = component ? component->GetProps() : nullptr;
            const int kind = props ? props->GetTypeCode() : -1;
            // The path may now lead to something that cannot be monitored. Anything but these
            // property types, including no object at all (-1), counts as lost.
            if (kind == 0 || kind == 17 || kind == 21)
            {
                if (entry != found)
                {
                    // An entry that was empty has no predecessor to replace in the window, so it
                    // only asks for the list to be built again.
                    if (entry)
                        relinked.emplace_back(entry, found);
                    else
                        restored = true;
                }
                entry = found;
            }
            else if (entry)
                lost.push_back(entry);
        }
        // A lost object is taken out of the entries of every log, whichever entry reported it. The
        // names stay as they are: they are what a later update finds the object by when an undo
        // brings it back.
        for (CNodeObj*& entry : m_probes)
            if (entry && std::find(lost.begin(), lost.end(), entry) != lost.end())
                entry = nullptr;
    }
    // The window hears of the changes after the lock, as its views take it themselves.
    if (window && window->IsProbeListShown())
    {
        for (const auto& [before, after] : relinked)
            window->ReplaceProbe(before, after);
        // An object monitored in several logs was reported once for each of them; the window is to
        // hear of it once.
        std::sort(lost.begin(), lost.end());
        lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
        for (CNodeObj* node : lost)
            window->UpdateProbeList(node, false, true);
        // An object that came back (an undo) takes its place in the list again.
        if (restored)
            window->UpdateProbeList(nullptr, true, true);
        else if (!relinked.empty())
            window->RefreshProbes();
    }
    if (!lost.empty())
        PostRedraw();
}

void CMonitorData::RefreshProbeViews()
{
    IMonitorProbeWindow* window = nullptr;
    {
        // Only the pointer is taken under the lock. The window is called after it, since its views
        // take the lock themselves.
        CSingleLock lock(&m_mutex, true);
        window = dynamic_cast<IMonitorProbeWindow*>(m_pWindow);
    }
    if (window && window->IsProbeListShown())
        window->UpdateProbeList(nullptr, true, true);
}

// ---- Lookups ------------------------------------------------------------------------------------

int CMonitorData::GetLastLogKind() const
{
    // 0 for no log, 1 for steady, 2 for transient; this is not the numbering of the temporal mode
    // or of the stored kind.
    if (m_logs.empty())
        return 0;
    return dynamic_cast<const CIterationLogTransient*>(m_logs.back().get()) ? 2 : 1;
}

// The global index goes into the flat lists, the local one counts within the log. With counts {3,
// 4}, an object at entry 5 has the global index 5 and the local index 2 in log 1. When the answer
// is false, both are left untouched.
bool CMonitorData::FindProbe(int logIndex, const CNodeObj* node, int& globalIndex,
                             int& localIndex) const
{
    if (!node || logIndex < 0 || static_cast<std::size_t>(logIndex) >= m_probeCounts.size())
        return false;
    const std::size_t first = FirstEntryOfLog(static_cast<std::size_t>(logIndex));
    const int count = m_probeCounts[static_cast<std::size_t>(logIndex)];
    for (int j = 0; j < count && first + static_cast<std::size_t>(j) < m_probes.size(); ++j)
    {
        if (m_probes[first + static_cast<std::size_t>(j)] == node)
        {
            globalIndex = static_cast<int>(first) + j;
            localIndex = j;
            return true;
        }
    }
    return false;
}

// An index of -1 stands for the newest log or the newest record. When the answer is false, `value`
// is left as it was.
bool CMonitorData::GetProbeValue(const CNodeObj* node, int k, double& value, int recordIndex,
                                 int logIndex) const
{
    if (!node || m_logs.empty() || k < 0)
        return false;
    if (logIndex == -1)
        logIndex = static_cast<int>(m_logs.size()) - 1;
    if (logIndex < 0 || static_cast<std::size_t>(logIndex) >= m_logs.size())
        return false;
    int global = 0;
    int local = 0;
    if (!FindProbe(logIndex, node, global, local))
        return false;
    const CIterationLogBase& log = *m_logs[static_cast<std::size_t>(logIndex)];
    if (log.GetCount() == 0)
        return false;
    if (recordIndex == -1)
        recordIndex = log.GetCount() - 1;
    const std::vector<float>* values = log.GetRecordValues(recordIndex);
    // A record holds three values for each probe, one probe after the other, and k from 0 to 2
    // picks among them: local index 2 with k = 1 is value 7. A record may be shorter than the
    // probe list asks for, hence the size test.
    const std::size_t at = 3 * static_cast<std::size_t>(local) + static_cast<std::size_t>(k);
    if (!values || at >= values->size())
        return false;
    value = (*values)[at];
    return true;
}

bool CMonitorData::IsProbeShown(const CNodeObj* node) const
{
    if (!node)
        return false;
    // The flag of the object's first entry over all logs decides. ToggleProbeShown changes that
    // same entry, so the two agree even when the object is in several logs.
    const auto it = std::find(m_probes.begin(), m_probes.end(), node);
    return it != m_probes.end() && m_probeShown[static_cast<std::size_t>(it - m_probes.begin())];
}

void CMonitorData::ToggleProbeShown(const CNodeObj* node)
{
    if (!node)
        return;
    CSingleLock lock(&m_mutex, true);
    const auto it = std::find(m_probes.begin(), m_probes.end(), node);
    if (it != m_probes.end())
    {
        std::uint8_t& shown = m_probeShown[static_cast<std::size_t>(it - m_probes.begin())];
        shown = shown ? 0 : 1;
    }
}

// 0 also stands for no answer: no log, a newest log that is transient, or one without records yet.
double CMonitorData::GetLastMaxResidual() const
{
    CSingleLock lock(&m_mutex, true);
    const auto* steady =
        m_logs.empty() ? nullptr : dynamic_cast<const CIterationLogSteady*>(m_logs.back().get());
    if (!steady || steady->records.empty())
        return 0.0;
    return CIterationLogSteady::MaxResidual(steady->records.back());
}

// ---- Scales -------------------------------------------------------------------------------------

double CMonitorData::GetLargestResidual(const CIterationLogSteady& log)
{
    double largest = 0.0;
    for (const auto& record : log.records)
        largest = std::max(largest, std::max(CIterationLogSteady::MaxResidual(record), 0.0));
    // A log without a positive residual gives 1, so that the scale never has zero height.
    // GetSmallestResidual answers 0.1 in that case, which keeps the two ends apart.
    return largest > 0.0 ? largest : 1.0;
}

// 0 means that no residual is positive. For 0, 0.02, 0.005, 0 and 0.3 the answer is 0.005: the
// zeros are passed over instead of winning.
double CMonitorData::SmallestPositiveResidual(const CIterationLogSteady::TRecord& record)
{
    double smallest = 0.0;
    for (const double r : {record.temperature, record.pressure, record.xVelocity, record.yVelocity,
                           record.zVelocity})
        if (r > 0.0 && (smallest == 0.0 || r < smallest))
            smallest = r;
    return smallest;
}

double CMonitorData::GetSmallestResidual(const CIterationLogSteady& log)
{
    double smallest = 0.0;
    for (const auto& record : log.records)
    {
        const double r = SmallestPositiveResidual(record);
        if (r != 0.0 && (smallest == 0.0 || r < smallest))
            smallest = r;
    }
    return smallest != 0.0 ? smallest : 0.1;
}

namespace
{
// Goes over value k of every probe in every record. Starting at k in steps of three, k = 1 visits
// the values 1, 4, 7 and so on. When there is nothing to visit the start value comes back, so the
// largest value is then -DBL_MAX and the smallest DBL_MAX.
template <class TPick>
double PickProbeValue(const CIterationLogBase& log, int k, double start, TPick pick)
{
    double result = start;
    for (int i = 0; i < log.GetCount(); ++i)
    {
        const std::vector<float>* values = log.GetRecordValues(i);
        if (!values || k < 0)
            continue;
        for (std::size_t at = static_cast<std::size_t>(k); at < values->size(); at += 3)
            result = pick(result, static_cast<double>((*values)[at]));
    }
    return result;
}
} // namespace

double CMonitorData::GetProbeValueMax(const CIterationLogBase& log, int k)
{
    return PickProbeValue(log, k, -DBL_MAX, [](double a, double b) { return std::max(a, b); });
}

double CMonitorData::GetProbeValueMin(const CIterationLogBase& log, int k)
{
    return PickProbeValue(log, k, DBL_MAX, [](double a, double b) { return std::min(a, b); });
}

double CMonitorData::GetSmallestTimeStep(const CIterationLogTransient& log)
{
    double smallest = log.endTime;
    for (std::size_t i = 1; i < log.records.size(); ++i)
        smallest = std::min(smallest, log.records[i].time - log.records[i - 1].time);
    return smallest;
}

// The first record stands at the end of the first step, so its time less that step is where the
// run began. With a first record at 10.5, a step of 0.5 and an interval of 20 the run ends at 30.
// Before any record the interval alone is the answer.
double CMonitorData::GetTransientEndTime(const CSorvikDoc* document) const
{
    const CSolverSettings* settings = document ? document->GetSolverSettings() : nullptr;
    if (!settings || !settings->IsTransient())
        return 0.0;
    const auto* transient =
        m_logs.empty() ? nullptr : dynamic_cast<const CIterationLogTransient*>(m_logs.back().get());
    if (!transient || transient->records.empty())
        return settings->fTimeInterval;
    double firstStep = settings->depTimeStep.GetIndependentValue();
    if (settings->depTimeStep.IsDependent())
    {
        // A step given as a function counts with the value of its first point, and as 0 when the
        // function is missing or has no points.
        ObjRefHolder<CPieceLinearFunc> func;
        firstStep = settings->depTimeStep.GetDependenceFunc(func) && func && func->GetCount() > 0
                        ? func->GetPoints()[0].value
                        : 0.0;
    }
    return transient->records.front().time - firstStep + settings->fTimeInterval;
}

void CMonitorData::StylePseudoProbes()
{
    for (CCompObj* probe : {m_minProbe.Get(), m_maxProbe.Get()})
    {
        auto* props = probe ? dynamic_cast<CProps_MPO*>(probe->GetProps()) : nullptr;
        if (!props)
            continue;
        props->SetCurveColor(0);
        props->SetCurveStyle(probe == m_minProbe.Get() ? kDottedLine : 0);
    }
}

// The logs and the four lists beside them are emptied together, as they must keep matching
// lengths. The probe pointers own nothing; Min and Max live on in their holders.
void CMonitorData::ClearLogs()
{
    for (const auto& log : m_logs)
        log->FreeValues();
    m_logs.clear();
    m_probes.clear();
    m_probeNames.clear();
    m_probeShown.clear();
    m_probeCounts.clear();
}

// The document link and the pseudo probes stay: only the window, the progress and the logs go.
void CMonitorData::Reset()
{
    m_pWindow = nullptr;
    m_bInitialising = true;
    m_fInitFraction = 0.0;
    ClearLogs();
}

// Adds the entries of exactly one log, so the caller has to add the log itself as well. Missing
// names become empty, and OnUpdate cannot find such an entry again once its object is lost.
void CMonitorData::AddProbes(const std::vector<CNodeObj*>& probes,
                             const std::vector<CString>& names)
{
    for (std::size_t i = 0; i < probes.size(); ++i)
    {
        m_probes.push_back(probes[i]);
        m_probeNames.push_back(i < names.size() ? names[i] : CString());
        m_probeShown.push_back(1);
    }
    m_probeCounts.push_back(static_cast<int>(probes.size()));
}

void CMonitorData::Serialize(CArchive& ar)
{
    // The order follows the growth of the schemas: probes and shown flags came with 2, names with
    // 3, the pseudo probes with 4 and the counts with 5. The reading below takes the parts in this
    // same order.
    if (ar.IsStoring())
    {
        ar << static_cast<std::uint8_t>(m_bInitialising ? 1 : 0) << m_fInitFraction;
        ar << static_cast<std::int32_t>(m_logs.size());
        for (const auto& log : m_logs)
            ar.WriteObject(log.get());
        ar << static_cast<std::int32_t>(m_probes.size());
        for (const CNodeObj* probe : m_probes)
            ar.WriteObject(probe);
        ar << static_cast<std::int32_t>(m_probeShown.size());
        for (const std::uint8_t shown : m_probeShown)
            ar << shown;
        ar << static_cast<std::int32_t>(m_probeNames.size());
        for (const CString& name : m_probeNames)
            ar.WriteCString(name);
        ar.WriteObject(m_minProbe.Get());
        ar.WriteObject(m_maxProbe.Get());
        ar << static_cast<std::int32_t>(m_probeCounts.size());
        for (const int count : m_probeCounts)
            ar << static_cast<std::int32_t>(count);
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kMonitorSchema);
    // Everything below only appends, so the lists must be empty before the first part is read.
    ClearLogs();
    if (schema == 0)
    {
        m_bInitialising = false;
        m_fInitFraction = 0.0;
        std::int32_t kind = 0;
        ar >> kind;
        std::unique_ptr<CIterationLogBase> log;
        if (kind == 0)
            log = std::make_unique<CIterationLogSteady>();
        else if (kind == 1)
            log = std::make_unique<CIterationLogTransient>();
        else
            ar.ThrowException(CArchiveException::genericException);
        // The oldest form holds a single log written in place, without an object header that would
        // give its schema. Schema 0 is therefore set by hand for the log's own reading, and the
        // guard, made before the change, puts the former one back.
        const RestoreArchiveSchema restore(ar, ar.GetObjectSchema());
        ar.SetObjectSchema(0);
        log->Serialize(ar);
        m_logs.push_back(std::move(log));
        return;
    }

    std::uint8_t initialising = 0;
    ar >> initialising >> m_fInitFraction;
    m_bInitialising = initialising != 0;
    const std::int32_t logCount = ReadStoredCount(ar, 2);
    for (std::int32_t i = 0; i < logCount; ++i)
    {
        std::unique_ptr<CIterationLogBase> log(
            static_cast<CIterationLogBase*>(ar.ReadObject(RUNTIME_CLASS(CIterationLogBase))));
        if (!log)
            ar.ThrowException(CArchiveException::genericException);
        m_logs.push_back(std::move(log));
    }

    // Held while the rest is read; an entry that belongs to no model is let go at the end.
    std::vector<ObjRefHolder<CNodeObj>> held;
    if (schema >= 2)
    {
        const std::int32_t count = ReadStoredCount(ar, 2);
        for (std::int32_t i = 0; i < count; ++i)
        {
            // The holder keeps the object alive, as m_probes has only the plain pointer.
            held.emplace_back(static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj))));
            m_probes.push_back(held.back().Get());
        }
        const std::int32_t shownCount = ReadStoredCount(ar, 1);
        for (std::int32_t i = 0; i < shownCount; ++i)
        {
            std::uint8_t shown = 0;
            ar >> shown;
            m_probeShown.push_back(shown ? 1 : 0);
        }
    }
    if (schema >= 3)
    {
        const std::int32_t count = ReadStoredCount(ar, 1);
        for (std::int32_t i = 0; i < count; ++i)
        {
            CString name;
            ar.ReadCString(name);
            m_probeNames.push_back(name);
        }
    }
    if (schema >= 4)
    {
        ObjRefHolder<CCompObj> minProbe(
            static_cast<CCompObj*>(ar.ReadObject(RUNTIME_CLASS(CCompObj))));
        ObjRefHolder<CCompObj> maxProbe(
            static_cast<CCompObj*>(ar.ReadObject(RUNTIME_CLASS(CCompObj))));
        // Older files lack these two and keep the pair made by the constructor. Entries of the
        // list are compared with the pair by address at the end, so both must be replaced before
        // that.
        m_minProbe = minProbe;
        m_maxProbe = maxProbe;
        StylePseudoProbes();
    }
    if (schema >= 5)
    {
        const std::int32_t count = ReadStoredCount(ar, 4);
        for (std::int32_t i = 0; i < count; ++i)
        {
            std::int32_t perLog = 0;
            ar >> perLog;
            m_probeCounts.push_back(perLog);
        }
    }
    else
    {
        // One probe list served every log: each log gets its own copy.
        const std::vector<CNodeObj*> probes = m_probes;
        // The copies are taken first because the lists grow in the loop. The first log uses the
        // entries already there: 2 logs with a list of 3 probes end with the counts {3, 3} and 6
        // entries.
        const std::vector<std::uint8_t> shown = m_probeShown;
        for (std::size_t log = 0; log < m_logs.size(); ++log)
        {
            m_probeCounts.push_back(static_cast<int>(probes.size()));
            if (log > 0)
            {
                m_probes.insert(m_probes.end(), probes.begin(), probes.end());
                m_probeShown.insert(m_probeShown.end(), shown.begin(), shown.end());
            }
        }
    }
    if (schema < 5)
    {
        const auto* document = dynamic_cast<IModelDocument*>(ar.m_pDocument);
        const CNodeObj* root = document ? document->GetModelRoot() : nullptr;
        // Names read from schema 3 or 4 are dropped here, as they cover the one shared list and
        // not the copies. They still had to be read above to get past them in the archive. Without
        // a model root the names stay empty.
        m_probeNames.clear();
        for (const CNodeObj* probe : m_probes)
            m_probeNames.push_back(probe && root ? GetNodePath(probe, root, false) : CString());
    }

    // The lists must agree, or later lookups index past them.
    std::size_t total = 0;
    for (const int count : m_probeCounts)
    {
        // Negative counts are refused one by one, as the sum alone could hide them: -1 and 4 wrap
        // round to 3 and would fit a list of 3 entries.
        if (count < 0)
            ar.ThrowException(CArchiveException::genericException);
        total += static_cast<std::size_t>(count);
    }
    if (m_probeCounts.size() != m_logs.size() || total != m_probes.size() ||
        m_probeShown.size() != m_probes.size() || m_probeNames.size() != m_probes.size())
        ar.ThrowException(CArchiveException::genericException);

    // An object without a parent is in no model and lives only through `held`, so its entry is
    // emptied before that goes. The pseudo probes are spared, since m_minProbe and m_maxProbe hold
    // them. The entry keeps its place as null, and the counts stay right.
    for (CNodeObj*& probe : m_probes)
        if (probe && probe != m_minProbe.Get() && probe != m_maxProbe.Get() && !probe->GetParent())
            probe = nullptr;
}
