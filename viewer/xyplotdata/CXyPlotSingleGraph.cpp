// CXyPlotSingleGraph: a graph's points and their edits, its stored form and the sampling of
// its variable along the points over the time steps.
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/IXyPlotSource.h"
#include "viewer/xyplotdata/PointArrayCalculator.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

// Keeps an ordered list of user points and turns it into a cached row of samples of one variable.
// Point insertion and the coordinate and time setters clamp to the domain and the step times, and
// the checked forms also step aside from nearly coincident points. Edits that clear m_valid leave
// the old samples in place until ComputeSamples runs. That method lays out positions and times,
// queues the needed values with a calculator, lets the source visit the time steps and then blends
// the results. Document data comes through IXyPlotSource, which may be null.
IMPLEMENT_SERIAL(CXyPlotSingleGraph, CXyPlot, CXyPlotSingleGraph::kSchema | VERSIONABLE_SCHEMA)

namespace
{

constexpr double kToleranceFraction = 1e-4;
const char* const kPointBase = "Point-";

} // namespace

// Sorts its own copy of the values, finds the first one blocking the clamped value, and walks
// outwards from it in both directions until the gaps are wide enough. A distance of exactly the
// tolerance counts as free, since the test is strict. On failure the value may already have been
// clamped, so callers should not use it then.
bool FindFreeValue(double& value, double low, double high, std::vector<double> values,
                   double tolerance)
{
    value = std::max(low, std::min(value, high));
    std::sort(values.begin(), values.end());
    const auto blocked = std::find_if(values.begin(), values.end(),
                                      [&](double v) { return std::fabs(v - value) < tolerance; });
    if (blocked == values.end())
        return true;
    if (low == high)
        return false;
    // With values 4, 5 and 5.5, tolerance 1 and a wanted 5.2, the first blocker is 5. Downwards g
    // goes from 4 to 3, because 4 is still too close to the value 4; upwards f goes from 6 to 6.5.
    // The distances are 2.2 and 1.3, so 6.5 wins.
    const auto i = static_cast<std::size_t>(blocked - values.begin());
    double g = values[i] - tolerance;
    for (std::size_t k = i; k > 0 && g < values[k - 1] + tolerance; --k)
        g = values[k - 1] - tolerance;
    double f = values[i] + tolerance;
    for (std::size_t k = i + 1; k < values.size() && f > values[k] - tolerance; ++k)
        f = values[k] + tolerance;
    // Each side counts only if it lies inside the range; at equal distances the upper one is
    // taken.
    if (g < low)
    {
        if (f > high)
            return false;
        value = f;
    }
    else
        value = (f > high || f - value > value - g) ? g : f;
    return true;
}

CXyPlotSingleGraph::CXyPlotSingleGraph() : CXyPlot(kRenamable | kCheckable | kCollapsed)
{
}

CXyPlotSingleGraph::~CXyPlotSingleGraph() = default;

void CXyPlotSingleGraph::Serialize(CArchive& ar)
{
    // The children must be read first: the point count check and the clamping below work on them.
    // The four integers that follow must keep the same order in both branches.
    SerializePlot(ar, RUNTIME_CLASS(CXyPlotPoint));
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_subdivisions)
           << static_cast<std::int32_t>(m_lineStyle.m_colour)
           << static_cast<std::int32_t>(m_lineStyle.m_width)
           << static_cast<std::int32_t>(m_lineStyle.m_style);
        return;
    }
    std::int32_t subdivisions = 0;
    std::int32_t colour = 0;
    std::int32_t width = 0;
    std::int32_t style = 0;
    ar >> subdivisions >> colour >> width >> style;
    // A graph needs two points to have a segment. The children are removed before the throw, so no
    // partly read points stay behind in this object.
    if (GetPointCount() < 2)
    {
        DeleteAllChildren();
        ar.ThrowException(CArchiveException::genericException);
    }
    // A damaged count would ask for n + (n - 1) s samples: keep it where the setter does.
    m_subdivisions = std::clamp<int>(subdivisions, 0, kMaxSubdivisions);
    SetXyLineStyle(m_lineStyle, static_cast<std::uint32_t>(colour), width, style);
    // Stored points are pulled into the present domain and step range, which may differ from those
    // at saving. Without a source they stay as read.
    if (IXyPlotSource* source = GetSource())
    {
        TPoint3D min;
        TPoint3D max;
        source->GetXyDomainBox(min, max);
        double first = 0.0;
        double last = 0.0;
        GetTimeRange(first, last);
        for (int i = 0; i < GetPointCount(); ++i)
        {
            CXyPlotPoint* point = GetPoint(i);
            TPoint3D p = point->GetPosition();
            for (int a = 0; a < 3; ++a)
                p[a] = std::max(min[a], std::min(p[a], max[a]));
            point->SetPosition(p);
            point->SetTime(std::max(first, std::min(point->GetTime(), last)));
        }
    }
    m_valid = false;
}

