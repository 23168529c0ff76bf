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

#include "platform/CString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CCompObj;
class CModelErrorSettings;
class CModelProps;
class INodeMatcher;
class CGroupObj;
class CNodeObj;
class CPreprocGrid;
class CPreprocObj;
class CSorvikDoc;

/// The totals of GetTotals.
struct TPreprocTotals
{
    /// Components counted, covered ones included.
    int count = 0;
    /// Components with a power that is not 0.
    int poweredCount = 0;
    /// W.
    double totalPower = 0.0;
    /// m3.
    double totalVolume = 0.0;
    /// kg.
    double totalMass = 0.0;
};

class CPreprocModelData : public IPreprocModelData, public INodeProcessor
{
public:
    /// `document` owns the data; null for data of a tree outside any document (then no
    /// manipulator defers work, no sun shines and runs are steady).
    explicit CPreprocModelData(CSorvikDoc* document = nullptr);
    ~CPreprocModelData() override;
    CPreprocModelData(const CPreprocModelData&) = delete;
    CPreprocModelData& operator=(const CPreprocModelData&) = delete;

    /// Collects the tree below `root` again unless it is the root of the last rebuild with
    /// the same object id; null empties the data. The data takes a new object id after every
    /// rebuild that ran.
    void Rebuild(CNodeObj* root) override;
    /// Brings the data up to date with the tree of the last rebuild.
    void Update() override;
    /// The conflicts among the document's findings (of the last check run).
    int CountConflicts() override;
    /// Enabled fans (kinds FAN and EFN) that are not failed and have a flow; `axis`, when
    /// given, receives the global axis along which the local z axis of all of them lies, -1
    /// when they differ or there is none.
    int CountActiveFans(int* axis) const;
    int GetActiveFans(int& commonAxis) override { return CountActiveFans(&commonAxis); }

    /// The totals of the components at or below `group` (null: the root of the last
    /// rebuild). Components covered completely by later ones are only counted; those of the
    /// empty kind add power, volume and mass only with `includeEmpty`.
    void GetTotals(TPreprocTotals& totals, const CNodeObj* group, bool includeEmpty) const;
    /// The root that the checks name paths from: the tree the document shows, or the package
    /// while it shows none; without a document the root of the last rebuild.
    CNodeObj* GetCurrentRoot() const;
    /// The first zone (not the root zone) whose group has `path` below `ancestor`, hidden
    /// levels left out; null when none.
    CPreprocGrid* FindZoneByPath(const CString& path, const CNodeObj* ancestor) const;
    /// The sorted coordinates on the axis of every object's box faces, the approximation lines
    /// of imported bodies and the zone boxes' faces, coordinates closer than the tolerance
    /// taken once.
    void GetAnchorCoordinates(int axis, std::vector<double>& out) const;
    /// The same for the objects and zones inside one zone's box.
    void GetRegionAnchorCoordinates(int axis, std::vector<double>& out,
                                    const CPreprocGrid& zone) const;

    int Process(const NodeTraversal& record) override;

    // ---- The model check -----------------------------------------------------------------
    /// Clears the document's findings and runs every check in its fixed order; the counts go
    /// to the status line.
    void RunModelCheck() override;
    void CheckZonalGridRadiation() override;
    int TestZonalGridRadiation(bool silent) override;
    /// The findings of the owning document; null without one.
    CModelErrorSettings* GetModelErrors() const;
    /// Overlapping or touching components, components outside the enclosure and grid zones
    /// that cut objects or each other; the number of conflicts counted.
    int CheckComponentConflicts(CModelErrorSettings& errors);
    /// 0 after adding the conflict of solar radiation without a direction, else 1.
    int CheckSolarDirection();
    /// Global physics and single objects: the number of warnings added.
    int CheckMiscellaneous(CModelErrorSettings& errors);
    /// Fan velocities: (conflicts << 16) | warnings.
    int CheckComponentProperties(CModelErrorSettings& errors);
    /// Very large and very small conductivities: the number of such warnings added.
    int CheckThermalConductivity(CModelErrorSettings& errors);
    /// Property and model faults that stop a run: the number of conflicts added.
    int CheckModelConflicts(CModelErrorSettings& errors);
    /// Grid lines of a zone closer than the closely-spaced threshold: the records added.
    int CheckCloselySpaced(CModelErrorSettings& errors);
    /// Mated faces off their anchor, after dropping mates that lost it: the records added.
    int CheckMates(CModelErrorSettings& errors);

