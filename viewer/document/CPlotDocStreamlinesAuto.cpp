// CPlotDocStreamlines: the automatic flow pictures: streamlines seeded where the flow enters,
// leaves or is driven, around powered components and then wherever those streamlines do not reach;
// the regular seed lattice; and the repeat of the last streamline command.
#include "viewer/document/CPlotDocStreamlines.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/commands/ViewerCommandIds.h"

#include "viewer/document/IPlotProgressHost.h"
#include "viewer/document/IPlotSceneView.h"

#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/reader/IPlotLoadProgress.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "platform/CStringTable.h"
#include "platform/window/CWaitCursor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{

constexpr unsigned int kIdsCreatingStreamlines = 462;
constexpr unsigned int kIdsAutomaticGroup = 468;
/// Plot-file types that seed on their plane: opening, fan, vent, planar resistance, flow source.
constexpr int kEnclosureOpening = 2;
constexpr int kFan = 4;
constexpr int kEnclosureVent = 5;
constexpr int kPlanarResistance = 9;
constexpr int kFlowSource = 16;
/// The device parameter of a component's power.
constexpr int kPowerParam = 24;
/// The tree icon of a CRAC unit's group: its seeds are never thinned out.
constexpr int kCracGroupImage = 54;
/// A variable whose flag word is exactly this has surface values only.
constexpr std::uint32_t kSurfaceOnlyFlags = 0x4;
/// The palette's bins and the share a bin needs to count for the palette range.
constexpr int kPaletteBins = 256;
constexpr double kPaletteBinShare = 0.99 / 256.0;

struct TAutoSeed
{
    TPoint3D point;
    const CObjManGroup* owner = nullptr;
};

bool InsideBox(const TPoint3D& p, const TPoint3D& low, const TPoint3D& high)
{
    for (int a = 0; a < 3; ++a)
        if (!(p[a] >= low[a] && p[a] <= high[a]))
            return false;
    return true;
}

/// The two axes of a plane across `axis`, in the order their seeds are laid out.
void InPlaneAxes(int axis, int& first, int& second)
{
    first = (axis + 1) % 3;
    second = (axis + 2) % 3;
}

/// The domain box of a run and its extent per axis.
struct TSeedBox
{
    TPoint3D low;
    TPoint3D high;
    double extent[3];
};

/// The group a component's streamlines go with.
using TSeedOwner = std::function<const CObjManGroup*(const CPlotComponent&)>;

/// Seeds where the flow enters, leaves or is driven: on the plane of each opening, fan, vent,
/// planar resistance and flow source (both sides of a source), `v` into the flow, about `u`
/// seeds across the domain's extent along each axis of the plane.
void AddFlowSeeds(const std::vector<std::unique_ptr<CPlotComponent>>& components,
                  const TSeedBox& box, int u, double v, const TSeedOwner& ownerOf,
                  std::vector<TAutoSeed>& seeds)
{
    const TPoint3D& low = box.low;
    const TPoint3D& high = box.high;
    const double* extent = box.extent;
    for (const std::unique_ptr<CPlotComponent>& part : components)
    {
        const int type = part->GetType();
        if (type != kEnclosureOpening && type != kFan && type != kEnclosureVent &&
            type != kPlanarResistance && type != kFlowSource)
            continue;
        const TPoint3D& pLow = part->GetLowerCorner();
        const TPoint3D& pHigh = part->GetUpperCorner();
        const int h = std::clamp(part->GetAxis(), 0, 2);
        int first = 0;
        int second = 0;
        InPlaneAxes(h, first, second);
        int counts[3] = {0, 0, 0};
        for (int a : {first, second})
            counts[a] =
                extent[a] > 0.0 ? static_cast<int>(u * (pHigh[a] - pLow[a]) / extent[a]) + 2 : 2;
        const CGrid* grid = part->GetGrid();
        const bool atUpperEnd = part->IsOnDomainBoundary() && grid &&
                                part->GetIndexBox()[2 * h + 1] == grid->GetLineCount(h) - 1;
        const double step = atUpperEnd ? -v : v;
        const CObjManGroup* owner = ownerOf(*part);
        double q = 0.5 * (pLow[h] + pHigh[h]);
        const int passes = type == kFlowSource ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
        {
            q += step;
            if (pass == 1)
                q -= 3.0 * v;
            for (int i = 1; i <= counts[first]; ++i)
                for (int j = 1; j <= counts[second]; ++j)
                {
                    TPoint3D seed;
                    seed[h] = q;
                    seed[first] =
                        pLow[first] + (i - 0.5) * (pHigh[first] - pLow[first]) / counts[first];
                    seed[second] =
                        pLow[second] + (j - 0.5) * (pHigh[second] - pLow[second]) / counts[second];
                    if (InsideBox(seed, low, high))
                        seeds.push_back({seed, owner});
                }
        }
    }
}