std::unique_ptr<CObjManNode> CXyPlotSingleGraph::Clone() const
{
    auto copy = std::make_unique<CXyPlotSingleGraph>();
    CopyPlotTo(*copy);
    copy->m_lineStyle = m_lineStyle;
    copy->m_subdivisions = m_subdivisions;
    return copy;
}

void CXyPlotSingleGraph::ModifyFlags(std::uint32_t clear, std::uint32_t set)
{
    // The flag is sampled before the base call because only the change from set to clear should
    // drop the samples; clearing an already clear flag does nothing here.
    const bool marked = (m_flags & kActive) != 0;
    CXyPlot::ModifyFlags(clear, set);
    if (marked && !(m_flags & kActive))
        DropSamples();
}

void CXyPlotSingleGraph::ToggleFlags(std::uint32_t mask)
{
    const bool marked = (m_flags & kActive) != 0;
    CXyPlot::ToggleFlags(mask);
    if (marked && !(m_flags & kActive))
        DropSamples();
}

void CXyPlotSingleGraph::DropSamples()
{
    // Swapping with an empty vector releases the memory, which clear() would leave allocated.
    std::vector<XySample>().swap(m_samples);
    m_valid = false;
}

void CXyPlotSingleGraph::MoveTo(TPoint3D& point, const TPoint3D& old, bool first, bool final,
                                bool commit, int axis)
{
    CXyPlot::MoveTo(point, old, first, final, commit, axis);
    m_valid = false;
}

void CXyPlotSingleGraph::Translate(const TPoint3D& offset)
{
    for (int i = 0; i < GetPointCount(); ++i)
    {
        CXyPlotPoint* point = GetPoint(i);
        const TPoint3D p = point->GetPosition();
        point->SetPosition({p.x + offset.x, p.y + offset.y, p.z + offset.z});
    }
}

bool CXyPlotSingleGraph::SetVariable(CSVarDescriptor* variable)
{
    // Null is accepted and leaves the graph without a variable, in which case ComputeSamples
    // refuses to run.
    if ((variable && variable->m_category == CSVarDescriptor::kHiddenCategory) ||
        variable == m_variable)
        return false;
    m_variable = variable;
    m_valid = false;
    return true;
}

void CXyPlotSingleGraph::InitDefaults()
{
    IXyPlotSource* source = GetSource();
    m_variable = source ? source->GetXyDefaultVariable() : nullptr;
    m_tag = 0;
    m_horizontal = CXyAxisScale();
    m_horizontal.SetMode(CXyAxisScale::kPointNumber, 0, 0);
    m_vertical = CXyAxisScale();
    m_vertical.SetMode(CXyAxisScale::kVariable, 0, 0);
    m_lineStyle = CXyLineStyle();
    m_subdivisions = 0;
    DeleteAllChildren();
    TPoint3D min;
    TPoint3D max;
    if (source)
        source->GetXyDomainBox(min, max);
    TPoint3D a;
    TPoint3D b;
    for (int axis = 0; axis < 3; ++axis)
    {
        // The two points sit at 45 and 55 percent of each extent, on the box diagonal: for an axis
        // from 0 to 100 that is 45 and 55.
        a[axis] = 0.55 * min[axis] + 0.45 * max[axis];
        b[axis] = 0.45 * min[axis] + 0.55 * max[axis];
    }
    bool clamped = false;
    (void)AddPoint(-1, kPointBase, a, kCurrentTime, clamped);
    (void)AddPoint(-1, kPointBase, b, kCurrentTime, clamped);
    m_valid = false;
}

