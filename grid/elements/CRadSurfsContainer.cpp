// The radiation surfaces of an element block.
#include "grid/elements/CRadSurfsContainer.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElem.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/elements/IStatusText.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/props/ISurfaceProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr unsigned int kProgressTextId = 1414;
const char* const kAxisNames[3] = {"X", "Y", "Z"};

/// The in-plane axes of a face normal to `axis`: (y, z), (z, x) or (x, y).
int InPlane(int axis, int k)
{
    return (axis + 1 + k) % 3;
}

/// The pieces of `r` outside `q` (both [lo0, hi0, lo1, hi1]): below and above q on the first
/// axis, then within q's first-axis span below and above it on the second. False when they do
/// not overlap with positive length on both axes (r stays whole).
bool Subtract(const int (&r)[4], const int (&q)[4], std::vector<std::array<int, 4>>& out)
{
    if (!(q[0] < r[1] && r[0] < q[1] && q[2] < r[3] && r[2] < q[3]))
        return false;
    // With r as 0, 6, 0, 4 and q as 2, 4, 1, 5 the pieces are 0-2 by 0-4, 4-6 by 0-4 and 2-4 by
    // 0-1; nothing lies above q on the second axis. When q covers r the result is true with no
    // pieces, so r vanishes.
    const int lo = std::max(r[0], q[0]), hi = std::min(r[1], q[1]);
    if (r[0] < q[0])
        out.push_back({r[0], q[0], r[2], r[3]});
    if (q[1] < r[1])
        out.push_back({q[1], r[1], r[2], r[3]});
    if (r[2] < q[2])
        out.push_back({lo, hi, r[2], q[2]});
    if (q[3] < r[3])
        out.push_back({lo, hi, q[3], r[3]});
    return true;
}

std::unique_ptr<TRadSurface> Piece(const TRadSurface& from, const std::array<int, 4>& r)
{
    // Element, emissivity, plane and facing are copied with the surface. The split mark is cleared
    // so that the piece counts as a live surface of its own.
    auto piece = std::make_unique<TRadSurface>(from);
    std::copy(r.begin(), r.end(), piece->range);
    piece->split = 0;
    return piece;
}

/// The breaks of a face's range on one axis: its ends, and within it the first line at least
/// (L - 0.001) from the last break, again and again.
std::vector<int> Breaks(const CGridNodesArray& axis, int lo, int hi, double size)
{
    // With a size of 1 and lines at 0, 0.4, 0.9995, 1.5 and 2.1, the line at 0.9995 is a break
    // because it falls short by only 0.0005. The line at 1.5 lies just 0.5005 beyond that, so the
    // breaks are the indices 0, 2 and 4. Patches follow grid lines, so they can be larger than the
    // size on a coarse grid.
    std::vector<int> breaks = {lo};
    if (hi - lo > 1)
    {
        double from = axis.GetCoordinate(lo);
        for (int i = lo + 1; i < hi; ++i)
        {
            const double x = axis.GetCoordinate(i);
            if (size - (x - from) <= 0.001)
            {
                breaks.push_back(i);
                from = x;
            }
        }
    }
    breaks.push_back(hi);
    return breaks;
}
} // namespace

CRadSurfsContainer::CRadSurfsContainer() : m_progressFormat(LoadResStringOr(kProgressTextId, "Radiation Surfaces (%s) %d%% complete")) {}

CRadSurfsContainer::~CRadSurfsContainer() = default;

void CRadSurfsContainer::Clear()
{
    m_surfaces.clear();
    for (auto& list : m_working)
        list.clear();
}