/// Seeds around powered components: on both sides of each face, a part's half size away.
void AddPowerSeeds(const std::vector<std::unique_ptr<CPlotComponent>>& components,
                   const TSeedBox& box, const TSeedOwner& ownerOf, std::vector<TAutoSeed>& seeds)
{
    const TPoint3D& low = box.low;
    const TPoint3D& high = box.high;
    for (const std::unique_ptr<CPlotComponent>& part : components)
    {
        const CDeviceParamValues* values = part->GetDeviceParams(-1);
        double power = 0.0;
        if (!values || !values->FindValue(kPowerParam, power) || power == 0.0)
            continue;
        const TPoint3D& pLow = part->GetLowerCorner();
        const TPoint3D& pHigh = part->GetUpperCorner();
        TPoint3D centre;
        TPoint3D size;
        for (int a = 0; a < 3; ++a)
        {
            centre[a] = 0.5 * (pLow[a] + pHigh[a]);
            size[a] = pHigh[a] - pLow[a];
        }
        const CObjManGroup* owner = ownerOf(*part);
        for (int a = 0; a < 3; ++a)
            for (int side = 0; side < 2; ++side)
            {
                TPoint3D face = centre;
                face[a] = side == 0 ? pLow[a] - size[a] / 2 : pHigh[a] + size[a] / 2;
                if (!InsideBox(face, low, high))
                    continue;
                int first = 0;
                int second = 0;
                InPlaneAxes(a, first, second);
                for (int b : {first, second})
                    for (double f : {-0.3, 0.3})
                    {
                        TPoint3D seed = face;
                        seed[b] = centre[b] + f * size[b];
                        if (InsideBox(seed, low, high))
                            seeds.push_back({seed, owner});
                    }
            }
    }
}

/// Traces the group's streamlines and marks the automatic grid's cells (counted from `low`,
/// `cell` wide, `n` per axis) that their points reach; `values` gets the points' values.
void MarkReachedCells(CObjManGroup& group, const TStreamTransform& transform, const TPoint3D& low,
                      const double cell[3], int n, std::vector<char>& reached,
                      std::vector<double>& values)
{
    for (int c = 0; c < group.GetChildCount(); ++c)
    {
        auto* node = dynamic_cast<CObjManStreamtrace*>(group.GetChild(c));
        if (!node || !node->GetStreamtrace())
            continue;
        CPlotStreamtrace* line = node->GetStreamtrace();
        line->Update(transform);
        for (const TStreamtracePoint& point : line->GetPoints())
        {
            values.push_back(point.value);
            long long index[3];
            bool inside = true;
            for (int a = 0; a < 3 && inside; ++a)
            {
                if (!(cell[a] > 0.0))
                {
                    index[a] = 0;
                    continue;
                }
                const double at = std::ceil((point.position[a] - low[a]) / cell[a]) - 1.0;
                inside = at >= 0.0 && at < n;
                index[a] = inside ? static_cast<long long>(at) : 0;
            }
            if (inside)
                reached[static_cast<std::size_t>(index[0] + n * (index[1] + n * index[2]))] = 1;
        }
    }
}

/// The palette range of the colouring variable from the values of the automatic streamlines:
/// the bins of the domain range holding at least a share of the values; false when none does
/// (or there is nothing to bin).
bool FindAutoPaletteRange(const CSVarDescriptor& coloring, const std::vector<double>& values,
                          double& rangeLow, double& rangeHigh)
{
    if (values.empty() || !(coloring.m_domainMax > coloring.m_domainMin))
        return false;
    const double lo = coloring.m_domainMin;
    const double hi = coloring.m_domainMax;
    std::vector<std::size_t> bins(kPaletteBins, 0);
    for (double value : values)
    {
        const double at = (value - lo) * 255.0 / (hi - lo);
        const int bin = !(at >= 0.0) ? 0 : at > 255.0 ? 255 : static_cast<int>(at);
        ++bins[static_cast<std::size_t>(bin)];
    }
    int first = -1;
    int last = -1;
    for (int b = 0; b < kPaletteBins - 1; ++b)
        if (static_cast<double>(bins[static_cast<std::size_t>(b)]) / values.size() >=
            kPaletteBinShare)
        {
            if (first < 0)
                first = b;
            last = b;
        }
    if (first < 0)
        return false;
    rangeLow = lo + first / (255.0 / (hi - lo));
    rangeHigh = lo + (last + 1) / (255.0 / (hi - lo));
    return true;
}

