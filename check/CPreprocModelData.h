// CPreprocModelData: a flat, geometric copy of one model tree for the model check and for the
// solver preparation: every enabled component as a record with its box in root coordinates,
// and every grid zone (a group with its own object grid) as a record of the zones' nesting
// tree, with a record for the common part of every two overlapping sibling zones. The rebuild
// is lazy: it does nothing while the root and the root's object id are those of the last one.
#pragma once

#include "document/DocumentParts.h"
#include "model/tree/INodeProcessor.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"

#include <memory>
#include <vector>

class CCompObj;
class CGroupObj;
class CNodeObj;
class CPreprocGrid;
class CPreprocObj;

class CPreprocModelData : public IPreprocModelData, public INodeProcessor
{
public:
    CPreprocModelData();
    ~CPreprocModelData() override;
    CPreprocModelData(const CPreprocModelData&) = delete;
    CPreprocModelData& operator=(const CPreprocModelData&) = delete;

    /// Collects the tree below `root` again unless it is the root of the last rebuild with
    /// the same object id; null empties the data. The data takes a new object id after every
    /// rebuild that ran.
    void Rebuild(CNodeObj* root) override;
    /// Brings the data up to date with the tree of the last rebuild.
    void Update() override;
    /// No conflict checks are made yet.
    int CountConflicts() override { return 0; }
    /// Enabled fans (kinds FAN and EFN) that are not failed and have a flow; `commonAxis` is
    /// the global axis along which the local z axis of all of them lies, -1 when they differ
    /// or there is none.
    int GetActiveFans(int& commonAxis) override;

    int Process(const NodeTraversal& record) override;

    /// The number of zone records; with `htcOnly` only those of heat-transfer-coefficient
    /// zones.
    int GetObjectCount(bool htcOnly) const;

    /// A new id after every rebuild that ran: holders see that the content changed.
    int GetObjectId() const { return m_nObjectId; }
    CNodeObj* GetRoot() const { return m_pRoot; }
    const std::vector<ObjRefHolder<CPreprocObj>>& GetObjects() const { return m_objects; }
    /// The whole-space zone, the first of GetZones.
    CPreprocGrid* GetRootZone() const { return m_zones.empty() ? nullptr : m_zones[0].get(); }
    const std::vector<std::unique_ptr<CPreprocGrid>>& GetZones() const { return m_zones; }
    const TBox3D& GetModelBox() const { return m_modelBox; }
    /// The largest extent of the model box; 1 without a model.
    double GetModelScale() const { return m_largestExtent; }
    /// 0.8 times the project's minimum object size; 0 without a model.
    double GetTolerance() const { return m_tolerance; }
    int GetFloorIndex() const { return m_nFloorIndex; }
    int GetCeilingIndex() const { return m_nCeilingIndex; }
    /// The root that the last rebuild was asked for, and its object id then.
    CNodeObj* GetLastRoot() const { return m_pLastRoot; }
    /// Setting an id that no object carries forces the next rebuild.
    void SetLastRootId(int id) { m_nLastRootId = id; }

private:
    void Clear();
    void AddZone(const NodeTraversal& record, CGroupObj& group);
    void AddComponent(const NodeTraversal& record, CCompObj& component);
    void BuildZoneIntersections();

    int m_nObjectId;
    CNodeObj* m_pLastRoot = nullptr;
    int m_nLastRootId = 0;
    CNodeObj* m_pRoot = nullptr;
    TBox3D m_modelBox;
    double m_largestExtent = 1.0;
    double m_tolerance = 0.0;
    std::vector<ObjRefHolder<CPreprocObj>> m_objects;
    std::vector<std::unique_ptr<CPreprocGrid>> m_zones;
    int m_nFloorIndex = -1;
    int m_nCeilingIndex = -1;
};

/// The factory the application registers: every document gets data of this class.
class CPreprocModelDataFactory : public IPreprocModelDataFactory
{
public:
    std::unique_ptr<IPreprocModelData> Create() const override;
};