CXyPlotPoint* CXyPlotSingleGraph::GetPoint(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return dynamic_cast<CXyPlotPoint*>(GetChild(index));
}

// Takes the first and last step as the limits, which relies on step times being in ascending
// order. Without a source or steps both are zero, so a time clamped to this range becomes 0.
void CXyPlotSingleGraph::GetTimeRange(double& first, double& last) const
{
    first = last = 0.0;
    const IXyPlotSource* source = GetSource();
    if (source && source->GetXyStepCount() > 0)
    {
        first = source->GetXyStepTime(0);
        last = source->GetXyStepTime(source->GetXyStepCount() - 1);
    }
}

void CXyPlotSingleGraph::GetTolerances(TPoint3D& tolerance, double& timeTolerance) const
{
    TPoint3D min;
    TPoint3D max;
    if (const IXyPlotSource* source = GetSource())
        source->GetXyDomainBox(min, max);
    // An extent of 100 gives a tolerance of 0.01. A flat axis gives zero, which is why the
    // nearness tests use <= rather than <.
    for (int a = 0; a < 3; ++a)
        tolerance[a] = kToleranceFraction * (max[a] - min[a]);
    double first = 0.0;
    double last = 0.0;
    GetTimeRange(first, last);
    timeTolerance = kToleranceFraction * (last - first);
}

CXyPlotPoint* CXyPlotSingleGraph::AddPoint(int index, const CString& name, const TPoint3D& position,
                                           double time, bool& clamped)
{
    // An empty name is kept empty instead of being numbered.
    const CString unique = name.IsEmpty() ? name : MakeUniqueChildName(name, false);
    return InsertPoint(index, unique, position, time, clamped);
}

CXyPlotPoint* CXyPlotSingleGraph::InsertPoint(int index, const CString& unique,
                                              const TPoint3D& position, double time, bool& clamped)
{
    IXyPlotSource* source = GetSource();
    TPoint3D p = position;
    if (source)
    {
        TPoint3D min;
        TPoint3D max;
        source->GetXyDomainBox(min, max);
        for (int a = 0; a < 3; ++a)
            p[a] = std::max(min[a], std::min(p[a], max[a]));
    }
    double t = time;
    // The marker is compared exactly and must be handled before the range clamp, which would
    // otherwise turn it into the first step's time. With no step loaded the time is 0.
    if (time == kCurrentTime)
        t = source && source->GetXyCurrentStep() >= 0
                ? source->GetXyStepTime(source->GetXyCurrentStep())
                : 0.0;
    else
    {
        double first = 0.0;
        double last = 0.0;
        GetTimeRange(first, last);
        t = std::max(first, std::min(t, last));
    }
    // Replacing the current-time marker by a real time does not count as clamping; only an
    // explicit time that changed does.
    clamped = !(p == position) || (time != kCurrentTime && t != time);
    auto point = std::make_unique<CXyPlotPoint>(GetDocument(), unique, p, t);
    // Ownership passes to the child list; the returned pointer only refers to the point.
    auto* added = static_cast<CXyPlotPoint*>(InsertChild(std::move(point), index));
    m_valid = false;
    return added;
}

CXyPlotPoint* CXyPlotSingleGraph::DuplicatePoint(const CXyPlotPoint* point)
{
    // A null point or one that is not a child of this graph falls back to the last point as the
    // model, and the copy is then appended. An empty graph has no model and yields null.
    int at = point ? IndexOfChild(point) : -1;
    const CXyPlotPoint* model = at >= 0 ? point : GetPoint(GetPointCount() - 1);
    if (!model)
        return nullptr;
    at = at >= 0 ? at + 1 : -1;
    auto copy = std::make_unique<CXyPlotPoint>(*model);
    copy->SetName(MakeUniqueChildName(model->GetName(), false));
    // The copy constructor takes over the flags, so the current mark has to be removed or two
    // points would carry it.
    copy->ModifyFlags(kCurrent, 0);
    auto* added = static_cast<CXyPlotPoint*>(InsertChild(std::move(copy), at));
    m_valid = false;
    return added;
}