// Collects faces by normal axis, removes covered and outer areas within each axis, and then joins
// the three lists to resolve crossings between axes. The block is remembered first because the
// later steps read its grid; without a grid the container stays empty.
void CRadSurfsContainer::Build(CSolvElemsContainer& block, const TRadiationSettings& settings)
{
    Clear();
    m_pBlock = &block;
    if (!block.m_pGrid)
        return;
    for (const auto& element : block.m_elements)
    {
        // Superseded elements and those without emissivity give no surfaces, and so they cannot
        // cut the surfaces of others in the steps below.
        if (element->m_nSuperseded || !element->HasEmissivity())
            continue;
        for (int axis = 0; axis < 3; ++axis)
            for (int side = 0; side < 2; ++side)
                AddFaceSurfaces(*element, axis, side, settings);
    }
    // Coincident areas are removed before the boundary faces. A boundary face thus still cuts away
    // what coincides with it, which it could not do if it were dropped first.
    for (int axis = 0; axis < 3; ++axis)
        RemoveCoincidentAreas(axis);
    for (int axis = 0; axis < 3; ++axis)
        RemoveBoundaryFaces(axis);
    for (auto& list : m_working)
    {
        // The working lists are moved out in axis order; the emptied pointers are then cleared
        // away.
        for (auto& surface : list)
            m_surfaces.push_back(std::move(surface));
        list.clear();
    }
    ResolveCrossings();
}

void CRadSurfsContainer::AddFaceSurfaces(CSolvElem& element, int axis, int side,
                                         const TRadiationSettings& settings)
{
    const CPreprocObj* object = element.GetObject();
    const CCompObj* component = element.GetComponent();
    CModelProps* props = element.GetProps();
    if (!object || !component || !props || !component->GetProps())
        return;
    // The enclosure radiates through its own wall records, not through its elements' faces.
    if (object->sideIndex == 2 * axis + side)
        return;
    int r[6];
    element.GetCellIndexRange(r);
    const int p = InPlane(axis, 0), q = InPlane(axis, 1);
    // A face without width on either in-plane axis has no area. For a plate element this leaves
    // just the two faces along its normal.
    if (r[2 * p] == r[2 * p + 1] || r[2 * q] == r[2 * q + 1])
        return;
    TObjRef<ISurfacePropConst> emissivity;
    if (!static_cast<const CModelProps*>(props)->GetEmissivityProp(emissivity) || !emissivity)
        return;
    TRadSurface face;
    face.emissivity = emissivity->Get(axis, side);
    face.element = &element;
    face.plane = r[2 * axis + side];
    // The axis is stored plus one so that axis 0 can carry a sign: the low x face is -1, the high
    // x face 1 and the high z face 3.
    face.signedAxis = side ? axis + 1 : -(axis + 1);

    const CModelProps& own = *component->GetProps();
    const double kf = settings.fluidConductivity;
    const bool enclosureSide = IsEnclosureSideKind(own.GetTypeCode());
    const double size = settings.modelScale * (enclosureSide ? settings.enclosureRelPatchSize
                                                             : settings.internalRelPatchSize);
    TObjRef<IScalarPropConst> conductivity;
    const bool hasConductivity = own.GetConductivityProp(conductivity, false) && conductivity;
    // A face stays whole when the component gives no conductivity, when the fluid conducts better
    // than 1, or when the solid conducts well enough. The limit is 3 for a fluid at 0.01 or above
    // and 0.25 / kf below that. A solid of 10 is whole in a fluid of 0.025, but in one of 0.005
    // the limit is 50 and the face is divided. With a fluid conductivity of zero or less a
    // conducting component is divided too.
    bool whole = !hasConductivity || kf > 1.0;
    if (!whole && kf > 0.0)
        whole = conductivity->Get() >= (kf < 0.01 ? 0.25 / kf : 3.0);
    if (whole)
    {
        face.range[0] = r[2 * p];
        face.range[1] = r[2 * p + 1];
        face.range[2] = r[2 * q];
        face.range[3] = r[2 * q + 1];
        m_working[axis].push_back(std::make_unique<TRadSurface>(face));
        return;
    }
    // The two in-plane axes are divided independently, and the patches are all combinations of
    // their strips.
    const std::vector<int> first = Breaks(m_pBlock->m_pGrid->GetAxis(p), r[2 * p], r[2 * p + 1], size);
    const std::vector<int> second =
        Breaks(m_pBlock->m_pGrid->GetAxis(q), r[2 * q], r[2 * q + 1], size);
    // Neighbouring breaks bound one strip, so three breaks on one axis and four on the other give
    // 2 x 3 = 6 patches.
    for (std::size_t i = 0; i + 1 < first.size(); ++i)
        for (std::size_t j = 0; j + 1 < second.size(); ++j)
        {
            face.range[0] = first[i];
            face.range[1] = first[i + 1];
            face.range[2] = second[j];
            face.range[3] = second[j + 1];
            m_working[axis].push_back(std::make_unique<TRadSurface>(face));
        }
}