/// The automatic streamlines of a run, its progress window and its cancel: what both seeding
/// loops share.
class CAutoSeeder
{
public:
    CAutoSeeder(CPlotDocStreamlines& doc, CObjManGroup& group, IPlotLoadProgress* progress)
        : m_doc(doc), m_group(group), m_progress(progress)
    {
    }

    /// Shows `done` of `total`; false when the user cancelled.
    bool Report(std::size_t done, std::size_t total)
    {
        if (!m_progress || total == 0)
            return true;
        return m_progress->SetPercent(static_cast<int>(done * 100 / total));
    }

    void Create(const TPoint3D& seed)
    {
        if (CPlotStreamtrace* line =
                m_doc.CreateStreamline(nullptr, &m_group, nullptr, false, &seed, false))
            line->SetGenerated(true);
    }

private:
    CPlotDocStreamlines& m_doc;
    CObjManGroup& m_group;
    IPlotLoadProgress* m_progress;
};

} // namespace

void CPlotDocStreamlines::SetAutoStreamlineLook(unsigned int command, double scale)
{
    CStreamtraceSettings& s = *m_streamtraceSettings;
    s.m_streamlineType = command == kAnimateRibbonsCommand ? 1
                         : command == kAnimateRodsCommand  ? 2
                                                           : 0;
    s.m_injectorType = 2;
    s.m_ribbonWidth = 0.2 / scale;
    s.m_rodDiameter = 0.2 / scale;
    s.m_ribbonRodLength = 0.6 / scale;
    s.m_particlesFrequency = 2.0 / scale;
    s.m_arrowheadsSize = 0.1 / scale;
    s.m_opacity = command == kSeedLatticeCommand ? 48 : 128;
    s.m_lastStreamlineCommand = static_cast<int>(command);
}

CSVarDescriptor* CPlotDocStreamlines::FindAutoColoringVariable() const
{
    for (const char* title : {"Temperature", "Velocity Magnitude"})
        for (const std::unique_ptr<CSVarDescriptor>& variable : m_doc.GetData().m_scalars)
            if (variable->m_flags != kSurfaceOnlyFlags && variable->m_title == title)
                return variable.get();
    return nullptr;
}

