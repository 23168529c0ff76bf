// Monitored objects and runs of our own for the tests of the probe plot: monitor probes with
// their curve and variables, monitored solid blocks, and steady or transient runs whose
// records hold a value per object and variable.
#pragma once

#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "model/props/CProps_MPO.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/CMutex.h"
#include "platform/paint/GdiTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace monitor_probes
{
/// A monitor probe with a solid curve of `color` monitoring the `variables` bits.
inline ObjRefHolder<CCompObj> MakeProbe(const char* name, COLORREF color, int variables = 7,
                                        int style = 0)
{
    ObjRefHolder<CCompObj> probe = CreateComponent(PROPS_MPO, 9);
    probe->SetName(name);
    auto& props = dynamic_cast<CProps_MPO&>(*probe->GetProps());
    props.SetCurveColor(static_cast<int>(color));
    props.SetCurveStyle(style);
    props.SetMonitoredVariables(variables);
    return probe;
}

/// A solid block with monitoring on, drawn in `color`.
inline ObjRefHolder<CCompObj> MakeMonitoredBlock(const char* name, COLORREF color)
{
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
    block->SetName(name);
    auto& props = dynamic_cast<CProps_SBL&>(*block->GetProps());
    props.SetExtraFlag(1);
    props.SetExtraCode(static_cast<int>(color));
    return block;
}

/// The value of variable `v` of the object at `k` in the record at `index`.
using TValueOf = std::function<float(int index, int k, int v)>;

/// A steady run of `count` records from iteration `first`, with these objects.
inline void AddSteadyRun(CMonitorData& data, const std::vector<CNodeObj*>& objects, int first,
                         int count, const TValueOf& valueOf, int planned = 20)
{
    auto log = std::make_unique<CIterationLogSteady>();
    log->heatTransfer = true;
    log->maxIterations = planned;
    for (int i = 0; i < count; ++i)
    {
        CIterationLogSteady::TRecord record;
        record.iteration = first + i;
        record.temperature = 1.0 / (i + 1);
        for (int k = 0; k < static_cast<int>(objects.size()); ++k)
            for (int v = 0; v < 3; ++v)
                record.values.push_back(valueOf(i, k, v));
        log->records.push_back(record);
    }
    CSingleLock lock(&data.GetMutex(), true);
    data.AppendLog(std::move(log));
    data.AddProbes(objects, std::vector<CString>(objects.size()));
}

/// A transient run of `count` steps of `step` seconds up to the planned `end`.
inline void AddTransientRun(CMonitorData& data, const std::vector<CNodeObj*>& objects, int count,
                            double step, double end, const TValueOf& valueOf)
{
    auto log = std::make_unique<CIterationLogTransient>();
    log->heatTransfer = true;
    log->endTime = end;
    for (int i = 0; i < count; ++i)
    {
        CIterationLogTransient::TRecord record;
        record.iteration = i + 1;
        record.time = step * (i + 1);
        for (int k = 0; k < static_cast<int>(objects.size()); ++k)
            for (int v = 0; v < 3; ++v)
                record.values.push_back(valueOf(i, k, v));
        log->records.push_back(record);
    }
    CSingleLock lock(&data.GetMutex(), true);
    data.AppendLog(std::move(log));
    data.AddProbes(objects, std::vector<CString>(objects.size()));
}
} // namespace monitor_probes