// Cuts from each surface the areas where another surface lies in the same plane. The facing is not
// compared, so two boxes in contact both lose the shared area, as do two faces that look the same
// way.
void CRadSurfsContainer::RemoveCoincidentAreas(int axis)
{
    auto& list = m_working[axis];
    IStatusText& status = TRegistry<IStatusText>::Get();
    std::vector<std::unique_ptr<TRadSurface>> result;
    int shown = -1;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // The division is reached only inside the loop, so an empty list cannot divide by zero.
        // The text is shown again only when the whole percentage changes.
        const int percent = static_cast<int>(100 * i / count);
        if (percent != shown)
        {
            shown = percent;
            CString text;
            text.Format(m_progressFormat.GetString(), kAxisNames[axis], percent);
            status.ShowStatusText(text.GetString());
        }
        const TRadSurface& p = *list[i];
        const CCompObj* component = p.element->GetComponent();
        // Patches of one element do not cut each other, except for arbitrary geometry, whose own
        // surfaces are compared with one another as well.
        const bool arbitrary = component && component->GetGeometry() &&
                               component->GetGeometry()->GetGeomCode() == GEOM_ARBITRARY;
        std::vector<std::array<int, 4>> set = {{p.range[0], p.range[1], p.range[2], p.range[3]}};
        // The comparison runs against the untouched input list, not against the pieces already
        // made. This keeps the cut mutual: the later of two coincident surfaces still sees the
        // earlier one at full size. The loop stops early once nothing is left of p.
        for (std::size_t j = 0; j < count && !set.empty(); ++j)
        {
            const TRadSurface& q = *list[j];
            if (j == i || q.plane != p.plane || (q.element == p.element && !arbitrary))
                continue;
            std::vector<std::array<int, 4>> next;
            for (const auto& rect : set)
            {
                const int r[4] = {rect[0], rect[1], rect[2], rect[3]};
                // Subtract adds the remaining pieces to next by itself. Only an untouched
                // rectangle has to be carried over here, and a covered one simply drops out.
                if (!Subtract(r, q.range, next))
                    next.push_back(rect);
            }
            set = std::move(next);
        }
        for (const auto& rect : set)
            result.push_back(Piece(p, rect));
    }
    // The list is replaced only after the last surface was handled, since p and q refer into it
    // until then.
    list = std::move(result);
    status.ShowStatusText("");
}

void CRadSurfsContainer::RemoveBoundaryFaces(int axis)
{
    const CSolverGrid* grid = m_pBlock->m_pGrid;
    const CPreprocGrid* record = grid->m_pZone ? grid->m_pZone->GetRecord() : nullptr;
    if (!record || !record->IsPackage())
        return;
    // Planes are node indices, so the last plane is the node count less one.
    const int last = grid->GetAxis(axis).GetCount() - 1;
    // Only faces that look out of a package grid go: low faces on plane 0 and high faces on the
    // last plane. A face on the same plane that looks inward stays.
    std::erase_if(m_working[axis], [&](const std::unique_ptr<TRadSurface>& s)
                  { return (s->signedAxis < 0 && s->plane == 0) ||
                           (s->signedAxis > 0 && s->plane == last); });
}

