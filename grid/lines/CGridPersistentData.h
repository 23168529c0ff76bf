// CGridPersistentData: the model's grid as project files stored it before the grid lines lived
// in the object grids of the model tree: the generation settings and the user's line
// coordinates per axis. Reading such a file applies it to the model root's object grid
// (CObjectGrid::ApplyPersistentData); current files do not contain it.
#pragma once

#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridPersistentNodes.h"

#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

#include <cstdint>
#include <vector>

class CGroupObj;

class CGridPersistentData : public CObjBase
{
    DECLARE_SERIAL(CGridPersistentData)

public:
    static constexpr unsigned int kSchema = 2;

    /// The settings, made with the defaults when there are none.
    CGridGenSettings& GetSettings();
    /// The lines of axis 0..2, made empty when there are none.
    CGridPersistentNodes& GetNodes(int axis);
    bool HasSettings() const { return static_cast<bool>(m_settings); }
    bool HasNodes(int axis) const { return static_cast<bool>(m_nodes[axis]); }

    /// New default settings of a manual grid and new lists holding the given coordinates:
    /// what the reader of old project files builds from the lines it finds.
    void SetFromLines(const std::vector<double>& x, const std::vector<double>& y,
                      const std::vector<double>& z);

    /// Schema 2: the settings (or the null object) and the three lists. Schemas 1 and 0 also
    /// held a selected line and the insertion settings, which are read and dropped, and the
    /// automatic flag apart from the settings (schema 0 stored both settings records in place,
    /// without class tags).
    void Serialize(CArchive& ar) override;

private:
    ObjRefHolder<CGridGenSettings> m_settings;
    ObjRefHolder<CGridPersistentNodes> m_nodes[3];
};

/// Where a project file of the packed version holds the old grid record.
enum class EGridPersistentDataPlace
{
    /// Right after the model tree, before the global settings (one CGridPersistentData).
    AfterModelTree,
    /// Right after the solver settings (one CGridPersistentData, then the grid UI record).
    AfterSolverSettings,
    /// Nowhere: the lines are in the object grids.
    None,
};

/// Files below 3.51.0070 hold it after the model tree; up to 4.50.0179 after the solver
/// settings; later ones not at all.
EGridPersistentDataPlace GetGridPersistentDataPlace(std::uint32_t packedVersion);

/// Applies the record to the model root's object grid, making one when the root has none.
/// False when no grid can be had (no factory registered).
bool ApplyGridPersistentData(CGroupObj& modelRoot, CGridPersistentData& data);
