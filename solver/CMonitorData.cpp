// The monitor data's pseudo probes, its reset and its stored form with the older schemas.
#include "solver/CMonitorData.h"

#include "solver/CIterationLogBase.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_MPO.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/ArchiveSchema.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/window/CDocument.h"

// Versionable: older schemas are read as they stood.
IMPLEMENT_SERIAL(CMonitorData, CObject, 5 | VERSIONABLE_SCHEMA)

namespace
{
// Equals the schema given to IMPLEMENT_SERIAL above, and the `schema >=` steps in Serialize count
// up to it, so a new stored field raises both numbers and adds a step.
constexpr unsigned int kMonitorSchema = 5;
// The same code that CMonitorProbeView checks before it casts a property set to CProps_MPO, which
// is the type StylePseudoProbes looks for.
constexpr int kMonitorProbeProps = 17;
constexpr int kPointGeometry = 9;
constexpr int kDottedLine = 2;

ObjRefHolder<CCompObj> MakePseudoProbe(const char* name)
{
    // An empty holder is passed on as it is; StylePseudoProbes copes with a missing probe.
    ObjRefHolder<CCompObj> probe = CreateComponent(kMonitorProbeProps, kPointGeometry);
    if (probe)
        probe->SetName(name);
    return probe;
}

} // namespace

CMonitorData::CMonitorData()
    : m_minProbe(MakePseudoProbe("Min")), m_maxProbe(MakePseudoProbe("Max"))
{
    // Runs once both holders are set, because the style is chosen by comparing each probe with
    // m_minProbe.
    StylePseudoProbes();
}

// Kept out of the header, which only forward-declares CCompObj, the type the two holders refer to.
CMonitorData::~CMonitorData() = default;

// Gives both pseudo probes colour 0, which is black, and tells them apart by line: Min dotted, Max
// solid. It is needed after construction and again whenever a load replaces the probes.
void CMonitorData::StylePseudoProbes()
{
    for (CCompObj* probe : {m_minProbe.Get(), m_maxProbe.Get()})
    {
        // A probe that is missing or carries another kind of property set is passed over and keeps
        // its look.
        auto* props = probe ? dynamic_cast<CProps_MPO*>(probe->GetProps()) : nullptr;
        if (!props)
            continue;
        props->SetCurveColor(0);
        props->SetCurveStyle(probe == m_minProbe.Get() ? kDottedLine : 0);
    }
}

// The lists describe one another, so they are emptied together. The monitored objects are not
// owned and live on; the logs are destroyed. The initialising flag and fraction stay as they are.
void CMonitorData::ClearLogs()
{
    m_logs.clear();
    m_probes.clear();
    m_probeNames.clear();
    m_probeShown.clear();
    m_probeCounts.clear();
}

// The pseudo probes survive a reset, so pointers from GetMinProbe and GetMaxProbe stay good.
void CMonitorData::Reset()
{
    m_bInitialising = true;
    m_fInitFraction = 0.0;
    ClearLogs();
}

// Call once for each appended log, since every call adds one count and a load demands as many
// counts as logs. Runs with 2 and 3 objects give counts {2, 3} and five entries, the second run's
// starting at index 2.
void CMonitorData::AddProbes(const std::vector<CNodeObj*>& probes,
                             const std::vector<CString>& names)
{
    for (std::size_t i = 0; i < probes.size(); ++i)
    {
        m_probes.push_back(probes[i]);
        // A short name list is filled up with empty names, which keeps the three lists equally
        // long.
        m_probeNames.push_back(i < names.size() ? names[i] : CString());
        m_probeShown.push_back(1);
    }
    // Pushed even when it is 0, so that a run without probes still has its place.
    m_probeCounts.push_back(static_cast<int>(probes.size()));
}

// The order of the writes is the file format, and the reading half must follow it step by step.
// Later schemas added fields at the end: probes and flags in 2, names in 3, pseudo probes in 4,
// counts in 5.
void CMonitorData::Serialize(CArchive& ar)
{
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
    // The reads below append, so the lists must start empty.
    ClearLogs();
    // Schema 0 held one log and nothing else. Its body has no class in front, so the kind number
    // decides what to create: 0 steady, 1 transient, anything else refuses the file.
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
        // The log is read directly and not through ReadObject, so its schema is set to 0 by hand;
        // the value held before is kept here to be put back.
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
        // Refused because users of GetLog dereference the result without a test.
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
            // A null object still takes a slot, since flags, names and counts go by position.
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
    // The names of schemas 3 and 4 are read to move the archive on, then rebuilt below from the
    // model.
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
        // Both are read before either member changes, so a throw in the second read leaves the old
        // pair in place. Files before schema 4 keep the constructor's probes.
        ObjRefHolder<CCompObj> minProbe(
            static_cast<CCompObj*>(ar.ReadObject(RUNTIME_CLASS(CCompObj))));
        ObjRefHolder<CCompObj> maxProbe(
            static_cast<CCompObj*>(ar.ReadObject(RUNTIME_CLASS(CCompObj))));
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
        const std::vector<std::uint8_t> shown = m_probeShown;
        // With 3 logs and 2 probes the counts become {2, 2, 2} and the list grows to 6 entries.
        // The local copies are needed because a vector cannot insert its own range into itself.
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
    // Runs after the copying above, so that each copy gets a name too. Without a document or model
    // root the names are empty, but their number still fits.
    if (schema < 5)
    {
        const auto* document = dynamic_cast<IModelDocument*>(ar.m_pDocument);
        const CNodeObj* root = document ? document->GetModelRoot() : nullptr;
        m_probeNames.clear();
        for (const CNodeObj* probe : m_probes)
            m_probeNames.push_back(probe && root ? GetNodePath(probe, root, false) : CString());
    }

    // The lists must agree, or later lookups index past them.
    std::size_t total = 0;
    for (const int count : m_probeCounts)
    {
        // Tested before the cast, which would turn -1 into a huge unsigned number.
        if (count < 0)
            ar.ThrowException(CArchiveException::genericException);
        total += static_cast<std::size_t>(count);
    }
    if (m_probeCounts.size() != m_logs.size() || total != m_probes.size() ||
        m_probeShown.size() != m_probes.size() || m_probeNames.size() != m_probes.size())
        ar.ThrowException(CArchiveException::genericException);

    // Objects outside the model lose their entry before `held` releases them on return, which
    // could otherwise leave dangling pointers. The slot stays as null so the counts still fit; the
    // pseudo probes are exempt because their own holders keep them.
    for (CNodeObj*& probe : m_probes)
        if (probe && probe != m_minProbe.Get() && probe != m_maxProbe.Get() && !probe->GetParent())
            probe = nullptr;
}