void CRadSurfsContainer::ResolveCrossings()
{
    // The range of a surface on one of its in-plane axes.
    auto rangeOn = [](const TRadSurface& s, int axis, int& lo, int& hi)
    {
        // The stored ranges follow the order of InPlane, so the position of the wanted axis has to
        // be found first. The axis must not be the normal of s.
        const int k = InPlane(s.Axis(), 0) == axis ? 0 : 1;
        lo = s.range[2 * k];
        hi = s.range[2 * k + 1];
    };
    // Cuts s along c at [cLo, cHi] and its middle part at `at` on its other in-plane axis.
    auto cut = [&](const TRadSurface& s, int c, int cLo, int cHi, int at)
    {
        std::vector<std::unique_ptr<TRadSurface>> pieces;
        // kc is the position of the shared axis c in the stored range and kb that of the other
        // one; the pieces are written back in the same order.
        const int kc = InPlane(s.Axis(), 0) == c ? 0 : 1;
        const int kb = 1 - kc;
        auto make = [&](int c0, int c1, int b0, int b1)
        {
            if (c0 >= c1 || b0 >= b1)
                return;
            std::array<int, 4> r;
            r[2 * kc] = c0;
            r[2 * kc + 1] = c1;
            r[2 * kb] = b0;
            r[2 * kb + 1] = b1;
            pieces.push_back(Piece(s, r));
        };
        const int sc0 = s.range[2 * kc], sc1 = s.range[2 * kc + 1];
        const int sb0 = s.range[2 * kb], sb1 = s.range[2 * kb + 1];
        // The shared stretch is limited to s itself. For s with 0-4 on c and 0-6 on the other
        // axis, cut over 1-5 at 2, the stretch is 1-4. The pieces are 0-1 by 0-6, 1-4 by 0-2 and
        // 1-4 by 2-6, and the part above 4 is empty.
        const int m0 = std::max(sc0, cLo), m1 = std::min(sc1, cHi);
        make(sc0, m0, sb0, sb1);
        make(m1, sc1, sb0, sb1);
        make(m0, m1, sb0, at);
        make(m0, m1, at, sb1);
        return pieces;
    };
    // The size is read again on each pass, so pieces added at the end are themselves tested
    // against the surfaces after them until no crossing is left.
    for (std::size_t i = 0; i < m_surfaces.size(); ++i)
    {
        if (m_surfaces[i]->split)
            continue;
        for (std::size_t j = i + 1; j < m_surfaces.size(); ++j)
        {
            TRadSurface& a = *m_surfaces[i];
            TRadSurface& b = *m_surfaces[j];
            if (b.split || b.Axis() == a.Axis())
                continue;
            // The three axes add up to 3, so normals 0 and 2 leave axis 1 as the one both surfaces
            // share.
            const int na = a.Axis(), nb = b.Axis(), nc = 3 - na - nb;
            int aOnB0, aOnB1, bOnA0, bOnA1, aC0, aC1, bC0, bC1;
            rangeOn(a, nb, aOnB0, aOnB1);
            rangeOn(b, na, bOnA0, bOnA1);
            rangeOn(a, nc, aC0, aC1);
            rangeOn(b, nc, bC0, bC1);
            // Each plane must lie strictly inside the other surface, and the two must share a
            // positive length on the third axis. Surfaces that meet at an edge, like neighbouring
            // faces of a box, are therefore not cut.
            if (!(aOnB0 < b.plane && b.plane < aOnB1 && bOnA0 < a.plane && a.plane < bOnA1 &&
                  std::max(aC0, bC0) < std::min(aC1, bC1)))
                continue;
            // Both sets of pieces are made before either surface is marked or the list grows. The
            // references a and b stay valid during the additions, because the list holds pointers
            // and only the pointers move.
            auto piecesA = cut(a, nc, bC0, bC1, b.plane);
            auto piecesB = cut(b, nc, aC0, aC1, a.plane);
            a.split = 1;
            b.split = 1;
            for (auto& piece : piecesA)
                m_surfaces.push_back(std::move(piece));
            for (auto& piece : piecesB)
                m_surfaces.push_back(std::move(piece));
            // Surface i is now replaced by its pieces, so the search for it ends; the pieces take
            // up the remaining comparisons later.
            break;
        }
    }
    // Replaced surfaces are only marked during the search and removed here together, since erasing
    // them earlier would shift the indices i and j.
    std::erase_if(m_surfaces, [](const std::unique_ptr<TRadSurface>& s) { return s->split != 0; });
}