bool CXyPlotSingleGraph::DeletePoint(CXyPlotPoint* point)
{
    // Keeps at least two points in the graph: the count must be three or more before a removal.
    if (GetPointCount() < 3 || !point || IndexOfChild(point) < 0)
        return false;
    (void)RemoveChild(point);
    m_valid = false;
    return true;
}

bool CXyPlotSingleGraph::MovePoint(int from, int to)
{
    if (!MoveChild(from, to))
        return false;
    m_valid = false;
    return true;
}

bool CXyPlotSingleGraph::ReplacePoints(const std::vector<TPointData>& points, bool& clamped)
{
    clamped = false;
    if (points.size() < 2)
        return false;
    IXyPlotSource* source = GetSource();
    // If one of the points is the current object, the graph takes its place before the points are
    // deleted; otherwise the source would keep a pointer to a deleted node.
    if (source)
    {
        CObjManNode* current = source->GetXyCurrentObject();
        if (current && current->GetParent() == this)
            source->SetXyCurrentObject(this);
    }
    DeleteAllChildren();
    // The names are made unique in one pass: asking the children for every point would take
    // time growing with the square of the count.
    std::set<std::string> taken;
    std::map<std::string, long long> next;
    for (const TPointData& data : points)
    {
        bool one = false;
        const CString name =
            data.m_name.IsEmpty() ? data.m_name : MakeUniqueName(data.m_name, false, taken, next);
        (void)InsertPoint(-1, name, data.m_position, data.m_time, one);
        // One clamped entry is enough to report clamping for the whole replacement.
        clamped = clamped || one;
    }
    m_valid = false;
    return true;
}

// Collects the axis coordinates of those points that match this one in time and on the other two
// axes, within tolerance. Only they could coincide with it after a move along this axis. If one is
// too close to the wanted value the search for a free place runs, otherwise the value is just
// clamped.
bool CXyPlotSingleGraph::ConstrainCoordinate(int axis, double& value, const CXyPlotPoint* point,
                                             bool check) const
{
    TPoint3D min;
    TPoint3D max;
    if (const IXyPlotSource* source = GetSource())
        source->GetXyDomainBox(min, max);
    TPoint3D tolerance;
    double timeTolerance = 0.0;
    GetTolerances(tolerance, timeTolerance);
    std::vector<double> values;
    bool taken = false;
    if (check && point)
    {
        const TPoint3D& p = point->GetPosition();
        for (int i = 0; i < GetPointCount(); ++i)
        {
            const CXyPlotPoint* other = GetPoint(i);
            if (!other || other == point)
                continue;
            const TPoint3D& q = other->GetPosition();
            bool near = std::fabs(other->GetTime() - point->GetTime()) <= timeTolerance;
            for (int a = 0; a < 3 && near; ++a)
                if (a != axis)
                    near = std::fabs(q[a] - p[a]) <= tolerance[a];
            if (!near)
                continue;
            // Every such neighbour is collected, not just the colliding one, because stepping off
            // one may land on the next.
            values.push_back(q[axis]);
            taken = taken || std::fabs(q[axis] - value) < tolerance[axis];
        }
    }
    if (taken)
        return FindFreeValue(value, min[axis], max[axis], values, tolerance[axis]);
    value = std::max(min[axis], std::min(value, max[axis]));
    return true;
}

// Mirrors ConstrainCoordinate with the roles exchanged: rivals are the points close on all three
// axes, and their times are what must be avoided.
bool CXyPlotSingleGraph::ConstrainTime(double& value, const CXyPlotPoint* point, bool check) const
{
    TPoint3D tolerance;
    double timeTolerance = 0.0;
    GetTolerances(tolerance, timeTolerance);
    double first = 0.0;
    double last = 0.0;
    GetTimeRange(first, last);
    std::vector<double> times;
    bool taken = false;
    if (check && point)
    {
        for (int i = 0; i < GetPointCount(); ++i)
        {
            const CXyPlotPoint* other = GetPoint(i);
            if (!other || other == point)
                continue;
            bool near = true;
            for (int a = 0; a < 3; ++a)
                near = near &&
                       std::fabs(other->GetPosition()[a] - point->GetPosition()[a]) <= tolerance[a];
            if (!near)
                continue;
            times.push_back(other->GetTime());
            // With a single step the tolerance is zero: an equal time is still taken.
            taken = taken || std::fabs(other->GetTime() - value) <= timeTolerance;
        }
    }
    // When first and last are equal there is no other time to move to, so a taken time is refused
    // outright.
    if (taken)
        return first != last && FindFreeValue(value, first, last, times, timeTolerance);
    value = std::max(first, std::min(value, last));
    return true;
}

