// The boundary plates of directional porous elements.
#include "grid/elements/CBoundaryPlatePVRContainer.h"

#include "grid/elements/CSolvElem.h"
#include "grid/elements/CSolvElemsContainer.h"

#include "check/CPreprocObj.h"
#include "model/props/CProps_PVR.h"
#include "model/tree/CCompObj.h"

#include <algorithm>
#include <cmath>

namespace
{
// Allows for rounding when the face of an element is compared with the edge of the domain;
// everything after that comparison works on whole node indices.
constexpr double kBoundaryTolerance = 1e-10;

int InPlane(int axis, int k)
{
    // The ranges of a plate are stored in this order, so every reader of them must ask for the
    // axes in the same way. For axis 1 it gives 2 and then 0.
    return (axis + 1 + k) % 3;
}

bool Overlap(int lo0, int hi0, int lo1, int hi1)
{
    // Ranges that merely touch do not overlap: for 0 to 3 and 3 to 5 the test is 3 < 3, which is
    // false.
    return std::max(lo0, lo1) < std::min(hi0, hi1);
}

void Append(std::vector<TBoundaryPlate>& out, const TBoundaryPlate& like, int a0, int a1, int b0,
            int b1)
{
    // Pieces without width are empty.
    if (a0 >= a1 || b0 >= b1)
        return;
    // The piece keeps the element, axis and plane of the plate it comes from; only its rectangle
    // changes.
    TBoundaryPlate piece = like;
    piece.range[0] = a0;
    piece.range[1] = a1;
    piece.range[2] = b0;
    piece.range[3] = b1;
    out.push_back(piece);
}
} // namespace

void CBoundaryPlatePVRContainer::Clear()
{
    m_plates.clear();
    m_pBlock = nullptr;
}

// Collects plates from the porous elements, merges them, then cuts them. The plate elements are
// gathered in the same pass, but used only at the end, since porous elements later in the block
// may still add plates that they cover.
void CBoundaryPlatePVRContainer::Build(CSolvElemsContainer& block, const TPoint3D& domainSize)
{
    Clear();
    m_pBlock = &block;
    std::vector<CSolvElem*> plateElements;
    for (const auto& element : block.m_elements)
    {
        if (element->GetNormalAxis() >= 0)
            plateElements.push_back(element.get());
        else if (dynamic_cast<const CProps_PVR*>(element->GetProps()))
            AddPlatesForPorousElement(*element, domainSize);
    }
    // Merging comes first, so the cutting works on plates that no longer overlap and no cell is
    // cut out twice.
    MergeOverlappingPlates();
    CutByPlateElements(plateElements);
}

void CBoundaryPlatePVRContainer::AddPlatesForPorousElement(CSolvElem& element,
                                                           const TPoint3D& domainSize)
{
    const CPreprocObj* object = element.GetObject();
    const CCompObj* component = element.GetComponent();
    const auto* porous = component ? dynamic_cast<const CProps_PVR*>(component->GetProps()) : nullptr;
    if (!object || !porous)
        return;
    const CProps_PVR::TValues& values = porous->Values();
    // A set that is neither of the two filter types leaves the direction at -1 and gets no plates.
    int direction = -1;
    if (values.type == CProps_PVR::TYPE_LIBRARY_FILTER)
        direction = values.libFlowAxis;
    else if (values.type == CProps_PVR::TYPE_CUSTOM_FILTER)
        direction = values.customFlowAxis;
    if (direction < 0 || direction > 2)
        return;
    // The flow axis is given in the object's axes. The mapped axis d is the one that indexes the
    // element's box and cell range below.
    const int d = object->m_transform.GetLocalAxis(direction);
    if (d < 0 || d > 2)
        return;
    // With flow along axis 0, e is 1 and f is 2: plates go on the faces normal to 2 and to 1,
    // while the two faces normal to 0 stay open for the flow.
    const int e = (d + 1) % 3, f = (d + 2) % 3;
    int r[6];
    element.GetCellIndexRange(r);
    const TBox3D box = element.GetBox();
    // The faces normal to f, then to e; each spans the element on its two in-plane axes.
    for (const int normal : {f, e})
    {
        const int p = InPlane(normal, 0), q = InPlane(normal, 1);
        for (int side = 0; side < 2; ++side)
        {
            const double at = side ? box.max[normal] : box.min[normal];
            const double boundary = side ? domainSize[normal] : 0.0;
            if (std::fabs(at - boundary) <= kBoundaryTolerance)
                continue;
            auto plate = std::make_unique<TBoundaryPlate>();
            plate->element = &element;
            plate->axis = normal;
            plate->plane = r[2 * normal + side];
            plate->range[0] = r[2 * p];
            plate->range[1] = r[2 * p + 1];
            plate->range[2] = r[2 * q];
            plate->range[3] = r[2 * q + 1];
            m_plates.push_back(std::move(plate));
        }
    }
}

