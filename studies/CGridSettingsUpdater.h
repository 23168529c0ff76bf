// CGridSettingsUpdater: the walk that records the tolerances of every object grid in a model
// tree before a study case changes the model, so that they can be put back after the case;
// with it, the recording and putting back of the property values a case changes.
#pragma once

#include "document/DocumentParts.h"

#include "model/tree/INodeProcessor.h"

#include <vector>

class CGridGenSettings;
class CGroupObj;
class CNodeObj;
class COptCenterCase;

/// One tolerance record of grid settings: a value per axis and the isotropic flag.
struct TToleranceCopy
{
    double data[3] = {0.0, 0.0, 0.0};
    int isotropic = 1;

    bool operator==(const TToleranceCopy& other) const = default;
};

/// The object grid of a group as it was before a case: the settings and copies of their
/// approximation and grid-threshold tolerances.
struct TSavedGrid
{
    /// Not counted: the study drops the record when the group is deleted.
    CGroupObj* group = nullptr;
    /// The settings the copies were taken from (not counted).
    CGridGenSettings* settings = nullptr;
    TToleranceCopy aTolerance;
    TToleranceCopy eTolerance;
};

/// The grid settings of a group: null when the group has no object grid or its grid has no
/// settings.
CGridGenSettings* GetGroupGridSettings(const CGroupObj* group);
/// Copies the settings' "ATolerance" and "ETolerance" into the record.
void CopyTolerances(const CGridGenSettings& settings, TSavedGrid& record);
/// Puts the record's copies back into the settings.
void RestoreTolerances(const TSavedGrid& record, CGridGenSettings& settings);

class CGridSettingsUpdater : public INodeProcessor
{
public:
    /// Appends to `records`, which must outlive the walk.
    explicit CGridSettingsUpdater(std::vector<TSavedGrid>& records) : m_records(records) {}

    /// For a group with an object grid that has settings, appends a record; always goes on.
    int Process(const NodeTraversal& record) override;

private:
    std::vector<TSavedGrid>& m_records;
};

/// A model value taken before a case is applied.
struct TSavedParamValue
{
    CNodeObj* object = nullptr;
    int property = -1;
    double value = 0.0;
};

/// Records, for every part of `item`, its object's current value of the property; a value the
/// object cannot give is not recorded, since putting back a made-up value would change the
/// model.
void SaveCaseValues(const COptCenterCase& item, std::vector<TSavedParamValue>& saved);
/// Records the tolerances of every object grid in the tree under `root` (none for null).
void SaveGridTolerances(CNodeObj* root, std::vector<TSavedGrid>& saved);
/// Widens the approximation tolerance of the saved grids whose zones have closely spaced lines:
/// for a grid whose group's path (under `modelRoot`) names the zone of any of `close`, m is
/// the smaller of a tenth of `modelScale` and the widest gap of those pairs; when the saved
/// tolerance (first axis) is below m, the grid's settings take m on all three axes,
/// isotropic. True when any grid changed.
bool WidenCloseGridTolerances(const std::vector<TSavedGrid>& grids,
                              const std::vector<TCloseGridLines>& close, const CNodeObj* modelRoot,
                              double modelScale);
/// Puts the values back, last first, then the tolerances into the grids that still have
/// settings.
void RestoreCaseModel(const std::vector<TSavedParamValue>& values,
                      const std::vector<TSavedGrid>& grids);