// The value is constrained before it is compared, so false covers both a refusal and a request
// that ends at the present coordinate. In neither case are the samples invalidated.
bool CXyPlotSingleGraph::SetPointCoordinate(CXyPlotPoint* point, int axis, double value, bool check)
{
    if (!point || axis < 0 || axis > 2 || IndexOfChild(point) < 0)
        return false;
    if (!ConstrainCoordinate(axis, value, point, check))
        return false;
    TPoint3D p = point->GetPosition();
    if (p[axis] == value)
        return false;
    p[axis] = value;
    point->SetPosition(p);
    m_valid = false;
    return true;
}

bool CXyPlotSingleGraph::SetPointCoordinateAt(int index, double value, int axis, bool check)
{
    return SetPointCoordinate(GetPoint(index), axis, value, check);
}

bool CXyPlotSingleGraph::SetPointTime(int index, double value)
{
    CXyPlotPoint* point = GetPoint(index);
    // The check is off here: the time is clamped to the steps but may equal that of a point at the
    // same place.
    if (!point || !ConstrainTime(value, point, false) || point->GetTime() == value)
        return false;
    point->SetTime(value);
    m_valid = false;
    return true;
}

// A label does not influence the sampled values, so the matching sample is patched instead of
// invalidating the whole set.
bool CXyPlotSingleGraph::SetPointLabel(int index, const CString& name)
{
    CXyPlotPoint* point = GetPoint(index);
    if (!point || point->GetName() == name)
        return false;
    point->SetName(name);
    if (m_valid)
    {
        // Each point is followed by its segment's intermediate samples, so points lie
        // m_subdivisions + 1 apart: with 3 subdivisions, point 2 is sample 8.
        const std::size_t sample =
            static_cast<std::size_t>(index) * static_cast<std::size_t>(m_subdivisions + 1);
        if (sample < m_samples.size())
            m_samples[sample].m_name = name;
    }
    return true;
}

void CXyPlotSingleGraph::SetIntermediateCount(int n)
{
    n = std::clamp(n, 0, kMaxSubdivisions);
    if (n == m_subdivisions)
        return;
    m_subdivisions = n;
    m_valid = false;
}

bool CXyPlotSingleGraph::SetLineStyle(const CXyLineStyle& style)
{
    if (style == m_lineStyle)
        return false;
    m_lineStyle = style;
    return true;
}

void CXyPlotSingleGraph::CopySettingsFrom(const CXyPlotSingleGraph& other)
{
    // Copying from itself would delete the very points that are about to be copied.
    if (&other == this)
        return;
    m_subdivisions = other.m_subdivisions;
    m_lineStyle = other.m_lineStyle;
    CopyPlotFieldsFrom(other);
    DeleteAllChildren();
    for (int i = 0; i < other.GetPointCount(); ++i)
        if (const CXyPlotPoint* point = other.GetPoint(i))
            InsertChild(std::make_unique<CXyPlotPoint>(*point));
    m_flags = other.m_flags;
    m_name = other.m_name;
    m_valid = false;
}