void CBoundaryPlatePVRContainer::MergeOverlappingPlates()
{
    std::size_t i = 0;
    while (i < m_plates.size())
    {
        bool merged = false;
        for (std::size_t j = i + 1; j < m_plates.size(); ++j)
        {
            const TBoundaryPlate& a = *m_plates[i];
            const TBoundaryPlate& b = *m_plates[j];
            if (a.axis != b.axis || a.plane != b.plane)
                continue;
            std::vector<TBoundaryPlate> pieces;
            if (!UniteRectangles(a, b, pieces))
                continue;
            // The later index is erased first, because erasing i would shift j. Both references a
            // and b are dead after this, which is why the pieces were copied out beforehand.
            m_plates.erase(m_plates.begin() + static_cast<std::ptrdiff_t>(j));
            m_plates.erase(m_plates.begin() + static_cast<std::ptrdiff_t>(i));
            for (const TBoundaryPlate& piece : pieces)
                m_plates.push_back(std::make_unique<TBoundaryPlate>(piece));
            merged = true;
            break;
        }
        // After a merge i stays put, since another plate has moved into its place and new pieces
        // stand at the end. The loop ends because each merge lowers the summed area of the plates
        // by their overlap.
        if (!merged)
            ++i;
    }
}

void CBoundaryPlatePVRContainer::CutByPlateElements(const std::vector<CSolvElem*>& plateElements)
{
    for (const CSolvElem* element : plateElements)
    {
        const int axis = element->GetNormalAxis();
        int r[6];
        element->GetCellIndexRange(r);
        // A plate element has no thickness, so its low index on the normal axis is its plane.
        const int plane = r[2 * axis];
        const std::size_t present = m_plates.size();
        std::vector<std::unique_ptr<TBoundaryPlate>> kept;
        std::vector<TBoundaryPlate> pieces;
        for (std::size_t i = 0; i < present; ++i)
        {
            const TBoundaryPlate& plate = *m_plates[i];
            // A plate that is hit is dropped here and replaced by its remaining pieces, or by
            // nothing when it is covered completely. The pieces join the list before the next
            // element, which can cut them again.
            if (plate.axis == axis && plate.plane == plane &&
                SubtractPlateElement(*element, plate, pieces))
                continue;
            kept.push_back(std::move(m_plates[i]));
        }
        for (std::size_t i = present; i < m_plates.size(); ++i)
            kept.push_back(std::move(m_plates[i]));
        for (const TBoundaryPlate& piece : pieces)
            kept.push_back(std::make_unique<TBoundaryPlate>(piece));
        m_plates = std::move(kept);
    }
}

bool UniteRectangles(const TBoundaryPlate& a, const TBoundaryPlate& b,
                     std::vector<TBoundaryPlate>& out)
{
    if (!Overlap(a.range[0], a.range[1], b.range[0], b.range[1]) ||
        !Overlap(a.range[2], a.range[3], b.range[2], b.range[3]))
        return false;
    // Take a as 0 to 4 by 0 to 4 and b as 2 to 6 by 1 to 5. The common range is 2 to 4, and the
    // pieces are 0-2 by 0-4 and 2-4 by 0-4 from a, and 4-6 by 1-5 and 2-4 by 4-5 from b. Their
    // areas add up to 26, which is 16 + 16 less the overlap of 6.
    const int lo = std::max(a.range[0], b.range[0]);
    const int hi = std::min(a.range[1], b.range[1]);
    // Outside the common first-axis range each keeps its own second-axis range.
    for (const TBoundaryPlate* r : {&a, &b})
    {
        Append(out, *r, r->range[0], lo, r->range[2], r->range[3]);
        Append(out, *r, hi, r->range[1], r->range[2], r->range[3]);
    }
    // Inside it a keeps its whole second-axis range, b its parts beyond a's.
    Append(out, a, lo, hi, a.range[2], a.range[3]);
    Append(out, b, lo, hi, b.range[2], a.range[2]);
    Append(out, b, lo, hi, a.range[3], b.range[3]);
    return true;
}

bool SubtractPlateElement(const CSolvElem& element, const TBoundaryPlate& plate,
                          std::vector<TBoundaryPlate>& out)
{
    // Only the two in-plane ranges are compared, so the caller must already have matched the axis
    // and the plane.
    int r[6];
    element.GetCellIndexRange(r);
    const int p = InPlane(plate.axis, 0), q = InPlane(plate.axis, 1);
    const int e0 = r[2 * p], e1 = r[2 * p + 1], f0 = r[2 * q], f1 = r[2 * q + 1];
    if (!Overlap(e0, e1, plate.range[0], plate.range[1]) ||
        !Overlap(f0, f1, plate.range[2], plate.range[3]))
        return false;
    // A plate of 0-6 by 0-4 cut by an element of 2-4 by 1-3 leaves 0-2 and 4-6 at full height,
    // then 2-4 by 0-1 and 2-4 by 3-4. Sides on which the element reaches past the plate give empty
    // pieces, which Append drops.
    const int lo = std::max(e0, plate.range[0]), hi = std::min(e1, plate.range[1]);
    Append(out, plate, plate.range[0], e0, plate.range[2], plate.range[3]);
    Append(out, plate, e1, plate.range[1], plate.range[2], plate.range[3]);
    Append(out, plate, lo, hi, plate.range[2], f0);
    Append(out, plate, lo, hi, f1, plate.range[3]);
    return true;
}