    // ---- Coordinates where grid lines belong -----------------------------------------------
    /// The objects' (those the matcher accepts; all without one) and the zones' box faces on
    /// the axis, with the internal planes of imported bodies, ascending.
    void GetAxisCoordinates(int axis, std::vector<double>& list, const INodeMatcher* matcher) const;
    /// GetAxisCoordinates for the three axes: what the snapping of manipulators asks for.
    void GetObjectCoordinates(std::vector<double> (&lists)[3], const INodeMatcher* matcher) const;
    /// The coordinates on the axis that belong to the zone; `checkMode` keeps those that are
    /// lines of the zone's generated grid.
    void GetZoneCoordinates(int axis, std::vector<double>& list, const CPreprocGrid& zone,
                            const INodeMatcher* matcher, bool checkMode) const;
    /// The objects and zones of `zone` that have a face at x on the axis.
    void FindItemsAtCoordinate(int axis, double x, std::vector<CPreprocObj*>& objects,
                               std::vector<CPreprocGrid*>& zones, const CPreprocGrid& zone) const;
    /// Neighbouring grid lines of the zone closer than the closely-spaced threshold.
    void FindCloselySpacedLines(int axis, std::vector<std::pair<double, double>>& pairs,
                                const CPreprocGrid& zone) const;

    /// The number of zone records; with `htcOnly` only those of heat-transfer-coefficient
    /// zones.
    int GetObjectCount(bool htcOnly) const override;
    /// The pairs the last CheckComponentConflicts handed to the pair tests.
    long long GetPairsTested() const { return m_nPairsTested; }

    /// A new id after every rebuild that ran: holders see that the content changed.
    int GetObjectId() const { return m_nObjectId; }
    CNodeObj* GetRoot() const { return m_pRoot; }
    const std::vector<ObjRefHolder<CPreprocObj>>& GetObjects() const { return m_objects; }
    /// The whole-space zone, the first of GetZones.
    CPreprocGrid* GetRootZone() const { return m_zones.empty() ? nullptr : m_zones[0].get(); }
    const std::vector<std::unique_ptr<CPreprocGrid>>& GetZones() const { return m_zones; }
    const TBox3D& GetModelBox() const { return m_modelBox; }
    /// The largest extent of the model box; 1 without a model.
    double GetModelScale() const override { return m_largestExtent; }
    /// 0.8 times the project's minimum object size; 0 without a model.
    double GetTolerance() const { return m_tolerance; }
    /// The index in GetObjects of the room's floor and ceiling; -1 when none.
    int GetFloorIndex() const { return m_nFloorIndex; }
    int GetCeilingIndex() const { return m_nCeilingIndex; }
    CSorvikDoc* GetDocument() const { return m_pDocument; }
    /// The regions were left uncut because a manipulator was active at the last rebuild.
    bool IsPrecomputePending() const { return m_bPrecomputePending; }
    /// The root that the last rebuild was asked for, and its object id then.
    CNodeObj* GetLastRoot() const { return m_pLastRoot; }
    /// Setting an id that no object carries (-1) forces the next rebuild.
    void SetLastRootId(int id) { m_nLastRootId = id; }

private:
    /// What the checks of single objects read of one object's component and property set.
    /// One pass at the start of a check run reads it for every object, so that the checks
    /// after it do not each fetch the components and sets again: on a large model these no
    /// longer stay in the cache from one check to the next.
    struct TObjectFacts
    {
        /// Null for an object without a component: the checks skip it.
        const CCompObj* component = nullptr;
        const CModelProps* props = nullptr;
        const CGroupObj* parent = nullptr;
        /// The heat power property's largest value, when it has one.
        double heatPower = 0.0;
        /// The power that the totals count for the object (0 when they leave it out).
        double totalsPower = 0.0;
        /// The conductivities the set picks as its largest and its smallest, when it has them.
        double largestConductivity = 0.0;
        double smallestConductivity = 0.0;
        /// The object's kind code.
        std::int16_t kind = -1;
        /// The first axis smaller than 100 nm, and the first smaller than the minimum object
        /// size; -1 when none.
        std::int8_t tinyAxis = -1;
        std::int8_t belowMinimumAxis = -1;
        bool hasHeatPower : 1 = false;
        bool hasLargestConductivity : 1 = false;
        bool hasSmallestConductivity : 1 = false;
        /// A constant power that is not 0 in a set that does not conduct.
        bool powerWithoutConductivity : 1 = false;
        /// A library filter whose thickness along its flow is not its medium's.
        bool filterThicknessWrong : 1 = false;
        /// A plate with the cold-plate option.
        bool coldPlate : 1 = false;
        /// The heat source's power over time cannot be followed by a steady run.
        bool timePowerInSteadyRun : 1 = false;
        /// The heat source's power follows a probe that is no longer in the model.
        bool powerProbeGone : 1 = false;
    };