// Works in three passes: place the samples and queue their value requests, have the source visit
// the steps, then interpolate in time. The variable is tested before the cache, so a graph without
// one fails even when its samples are still valid.
bool CXyPlotSingleGraph::ComputeSamples()
{
    if (!m_variable)
        return false;
    if (m_valid)
        return true;
    IXyPlotSource* source = GetSource();
    const int n = GetPointCount();
    const int s = m_subdivisions;
    // Three points with 3 subdivisions give 3 + 2 * 3 = 9 samples. No intermediate samples follow
    // the last point.
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n + (n - 1) * s) : 0;
    m_samples.assign(count, XySample());
    struct TScratch
    {
        double m_earlier = 0.0;
        double m_later = 0.0;
        double m_fraction = 0.0;
    };
    // Sized in full before the requests are made, because the calculator is handed addresses
    // inside it; growing the vector later would invalidate them.
    std::vector<TScratch> scratch(count);
    const int m = source ? source->GetXyStepCount() : 0;
    std::vector<double> times(static_cast<std::size_t>(std::max(m, 0)));
    for (int k = 0; k < m; ++k)
        times[static_cast<std::size_t>(k)] = source->GetXyStepTime(k);
    PointArrayCalculator calculator(m, m_variable);

    std::size_t at = 0;
    for (int j = 0; j < n; ++j)
    {
        const CXyPlotPoint* point = GetPoint(j);
        const CXyPlotPoint* next = j + 1 < n ? GetPoint(j + 1) : nullptr;
        for (int k = 0; k <= (next ? s : 0); ++k, ++at)
        {
            XySample& sample = m_samples[at];
            if (k == 0)
            {
                sample.m_kind = 0;
                sample.m_position = point->GetPosition();
                sample.m_time = point->GetTime();
                sample.m_name = point->GetName();
            }
            else
            {
                // With 3 subdivisions the weights are 0.25, 0.5 and 0.75. The end points are
                // excluded, as each is written by its own k == 0 pass. Position and time use the
                // same weight.
                const double w = static_cast<double>(k) / (s + 1);
                const TPoint3D& a = point->GetPosition();
                const TPoint3D& b = next->GetPosition();
                sample.m_kind = 1;
                sample.m_position = {a.x + w * (b.x - a.x), a.y + w * (b.y - a.y),
                                     a.z + w * (b.z - a.z)};
                sample.m_time = w * next->GetTime() + (1.0 - w) * point->GetTime();
            }
            // Without steps there is nothing to request and the lookup below would have no element
            // to point at. The function then fails after the loop.
            if (m == 0)
                continue;
            TScratch& slot = scratch[at];
            // Finds the first step not earlier than the sample, which needs ascending times.
            // Samples outside the range take the first or last step's time, so nothing is
            // extrapolated.
            auto bound = std::lower_bound(times.begin(), times.end(), sample.m_time);
            double time = sample.m_time;
            if (bound == times.end())
            {
                bound = times.end() - 1;
                time = times.back();
            }
            else if (bound == times.begin())
                time = times.front();
            const int p = static_cast<int>(bound - times.begin());
            // An exact hit needs only one step. The zero fraction also tells the final pass to
            // ignore m_later, which no request fills in this case.
            if (time == *bound)
            {
                slot.m_fraction = 0.0;
                calculator.AddRequest(p, sample.m_position, &slot.m_earlier);
            }
            else
            {
                // Here p is at least 1, since a hit on the first step went the other way. For
                // steps at 0, 10 and 20 and a time of 12.5, p is 2, t0 is 10 and the fraction is
                // 0.25, so the result is 0.75 of the earlier value plus 0.25 of the later.
                const double t0 = times[static_cast<std::size_t>(p - 1)];
                slot.m_fraction = (time - t0) / (*bound - t0);
                calculator.AddRequest(p - 1, sample.m_position, &slot.m_earlier);
                calculator.AddRequest(p, sample.m_position, &slot.m_later);
            }
        }
    }

    const bool visited =
        m > 0 && source && source->VisitXySteps(calculator, calculator.GetFirstStep());
    // Samples already have positions and names but no usable values at this point, so they are
    // dropped rather than left half filled.
    if (!visited)
    {
        DropSamples();
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const TScratch& slot = scratch[i];
        m_samples[i].m_value = slot.m_fraction == 0.0 ? slot.m_earlier
                                                      : slot.m_earlier * (1.0 - slot.m_fraction) +
                                                            slot.m_later * slot.m_fraction;
    }
    // Counts completed computations only; a call answered from valid samples or one that failed
    // leaves it unchanged.
    ++m_computeCount;
    m_valid = true;
    return true;
}
