// Recording and restoring the tolerances of object grids around a study case.
#include "studies/CGridSettingsUpdater.h"

#include "studies/COptCenterCase.h"

#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeTree.h"

#include <algorithm>
#include <cmath>

namespace
{
TToleranceCopy CopyOf(const TGridAxisValues<double>& values)
{
    TToleranceCopy copy;
    for (int axis = 0; axis < 3; ++axis)
        copy.data[axis] = values.Data[axis];
    copy.isotropic = values.Isotropic;
    return copy;
}

void PutBack(const TToleranceCopy& copy, TGridAxisValues<double>& values)
{
    for (int axis = 0; axis < 3; ++axis)
        values.Data[axis] = copy.data[axis];
    values.Isotropic = copy.isotropic;
}
} // namespace

// Null stands for every case without usable settings: no group, no grid, a grid of another class
// or one without zone settings. Callers skip the group then.
CGridGenSettings* GetGroupGridSettings(const CGroupObj* group)
{
    if (!group)
        return nullptr;
    auto* grid = dynamic_cast<CObjectGrid*>(group->GetObjectGrid());
    if (!grid || !grid->HasZoneSettings())
        return nullptr;
    return &grid->GetSettings();
}

void CopyTolerances(const CGridGenSettings& settings, TSavedGrid& record)
{
    record.aTolerance = CopyOf(settings.ATolerance);
    record.eTolerance = CopyOf(settings.ETolerance);
}

void RestoreTolerances(const TSavedGrid& record, CGridGenSettings& settings)
{
    PutBack(record.aTolerance, settings.ATolerance);
    PutBack(record.eTolerance, settings.ETolerance);
}

bool WidenCloseGridTolerances(const std::vector<TSavedGrid>& grids,
                              const std::vector<TCloseGridLines>& close, const CNodeObj* modelRoot,
                              double modelScale)
{
    bool changed = false;
    for (const TSavedGrid& record : grids)
    {
        if (!record.group || !record.settings)
            continue;
        const CString path = GetNodePath(record.group, modelRoot, true);
        // Stays negative while no pair matches the zone, which keeps "none found" apart from a gap
        // of 0.
        double widest = -1.0;
        // A gap that is infinite or NaN is left out, as it would otherwise spoil the maximum.
        for (const TCloseGridLines& pair : close)
            if (pair.zone == path && std::isfinite(pair.second - pair.first))
                widest = std::max(widest, std::fabs(pair.second - pair.first));
        if (widest < 0.0)
            continue;
        // The gap is capped at a tenth of the model scale: at scale 2, a gap of 0.5 gives 0.2 and
        // one of 0.05 stays.
        const double m = std::min(modelScale / 10.0, widest);
        // Compared with the recorded first axis, not the live settings. The record itself is not
        // touched, so RestoreTolerances can still bring back the old values.
        if (!(record.aTolerance.data[0] < m))
            continue;
        for (double& value : record.settings->ATolerance.Data)
            value = m;
        record.settings->ATolerance.Isotropic = 1;
        changed = true;
    }
    return changed;
}

int CGridSettingsUpdater::Process(const NodeTraversal& record)
{
    // Nodes that are not groups end up with null settings and leave no record.
    CGroupObj* group = record.node ? record.node->AsGroupObj() : nullptr;
    CGridGenSettings* settings = GetGroupGridSettings(group);
    if (settings)
    {
        TSavedGrid saved;
        saved.group = group;
        saved.settings = settings;
        CopyTolerances(*settings, saved);
        m_records.push_back(saved);
    }
    return 1;
}

void SaveCaseValues(const COptCenterCase& item, std::vector<TSavedParamValue>& saved)
{
    saved.clear();
    for (const auto& part : item.parts)
    {
        double value = 0.0;
        // Only parts with an object and a readable value are saved, which is why RestoreCaseModel
        // uses the object without a null test. Saving must come before the case's values are
        // applied.
        if (part->object && part->object->GetParamValue(part->property, value))
            saved.push_back({part->object, part->property, value});
    }
}

void SaveGridTolerances(CNodeObj* root, std::vector<TSavedGrid>& saved)
{
    saved.clear();
    if (!root)
        return;
    CGridSettingsUpdater updater(saved);
    NodeTraversalSetup setup;
    setup.processor = &updater;
    setup.visitGroups = true;
    TraverseNodeTree(setup, root);
}

void RestoreCaseModel(const std::vector<TSavedParamValue>& values,
                      const std::vector<TSavedGrid>& grids)
{
    // Parameters go back first, the last saved one leading, and tolerances after them, so whatever
    // setting a parameter does to a grid, the recorded tolerances have the last word. The saved
    // objects and groups must still exist.
    for (auto saved = values.rbegin(); saved != values.rend(); ++saved)
        (void)saved->object->SetParamValue(saved->property, saved->value);
    for (const TSavedGrid& saved : grids)
        if (CGridGenSettings* settings = GetGroupGridSettings(saved.group))
            RestoreTolerances(saved, *settings);
}
