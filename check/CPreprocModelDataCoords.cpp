// Where the preprocessed model's objects and zones begin and end along an axis: the
// coordinates at which a rectilinear grid should have lines, zone by zone, and the pairs of a
// zone's grid lines that lie closer together than the closely-spaced threshold.
#include "check/CPreprocModelData.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"

#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/INodeMatcher.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace
{
/// Grid lines of the generated grid match a coordinate only exactly (within DBL_EPSILON).
constexpr double kGridLineMatch = 2.220446049250313e-16;
/// The closely-spaced threshold and floor when the project has no settings.
constexpr double kDefaultCloseThreshold = 0.001;
constexpr double kDefaultCloseFloor = 1e-7;

bool IsMatched(const INodeMatcher* matcher, const CPreprocObj& object)
{
    return !matcher || matcher->Matches(object.GetComponent());
}

/// The list InsertSortedCoordinate builds, coordinate by coordinate in the same order, built
/// in a tree: a model's coordinates are many, and a scan of the list for each grows with the
/// square of the model.
class CSortedCoordinates
{
public:
    explicit CSortedCoordinates(double tol) : m_tol(tol) {}

    void Insert(double v)
    {
        // The list's own scan for a negative tolerance, which may leave it out of order.
        if (!(m_tol >= 0.0))
        {
            InsertSortedCoordinate(m_list, v, m_tol);
            return;
        }
        // The scan from the end skips the coordinates c with v < c - tol, which are the
        // last ones of the ordered list; the one before them decides.
        const auto after = m_set.lower_bound(TProbe{v, m_tol});
        if (after == m_set.begin() || v > *std::prev(after) + m_tol)
            m_set.insert(after, v);
    }

    /// The coordinates, ascending.
    void MoveTo(std::vector<double>& list)
    {
        if (!(m_tol >= 0.0))
            list = std::move(m_list);
        else
            list.assign(m_set.begin(), m_set.end());
    }

private:
    struct TProbe
    {
        double v;
        double tol;
    };
    /// Orders the coordinates, and places a probe after every coordinate c with
    /// !(v < c - tol), which are a first part of them.
    struct TOrder
    {
        using is_transparent = void;
        bool operator()(double a, double b) const { return a < b; }
        bool operator()(double c, const TProbe& p) const { return !(p.v < c - p.tol); }
        bool operator()(const TProbe& p, double c) const { return p.v < c - p.tol; }
    };

    double m_tol;
    std::set<double, TOrder> m_set;
    std::vector<double> m_list;
};

/// Whether one of the ascending lines lies within kGridLineMatch of c.
bool HasLineAt(const std::vector<double>& lines, double c)
{
    // line - c grows with the line: the first line not below c by more than the match is
    // the only one that can match.
    const auto it = std::ranges::partition_point(lines, [c](double line)
                                                 { return line - c < -kGridLineMatch; });
    return it != lines.end() && std::fabs(*it - c) <= kGridLineMatch;
}

/// Whether a coordinate lies within the closed extent of the box along the axis.
bool WithinExtent(const TBox3D& box, int axis, double c)
{
    return c >= box.min[axis] && c <= box.max[axis];
}
} // namespace

void InsertSortedCoordinate(std::vector<double>& list, double v, double tol)
{
    for (std::size_t i = list.size(); i-- > 0;)
    {
        const double c = list[i];
        if (v < c - tol)
            continue;
        if (v > c + tol)
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, v);
        return;
    }
    list.insert(list.begin(), v);
}

void CPreprocModelData::GetAxisCoordinates(int axis, std::vector<double>& list,
                                           const INodeMatcher* matcher) const
{
    list.clear();
    if (axis < 0 || axis > 2)
        return;
    CSortedCoordinates coordinates(m_tolerance);
    std::vector<double> planes;
    for (const auto& object : m_objects)
    {
        if (!IsMatched(matcher, *object))
            continue;
        coordinates.Insert(object->m_box.min[axis]);
        coordinates.Insert(object->m_box.max[axis]);
        GetImportedBodyPlanes(*object, axis, planes);
        for (const double c : planes)
            coordinates.Insert(c);
    }
    for (std::size_t z = 1; z < m_zones.size(); ++z)
    {
        coordinates.Insert(m_zones[z]->m_box.min[axis]);
        coordinates.Insert(m_zones[z]->m_box.max[axis]);
    }
    coordinates.MoveTo(list);
}

void CPreprocModelData::GetObjectCoordinates(std::vector<double> (&lists)[3],
                                             const INodeMatcher* matcher) const
{
    for (int axis = 0; axis < 3; ++axis)
        GetAxisCoordinates(axis, lists[axis], matcher);
}

