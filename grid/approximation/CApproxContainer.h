// CApproxContainer: the shape approximation of a preprocessed model. Every component becomes
// axis-aligned boxes (fragments) whose faces are edges that grid lines must represent; the
// boxes are cut where they cross grid-zone boundaries and sorted into the zone that holds
// them, and every face gets the window within which a line may stand for it. Once the grid
// structure has put every edge on its anchor line, the container works out how much of each
// box survived on the grid.
#pragma once

#include "grid/approximation/CApproxFragment.h"

#include <memory>
#include <vector>

class CPreprocModelData;

class CApproxContainer
{
public:
    CApproxContainer() = default;
    ~CApproxContainer();
    CApproxContainer(const CApproxContainer&) = delete;
    CApproxContainer& operator=(const CApproxContainer&) = delete;

    /// Deletes the groups and the zone tree with every fragment.
    void Clear();
    /// The approximation of the model: fragments, cutting at zones, zone assignment, windows.
    void Build(CPreprocModelData& model);
    /// The snapped volumes of the fragments and the groups' totals, from the edges' lines.
    void UpdateVolumes();

    /// The zone fragment of the root record; null before a build.
    CApproxFragmentZone* GetRoot() const { return m_pRoot.get(); }
    const std::vector<std::unique_ptr<FragmentGroup>>& GetGroups() const { return m_groups; }

private:
    using WorkList = std::vector<std::unique_ptr<CApproxFragmentObj>>;

    void SplitFragmentsAtZones(const CPreprocGrid& record, WorkList& work, double t);
    void AssignFragmentsToZones(CApproxFragmentZone& zone, WorkList& work, double t);
    void SetSnapWindows(CApproxFragmentZone& zone, double scale);
    FragmentGroup* AddGroup(CPreprocObj* object);

    std::vector<std::unique_ptr<FragmentGroup>> m_groups;
    std::unique_ptr<CApproxFragmentZone> m_pRoot;
    /// Fragments that no zone took: kept with a volume of 0 until the next build.
    WorkList m_unplaced;
    /// The number the next fragment of the build takes.
    int m_nextSequence = 0;
};