bool CPlotDocStreamlines::OnAutoVisualize(unsigned int command)
{
    if (!m_doc.GetVariablePart().GetVelocityVariable() || !m_tracingContext ||
        !m_doc.GetStreamlines())
        return false;
    m_busy = true;
    const std::array<TPoint3D, 3>& box = m_doc.GetDomainBox();
    const TPoint3D low = box[0];
    const TPoint3D high = box[1];
    double extent[3];
    for (int a = 0; a < 3; ++a)
        extent[a] = high[a] - low[a];
    const double largest = std::max({extent[0], extent[1], extent[2]});
    const double smallest = std::min({extent[0], extent[1], extent[2]});
    const double scale = smallest > 0.0 ? (largest / smallest) / 30.0 + 1.0 : 1.0;
    SetAutoStreamlineLook(command, scale);
    CSVarDescriptor* coloring = FindAutoColoringVariable();
    m_streamtraceSettings->m_scalarVariable = coloring ? coloring->m_name : CString();

    // The automatic grid is at least one cell per axis; a stored size below that (or far
    // beyond any useful one) would leave the coverage without cells.
    const int n = std::clamp(m_streamtraceSettings->m_autoGridSize, 1, 100);
    const double v = 0.001 * largest;
    const int u = n / 2 + 1;
    CObjManGroup* root = m_doc.GetComponentsRoot();

    auto ownerOf = [this, root](const CPlotComponent& part) -> const CObjManGroup*
    {
        const auto found = m_doc.m_partNodes.find(&part);
        if (found != m_doc.m_partNodes.end() && found->second->GetParent())
            return found->second->GetParent();
        return root;
    };

    std::vector<TAutoSeed> seeds;
    const TSeedBox seedBox{low, high, {extent[0], extent[1], extent[2]}};
    AddFlowSeeds(m_doc.GetData().m_components, seedBox, u, v, ownerOf, seeds);
    AddPowerSeeds(m_doc.GetData().m_components, seedBox, ownerOf, seeds);

    // Nothing drives or heats the flow: eight seeds at a third and two thirds of the domain.
    if (seeds.empty())
        for (double fz : {0.33, 0.67})
            for (double fy : {0.33, 0.67})
                for (double fx : {0.33, 0.67})
                    seeds.push_back(
                        {{low.x + fx * extent[0], low.y + fy * extent[1], low.z + fz * extent[2]},
                         root});

    // One state change for the whole run: hundreds of streamlines would otherwise push the
    // user's earlier steps out of the history. The views hear of it once, at the end.
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    m_doc.BeginUpdate();
    CObjManGroup* group = nullptr;
    const CString groupName = LoadResStringOr(kIdsAutomaticGroup, "Automatic Visualization");
    CObjManGroupStreamtrace* streamlines = m_doc.GetStreamlines();
    for (int c = 0; c < streamlines->GetChildCount() && !group; ++c)
    {
        auto* child = dynamic_cast<CObjManGroup*>(streamlines->GetChild(c));
        if (child && child->GetName() == groupName)
            group = child;
    }
    if (group)
    {
        for (int c = group->GetChildCount() - 1; c >= 0; --c)
        {
            auto* node = dynamic_cast<CObjManStreamtrace*>(group->GetChild(c));
            if (!node || !node->GetStreamtrace() || !node->GetStreamtrace()->IsGenerated())
                continue;
            if (m_doc.m_currentObject == node)
                m_doc.m_currentObject = nullptr;
            m_doc.ForgetHidden(node);
            (void)group->RemoveChild(node);
        }
    }
    else
    {
        auto made = std::make_unique<CObjManGroupStreamtrace>();
        made->SetName(groupName);
        group = static_cast<CObjManGroup*>(streamlines->InsertChild(std::move(made)));
    }
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);

    std::unique_ptr<IPlotLoadProgress> progress =
        m_doc.m_progressHost ? m_doc.m_progressHost->ShowLoadProgress() : nullptr;
    if (progress)
    {
        progress->SetText(LoadResStringOr(kIdsCreatingStreamlines, "Creating streamlines"));
        (void)progress->SetPercent(0);
    }
    CAutoSeeder seeder(*this, *group, progress.get());
    const std::size_t k = seeds.size();
    const std::size_t thinning =
        std::max<std::size_t>(1, k / static_cast<std::size_t>(20 * n - 10));
    for (std::size_t i = 0; i < k; ++i)
    {
        if (!seeder.Report(i + 1, k))
        {
            progress.reset();
            m_doc.EndUpdate(true);
            m_doc.EndStateChange();
            m_busy = false;
            return true;
        }
        const bool crac = seeds[i].owner && seeds[i].owner->GetImageIndex() == kCracGroupImage;
        if (i % thinning == 0 || crac)
            seeder.Create(seeds[i].point);
    }

    // Coverage: the automatic grid's cells, counted from the domain's minimum corner, that
    // the group's streamlines reach.
    const double cell[3] = {extent[0] / n, extent[1] / n, extent[2] / n};
    std::vector<char> reached(static_cast<std::size_t>(n) * n * n, 0);
    std::vector<double> values;
    // Traced as the 3-D view draws them, so that it need not trace them again.
    TStreamTransform transform;
    if (m_doc.GetSceneView())
        m_doc.GetSceneView()->GetStreamlineTransform(transform);
    MarkReachedCells(*group, transform, low, cell, n, reached, values);

    // The palette range of the colouring variable: where the values of these points lie.
    double rangeLow = 0.0;
    double rangeHigh = 0.0;
    if (coloring && FindAutoPaletteRange(*coloring, values, rangeLow, rangeHigh))
        m_doc.GetVariablePart().SetVariablePaletteRange(coloring, rangeLow, rangeHigh);

    // Filling: a streamline at the centre of every cell nothing reached.
    std::vector<TPoint3D> fill;
    for (int kz = 0; kz < n; ++kz)
        for (int jy = 0; jy < n; ++jy)
            for (int ix = 0; ix < n; ++ix)
                if (!reached[static_cast<std::size_t>(ix + n * (jy + n * kz))])
                    fill.push_back({low.x + (ix + 0.5) * cell[0], low.y + (jy + 0.5) * cell[1],
                                    low.z + (kz + 0.5) * cell[2]});
    (void)seeder.Report(0, 1);
    for (std::size_t i = 0; i < fill.size(); ++i)
    {
        seeder.Create(fill[i]);
        if (!seeder.Report(i + 1, fill.size()))
            break;
    }
    progress.reset();
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
    if (m_doc.GetSceneView())
        m_doc.GetSceneView()->PostStartAnimation();
    m_busy = false;
    return true;
}