void CPreprocModelData::GetZoneCoordinates(int axis, std::vector<double>& list,
                                           const CPreprocGrid& zone, const INodeMatcher* matcher,
                                           bool checkMode) const
{
    list.clear();
    if (axis < 0 || axis > 2 || m_zones.empty() || &zone == m_zones.front().get())
        return;
    const double tol = m_tolerance;
    const TBox3D& Z = zone.m_box;
    std::vector<double> cutList;
    CSortedCoordinates coordinates(tol);
    std::vector<double> planes;
    const auto insert = [&](const CPreprocObj& object, double c)
    {
        coordinates.Insert(c);
        if (object.m_nKind == PROPS_CUT)
            cutList.push_back(c);
    };
    const auto isOther = [&](const CPreprocGrid& y) { return &y != m_zones.front().get() && &y != &zone; };
    for (const auto& object : m_objects)
    {
        const CPreprocObj& O = *object;
        if (!IsMatched(matcher, O) || O.m_nKind == PROPS_MPO)
            continue;
        const TBox3D& OB = O.m_box;
        if (m_zones.size() <= 2)
        {
            insert(O, OB.min[axis]);
            insert(O, OB.max[axis]);
            GetImportedBodyPlanes(O, axis, planes);
            for (const double c : planes)
                coordinates.Insert(c);
        }
        else if (Z.ContainsBox(OB, tol))
        {
            bool lowOK = true;
            bool highOK = true;
            for (const auto& y : m_zones)
                if (isOther(*y) && y->m_box.ContainsBox(OB, tol) && Z.ContainsBox(y->m_box, tol))
                    lowOK = highOK = false;
            for (const auto& y : m_zones)
            {
                if (!isOther(*y) || !y->m_box.IntersectsTol(OB, tol) || y->m_box.ContainsBox(OB, tol))
                    continue;
                bool across = true;
                for (int k = 0; k < 3; ++k)
                    if (k != axis)
                        across = across && OB.min[k] >= y->m_box.min[k] && OB.max[k] <= y->m_box.max[k];
                if (!across)
                    continue;
                if (WithinExtent(y->m_box, axis, OB.min[axis]))
                    lowOK = false;
                if (WithinExtent(y->m_box, axis, OB.max[axis]))
                    highOK = false;
            }
            if (lowOK)
                insert(O, OB.min[axis]);
            if (highOK)
                insert(O, OB.max[axis]);
        }
        else if (OB.IntersectsTol(Z, tol))
        {
            if (WithinExtent(Z, axis, OB.min[axis]))
                insert(O, OB.min[axis]);
            if (WithinExtent(Z, axis, OB.max[axis]))
                insert(O, OB.max[axis]);
        }
    }
    if (m_zones.size() > 2)
    {
        for (const auto& y : m_zones)
        {
            if (y.get() == m_zones.front().get() || !Z.ContainsBox(y->m_box, tol))
                continue;
            bool direct = true;
            for (const auto& w : m_zones)
                if (w.get() != m_zones.front().get() && w.get() != y.get() && w.get() != &zone &&
                    w->m_box.ContainsBox(y->m_box, tol) && Z.ContainsBox(w->m_box, tol))
                    direct = false;
            if (direct)
            {
                coordinates.Insert(y->m_box.min[axis]);
                coordinates.Insert(y->m_box.max[axis]);
            }
        }
    }
    coordinates.MoveTo(list);
    if (!checkMode)
        return;
    std::vector<CPreprocObj*> objects;
    std::vector<CPreprocGrid*> zones;
    for (const double x : cutList)
    {
        FindItemsAtCoordinate(axis, x, objects, zones, zone);
        if (objects.empty() && zones.empty())
            if (const auto it = std::ranges::find(list, x); it != list.end())
                list.erase(it);
    }
    auto* grids = m_pDocument ? dynamic_cast<IGridsPart*>(m_pDocument->GetGridsPart()) : nullptr;
    std::vector<double> lines;
    if (!grids || !grids->GetZoneGridLines(zone.m_pGrid, axis, lines))
        return;
    std::erase_if(lines, [](double line) { return std::isnan(line); });
    std::ranges::sort(lines);
    std::erase_if(list, [&lines](double c) { return !HasLineAt(lines, c); });
}

void CPreprocModelData::FindItemsAtCoordinate(int axis, double x,
                                              std::vector<CPreprocObj*>& objects,
                                              std::vector<CPreprocGrid*>& zones,
                                              const CPreprocGrid& zone) const
{
    objects.clear();
    zones.clear();
    if (axis < 0 || axis > 2 || m_zones.empty() || &zone == m_zones.front().get())
        return;
    const double tol = m_tolerance;
    const auto atX = [&](const TBox3D& box)
    { return std::fabs(box.min[axis] - x) <= tol || std::fabs(box.max[axis] - x) <= tol; };
    for (CPreprocObj* object : zone.m_zoneObjects)
        if (object->m_nKind != PROPS_MPO && atX(object->m_box))
            objects.push_back(object);
    for (const auto& y : m_zones)
        if (y.get() != m_zones.front().get() && zone.m_box.ContainsBox(y->m_box, tol) && atX(y->m_box))
            zones.push_back(y.get());
    for (const auto& cut : m_objects)
    {
        if (cut->m_nKind != PROPS_CUT || !zone.m_box.ContainsBox(cut->m_box, tol) || !atX(cut->m_box))
            continue;
        if (std::ranges::any_of(zone.m_zoneObjects, [&](const CPreprocObj* p)
                                { return cut->m_box.IntersectsTol(p->m_box, tol) &&
                                         WithinExtent(p->m_box, axis, x); }))
            objects.push_back(cut.Get());
    }
}

void CPreprocModelData::FindCloselySpacedLines(int axis, std::vector<std::pair<double, double>>& pairs,
                                               const CPreprocGrid& zone) const
{
    pairs.clear();
    std::vector<double> list;
    GetZoneCoordinates(axis, list, zone, nullptr, true);
    double extent = zone.m_box.max[axis] - zone.m_box.min[axis];
    const CGlobalSettings* global = m_pDocument ? m_pDocument->GetGlobalSettingsObject() : nullptr;
    if (zone.IsPackageZone() && global)
        extent = global->fLengthScale;
    const CProjectSettings* project = m_pDocument ? m_pDocument->GetProjectSettings() : nullptr;
    const double threshold =
        std::max(extent * (project ? project->fCloseSpacingThreshold : kDefaultCloseThreshold),
                 m_largestExtent * (project ? project->fCloseSpacingMinFactor : kDefaultCloseFloor));
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i] - list[i - 1] < threshold)
            pairs.emplace_back(list[i - 1], list[i]);
}