    /// Reads the facts of every object into m_objectFacts.
    void GatherObjectFacts();
    /// The facts of the running check run; a check called on its own reads them first.
    const std::vector<TObjectFacts>& GetObjectFacts();

    struct TMiscPass;
    /// The miscellaneous checks of one object, gathering in `pass` what the model-wide
    /// checks after them need.
    void CheckMiscObject(std::size_t i, const TObjectFacts& facts, TMiscPass& pass);
    /// The model-wide miscellaneous checks, after the objects'.
    void CheckMiscModel(TMiscPass& pass);
    struct TConflictPass;
    /// The conflict checks of one object, gathering in `pass` what the checks after them need.
    void CheckConflictObject(std::size_t i, const TObjectFacts& facts, TConflictPass& pass);

    void Clear();
    void AddZone(const NodeTraversal& record, CGroupObj& group);
    void AddComponent(const NodeTraversal& record, CCompObj& component);
    void BuildZoneIntersections();
    /// Slice masks, then each region less the later components that cut it, then outlines.
    void PrepareObjectRegions();
    void ComputeSolarShading();
    /// Calls visit(j, candidates) for every object j from the second on, with the earlier
    /// objects whose boxes (enlarged by the tolerance) may meet its own, highest first.
    void ForEachNeighbourPair(const std::function<void(int, std::vector<int>&)>& visit) const;
    /// Lists, unless listed since the boxes last changed, the pairs the conflict check hands
    /// to the pair tests: for every later object the earlier ones that share a slice and come
    /// near enough to meet, lowest first.
    void ListTestedPairs();
    /// The internal planes (approximation grid lines) of an imported body across the axis,
    /// in root coordinates; none for any other object.
    void GetImportedBodyPlanes(const CPreprocObj& object, int axis,
                               std::vector<double>& planes) const;
    /// The heat power the totals count for the object (its heat source's largest power, or a
    /// flux patch's flux over its area); 0 when it has none.
    double GetComponentPower(const CPreprocObj& object, bool transient) const;
    /// The path and name a finding gives the object: its owner's for a part of a
    /// parametric object.
    void GetReportedNode(const CPreprocObj& object, CString& path, CString& name) const;
    /// The coordinates of GetRegionAnchorCoordinates within [low, high] on the axis.
    void CollectAnchorCoordinates(int axis, double low, double high,
                                  std::vector<double>& out) const;

    CSorvikDoc* m_pDocument;
    int m_nObjectId;
    CNodeObj* m_pLastRoot = nullptr;
    int m_nLastRootId = 0;
    CNodeObj* m_pRoot = nullptr;
    TBox3D m_modelBox;
    double m_largestExtent = 1.0;
    double m_tolerance = 0.0;
    std::vector<ObjRefHolder<CPreprocObj>> m_objects;
    /// The indices in m_objects of the fans (kinds FAN and EFN), ascending: the fan checks
    /// read no other object.
    std::vector<int> m_fanIndices;
    /// The box spanning both corners of every object's box: when the enclosure holds it, it
    /// holds every object, and the enclosure check reads no object.
    TBox3D m_cornerHull;
    std::vector<std::unique_ptr<CPreprocGrid>> m_zones;
    bool m_bPrecomputePending = false;
    int m_nFloorIndex = -1;
    int m_nCeilingIndex = -1;
    long long m_nPairsTested = 0;
    /// The pairs of ListTestedPairs: the earlier objects of object j are m_pairEarlier
    /// [m_pairStart[j], m_pairStart[j + 1]). They depend only on the boxes, the slice masks
    /// and the tolerance, so a check run after the first finds them listed.
    std::vector<int> m_pairStart;
    std::vector<int> m_pairEarlier;
    bool m_bPairsListed = false;
    /// One entry per object, valid while m_bRunning.
    std::vector<TObjectFacts> m_objectFacts;
    bool m_bRunning = false;
};

/// The one tolerance of every box comparison of the check and of the approximation: 0.8 times
/// the project's minimum allowed object size.
double PreprocGridTol();
/// The surface areas of the components at or below `group`, each component once.
double SumComponentSurfaceArea(const CNodeObj* group);
/// Inserts v into the ascending list unless a coordinate within tol of it is listed.
void InsertSortedCoordinate(std::vector<double>& list, double v, double tol);

/// The factory the application registers: every document gets data of this class.
class CPreprocModelDataFactory : public IPreprocModelDataFactory
{
public:
    std::unique_ptr<IPreprocModelData> Create(CSorvikDoc* document) const override;
};