void CPlotDocStreamlines::OnSeedLattice()
{
    if (!m_doc.GetVariablePart().GetVelocityVariable() || !m_tracingContext ||
        !m_doc.GetStreamlines())
        return;
    CWaitCursor wait;
    SetAutoStreamlineLook(kSeedLatticeCommand, 1.0);
    CSVarDescriptor* coloring = FindAutoColoringVariable();
    m_streamtraceSettings->m_scalarVariable = coloring ? coloring->m_name : CString();
    const std::array<TPoint3D, 3>& box = m_doc.GetDomainBox();
    TPoint3D from;
    TPoint3D stride;
    for (int a = 0; a < 3; ++a)
    {
        const double extent = box[1][a] - box[0][a];
        from[a] = box[0][a] + 0.05 * extent;
        stride[a] = (box[1][a] - 0.05 * extent - from[a]) / (kLatticeSize - 1);
    }
    m_doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    m_doc.BeginUpdate();
    CObjManGroupStreamtrace* streamlines = m_doc.GetStreamlines();
    auto made = std::make_unique<CObjManGroupStreamtrace>();
    made->SetName(streamlines->MakeUniqueChildName("Group", false));
    auto* group = static_cast<CObjManGroup*>(streamlines->InsertChild(std::move(made)));
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);
    for (int i = 0; i < kLatticeSize; ++i)
        for (int j = 0; j < kLatticeSize; ++j)
            for (int k = 0; k < kLatticeSize; ++k)
            {
                const TPoint3D seed{from.x + i * stride.x, from.y + j * stride.y,
                                    from.z + k * stride.z};
                (void)CreateStreamline(nullptr, group, nullptr, false, &seed, true);
            }
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
    if (m_doc.GetSceneView())
        m_doc.GetSceneView()->PostStartAnimation();
}

unsigned int CPlotDocStreamlines::OnRepeatVisualization() const
{
    const int last = m_streamtraceSettings->m_lastStreamlineCommand;
    for (unsigned int command :
         {kCreateStreamlineCommand, kStreamlinePatternCommand, kAnimateRibbonsCommand,
          kStreamlineOptionsCommand, kAnimateRodsCommand})
        if (last == static_cast<int>(command))
            return command;
    return kAnimateRibbonsCommand;
}

bool CPlotDocStreamlines::RunCommand(unsigned int id)
{
    switch (id)
    {
    case kCreateStreamlineCommand:
    {
        bool enabled = false;
        if (GetCommandState(id, enabled) && enabled)
            (void)OnCreateStreamline();
        return true;
    }
    case kAnimateRibbonsCommand:
    case kAnimateRodsCommand:
    case kAnimateParticlesCommand:
        (void)OnAutoVisualize(id);
        return true;
    case kSeedLatticeCommand:
        OnSeedLattice();
        return true;
    default:
        return false;
    }
}

bool CPlotDocStreamlines::GetCommandState(unsigned int id, bool& enabled) const
{
    switch (id)
    {
    case kCreateStreamlineCommand:
    case kAnimateRibbonsCommand:
    case kAnimateRodsCommand:
    case kAnimateParticlesCommand:
    case kSeedLatticeCommand:
    case kRepeatVisualizationCommand:
    case kStreamlinePatternCommand:
        enabled = m_doc.GetVariablePart().GetVelocityVariable() != nullptr &&
                  m_tracingContext != nullptr && !m_busy;
        return true;
    default:
        return false;
    }
}
