// CMonitorData: the convergence history of a project: one iteration log per solver run, the
// monitored objects of each run (with the pseudo probes "Min" and "Max") with their path names
// and shown flags. The document stores it in the project file and resets it after a load, so a
// reopened project shows no history.
#pragma once

#include "solver/CIterationLogBase.h"

#include "document/DocumentParts.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CCompObj;
class CNodeObj;

class CMonitorData : public CObject, public IMonitorDataPart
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
    CIterationLogBase* GetLog(int index) const { return m_logs[static_cast<std::size_t>(index)].get(); }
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

private:
    void StylePseudoProbes();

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
