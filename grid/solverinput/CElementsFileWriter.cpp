// The elements file's records: per block its counts, element records, porous-plate records,
// nested-block records and radiation surfaces; then the monitor points.
#include "grid/solverinput/CElementsFileWriter.h"

#include "grid/solverinput/CGridFileWriter.h"
#include "grid/solverinput/CSolverTextFile.h"
#include "grid/solverinput/SolverTextFormat.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemNonRect.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocObj.h"
#include "document/TriangleRecord.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_MPO.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/props/TSolverElement.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/NodeTree.h"

#include "platform/CFileException.h"
#include "platform/CFileReplacement.h"
#include "platform/CStdioFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace
{
constexpr int kVersionNumber = 34;
// 1,048,576 bytes, the size handed to setvbuf in WriteElementsFile.
constexpr std::size_t kStreamBuffer = 1 << 20;
// Both tables are indexed by axis, 0 to 2. The in-plane axes are written in cyclic order rather
// than as i, j, k, so these words show which axis a line belongs to.
const char* const kRangeComments[3] = {"iBeg, iEnd", "jBeg, jEnd", "kBeg, kEnd"};
const char* const kNormalComments[3] = {"nNorm, iCell", "nNorm, jCell", "nNorm, kCell"};

// Returns nothing: a failed write surfaces as an exception that WriteElementsFile catches, so the
// record methods below need no checks of their own. The text is passed as a C string and would end
// at an embedded null character.
void Put(CStdioFile& file, const std::string& text)
{
    file.WriteString(text.c_str());
}

/// "%8d%8d       %s\n".
std::string RangeLine(long long first, long long second, const char* comment)
{
    return FormatSolverInteger(first) + FormatSolverInteger(second) + "       " + comment + '\n';
}

// The number is padded to three digits, so 7 gives "#-007-", and longer ones simply widen it, 1234
// giving "#-1234-". With any int the text stays below 64 characters, so snprintf doesn't cut it.
std::string Heading(int number)
{
    char text[64];
    std::snprintf(text, sizeof text, "#\n#-%03d-------------------------\n#\n", number);
    return text;
}

// Unpadded and without a trailing comment. The wide parameter takes both the 16-bit property ids
// and the -1 of porous plates as plain numbers.
std::string NumberLine(long long value)
{
    return std::to_string(value) + '\n';
}

/// The two in-plane axes of a normal axis, in the solver's cyclic order.
void PlaneAxes(int normal, int (&out)[2])
{
    // Normal 1 gives axes 2 and 0, so a plate normal to j lists its k range before its i range.
    // Boundary plates and radiation surfaces hold their four range values in this same order, so
    // changing it would swap their ranges.
    out[0] = (normal + 1) % 3;
    out[1] = (normal + 2) % 3;
}

// The copy runs over twelve consecutive values starting at the first coordinate, so both types
// must keep their vertex arrays in the same layout. ToFacet is the exact inverse, and the two have
// to change together.
TriangleRecord ToRecord(const SurfaceFacet& facet)
{
    TriangleRecord record;
    record.kind = facet.kind;
    std::copy(&facet.vertices[0][0], &facet.vertices[0][0] + 12, &record.vertices[0][0]);
    std::copy(facet.normal, facet.normal + 3, record.normal);
    return record;
}

// Brings the pieces returned by SubdivideTriangle back into the form WriteSurface lists, with each
// piece keeping its own kind and normal.
SurfaceFacet ToFacet(const TriangleRecord& record)
{
    SurfaceFacet facet;
    facet.kind = record.kind;
    std::copy(&record.vertices[0][0], &record.vertices[0][0] + 12, &facet.vertices[0][0]);
    std::copy(record.normal, record.normal + 3, facet.normal);
    return facet;
}

/// The surface's triangles, each subdivided to `size` while `refine` holds. A subdivision
/// that fails (it would not fit in memory) lists its triangle unchanged and ends the
/// refinement: the remaining triangles follow unchanged.
std::vector<SurfaceFacet> ListedTriangles(const std::vector<SurfaceFacet>& facets, double size,
                                          bool refine)
{
    std::vector<SurfaceFacet> out;
    out.reserve(facets.size());
    for (const SurfaceFacet& facet : facets)
    {
        if (refine)
        {
            try
            {
                // Pieces gather in a list of their own first, so running out of memory halfway
                // through a triangle leaves none of its pieces in the result. Otherwise the
                // unchanged triangle added below would overlap them.
                std::vector<SurfaceFacet> pieces;
                for (const TriangleRecord& piece : SubdivideTriangle(ToRecord(facet), size))
                    pieces.push_back(ToFacet(piece));
                out.insert(out.end(), pieces.begin(), pieces.end());
                continue;
            }
            catch (const std::bad_alloc&)
            {
                // Falls through to the push below, which lists this triangle whole. The flag is
                // the function's own copy, so the next surface starts with refinement on again if
                // the context asks for it.
                refine = false;
            }
        }
        out.push_back(facet);
    }
    return out;
}

/// How the block's cell indices map to the written ones: with outer lines in force, every
/// axis on which the parent has a line below the block's first starts one later.
struct TBlockShift
{
    // True when the block's grid is written with lines of its parent around it. WritePlateRanges
    // tests it before looking at how far a component reaches outside the block.
    bool outer = false;
    bool low[3] = {false, false, false};
    // Index of the block's own last grid line per axis: 10 lines give 9. It stays 0 without a
    // grid.
    int lastNode[3] = {0, 0, 0};

    explicit TBlockShift(const CSolvElemsContainer& block)
    {
        const CSolverGrid* grid = block.m_pGrid;
        // Uses the same test as the grid file's FormatBlockRecord, so cell numbers here fit the
        // lines written there. Block number 1 is exempt and keeps its numbers unshifted.
        outer = grid && block.m_nBlockNumber != 1 && CGridFileWriter::HasOuterLines(block);
        for (int axis = 0; axis < 3; ++axis)
        {
            // The null argument asks only whether the parent line exists; its coordinate isn't
            // needed here. Where it exists, the grid file puts it ahead of the block's first line,
            // which moves each of the block's own lines and cells up by one.
            low[axis] = outer && grid->GetOuterParentLine(axis, 0, nullptr);
            lastNode[axis] = grid ? grid->GetAxis(axis).GetCount() - 1 : 0;
        }
    }
    int Low(int axis) const { return low[axis] ? 1 : 0; }
};

// Writes the record of a single block. The index shift is worked out once, in the constructor,
// from that block's grid, so a writer can't be reused for another block. It holds references, so
// the file, block and context must outlive it.
class CBlockWriter
{
public:
    CBlockWriter(CStdioFile& file, CSolvElemsContainer& block, const TElementsFileContext& context)
        : m_file(file), m_block(block), m_context(context), m_shift(block),
          m_autoWallName(FormatSideKindName(PROPS_EWP))
    {
    }

    void Write()
    {
        Put(m_file, "BEGINGB\n");
        Put(m_file, FormatIntegerLine(m_block.m_nBlockNumber, "Number of Grid Block"));
        // The counts precede the records they announce and are taken from the container, not from
        // the loop below. A change to which elements IsLeftOut drops therefore needs the matching
        // change in WriteCounts.
        WriteCounts();
        int number = 0;
        for (const auto& element : m_block.m_elements)
        {
            ++number;
            // A left-out element still uses up its number.
            if (IsLeftOut(*element))
                continue;
            WriteElement(*element, number);
        }
        // Numbering restarts here and runs on from the porous plates into the nested blocks: after
        // two plates the first nested block gets heading 003.
        number = 0;
        if (m_block.m_pBoundaryPlates)
            for (const auto& plate : m_block.m_pBoundaryPlates->GetPlates())
                WritePorousPlate(*plate, ++number);
        for (std::size_t i = 0; i < m_block.m_zoneElements.size(); ++i)
            WriteNestedBlock(*m_block.m_zoneElements[i], i, ++number);
        if (m_context.radiationSurfaces && m_block.m_pRadSurfs)
            WriteRadiationSurfaces();
        Put(m_file, "ENDGB\n");
    }

private:
    // A wall patch is kept in a sub-model when its component has a name other than the automatic
    // wall name. Cut shapes, surfaces and elements without a component don't qualify, whatever
    // their kind.
    bool IsKeptWallPatch(const CSolvElem& element) const
    {
        const CCompObj* component = element.GetComponent();
        return !element.IsCutShape() && !element.IsSurface() &&
               element.GetPropsKind() == PROPS_EWP && component &&
               component->GetName() != m_autoWallName;
    }

    // Outside a sub-model nothing is left out. Within one, elements of the enclosure side kinds
    // are dropped, except for named wall patches.
    bool IsLeftOut(const CSolvElem& element) const
    {
        return m_context.submodel && IsEnclosureSideKind(element.GetPropsKind()) &&
               !IsKeptWallPatch(element);
    }

    int Count(int kind) const { return m_block.CountElementsOfKind(kind); }

    void WriteCounts()
    {
        // In a sub-model the enclosure side kinds count as 0 and walls are reduced to the named
        // patches, mirroring IsLeftOut. Fans are a sum, so only their enclosure part drops out: 3
        // PROPS_FAN and 2 PROPS_EFN give 5 normally and 3 in a sub-model.
        const bool sub = m_context.submodel;
        // Needed only as the output argument of CollectNamedWallPatches; the count uses its return
        // value.
        std::vector<CSolvElem*> patches;
        // Boundary plates of porous volumes are written with the PLATE keyword, so they join the
        // two plate kinds in the first count.
        const int plates = m_block.m_pBoundaryPlates ? m_block.m_pBoundaryPlates->GetCount() : 0;
        const int radiation =
            m_context.radiationSurfaces && m_block.m_pRadSurfs ? m_block.m_pRadSurfs->GetCount() : 0;
        const struct
        {
            long long value;
            const char* comment;
        } counts[] = {
            {plates + Count(PROPS_CTR) + Count(PROPS_PLT), "Number of PLATEs"},
            {Count(PROPS_PPR), "Number of PERFs"},
            {sub ? 0 : Count(PROPS_EOP), "Number of OPENs"},
            {sub ? 0 : Count(PROPS_EVT), "Number of VENTs"},
            {Count(PROPS_FAN) + (sub ? 0 : Count(PROPS_EFN)), "Number of FANs"},
            {sub ? m_block.CollectNamedWallPatches(patches) : Count(PROPS_EWP), "Number of WALLs"},
            {Count(PROPS_GAU), "Number of HOLEs"},
            {sub ? 0 : Count(PROPS_ESW), "Number of SYMMs"},
            {sub ? 0 : Count(PROPS_ECY), "Number of CYCLICs"},
            {radiation, "Number of RADSRFs"},
            {Count(PROPS_SBL), "Number of SOLIDs"},
            {Count(PROPS_PCM), "Number of PCMs"},
            {Count(PROPS_PVR), "Number of POROUSs"},
            {m_block.CountNonRectElements(), "Number of TRICELLs"},
            {Count(PROPS_HS2) + Count(PROPS_HS3), "Number of HSRCs"},
            {Count(PROPS_FSR), "Number of FSRs"},
            {Count(PROPS_SMO), "Number of SBDOUTs"},
            {Count(PROPS_RGN), "Number of REGIONs"},
            {Count(PROPS_TEC), "Number of TECs"},
            {static_cast<long long>(m_block.m_children.size()), "Number of GRDBLK"},
            {m_block.m_pGrid ? m_block.m_pGrid->m_nBoundaryElementCount : 0, "Number of BNDELEM"},
            {std::max(1, m_block.GetMaxTableSize()), "Max. Table Size"},
        };
        // The array's order is the order in the file, so an entry can't be moved without changing
        // the format.
        for (const auto& count : counts)
            Put(m_file, FormatIntegerLine(count.value, count.comment));
    }

    std::string IdLine(const CNodeObj* node) const
    {
        // The default stands when there is no id map, no node, or no entry for the node, so the
        // line is written in each case and the record keeps its number of lines.
        std::uint16_t id = kNoPropertyId;
        if (m_context.ids && node)
        {
            const auto found = m_context.ids->find(node);
            if (found != m_context.ids->end())
                id = found->second;
        }
        return NumberLine(id);
    }

    std::string PathLine(const CNodeObj* node, bool leaveOutHidden) const
    {
        return std::string(GetNodePath(node, m_context.modelRoot, leaveOutHidden).GetString()) +
               '\n';
    }

    // A virtual element gets a "V" before its keyword and has its cell ranges written but no
    // property lines.
    static bool IsVirtual(const CSolvElem& element) { return element.m_nSuperseded != 0; }

    // The record's lines have a fixed order: heading, kind, sequence number, path, id, cell
    // ranges, properties. Cut shapes and surfaces are tested before the props kind because their
    // keyword comes from the shape.
    void WriteElement(CSolvElem& element, int number)
    {
        Put(m_file, Heading(number));
        // The kind.
        if (element.IsCutShape())
            Put(m_file, "TRICELL\n");
        else if (element.IsSurface())
            Put(m_file, "SURFACE\n");
        else
        {
            // A kind missing from the table yields an empty keyword, but the line itself is still
            // written, so the lines after it keep their places.
            const TPropsKind* kind = GetPropsKind(element.GetPropsKind());
            Put(m_file, std::string(IsVirtual(element) ? "V" : "") +
                            (kind ? kind->solverKeyword : "") + '\n');
        }
        // An element without a source gets sequence number 0.
        Put(m_file, NumberLine(element.GetSource() ? element.GetSource()->m_nSequence : 0));
        Put(m_file, PathLine(element.GetComponent(), false));
        Put(m_file, IdLine(element.GetComponent()));
        WriteCellRanges(element);
        if (!IsVirtual(element))
            WriteProperties(element);
    }

    void WriteCellRanges(const CSolvElem& element)
    {
        int range[6];
        element.GetCellIndexRange(range);
        const int kind = element.GetPropsKind();
        const bool heatSource = kind == PROPS_HS2 || kind == PROPS_HS3;
        const int normal = element.GetNormalAxis();
        // Flat elements take the plate form, a normal line plus two in-plane ranges. Cut shapes
        // and surfaces get three full ranges even if they report a normal axis.
        if (normal >= 0 && !element.IsCutShape() && !element.IsSurface())
        {
            WritePlateRanges(element, range, normal, heatSource);
            return;
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            const int b = range[2 * axis];
            const int e = range[2 * axis + 1];
            if (heatSource && !element.IsCutShape() && !element.IsSurface())
                Put(m_file, RangeLine(b + m_shift.Low(axis), e + m_shift.Low(axis),
                                      kRangeComments[axis]));
            else if (m_shift.low[axis])
                Put(m_file, RangeLine(b + 2, e + 1, kRangeComments[axis]));
            else
                Put(m_file, RangeLine(b + 1, e, kRangeComments[axis]));
        }
    }

    void WritePlateRanges(const CSolvElem& element, const int (&range)[6], int normal,
                          bool heatSource)
    {
        // A flat heat source has no normal line. It writes all three axes as line indices, so on
        // its normal axis both numbers are equal whenever the range there is a single line.
        if (heatSource)
        {
            const int shift = m_shift.outer ? 1 : 0;
            for (int axis = 0; axis < 3; ++axis)
                Put(m_file, RangeLine(range[2 * axis] + shift, range[2 * axis + 1] + shift,
                                      kRangeComments[axis]));
            return;
        }
        Put(m_file, RangeLine(normal + 1, range[2 * normal] + m_shift.Low(normal),
                              kNormalComments[normal]));
        int axes[2];
        PlaneAxes(normal, axes);
        const CPreprocObj* object = element.GetObject();
        const TBox3D box = element.GetBox();
        const bool gauge = element.GetPropsKind() == PROPS_GAU;
        // The object must reach past the element's box by more than this to count as sticking out,
        // so rounding differences between the two boxes don't add a cell.
        const double tol = m_context.tolerance;
        for (const int axis : axes)
        {
            const int b = range[2 * axis];
            const int e = range[2 * axis + 1];
            int first = b + 1;
            int last = e;
            if (m_shift.outer)
            {
                // A component that reaches beyond the block keeps its extent into the
                // parent's line outside the block.
                const bool startsBefore =
                    !gauge && object && object->m_box.min[axis] < box.min[axis] - tol;
                const bool endsBeyond =
                    !gauge && object && object->m_box.max[axis] > box.max[axis] + tol;
                if (m_shift.low[axis])
                {
                    first = b + 2;
                    last = e + 1;
                    if (startsBefore && b == 0)
                        first = 1;
                    if (endsBeyond && e == m_shift.lastNode[axis])
                        last = e + 2;
                }
                else if (endsBeyond)
                    last = e + 1;
            }
            Put(m_file, RangeLine(first, last, kRangeComments[axis]));
        }
    }

    // Packs the geometry and component that the property writers take. The result is a temporary
    // of the caller and is passed by pointer for the duration of the call only.
    TSolverElement SolverElement(const CSolvElem& element) const
    {
        TSolverElement out;
        out.normalAxis = element.GetNormalAxis();
        out.box = element.GetBox();
        out.component = element.GetComponent();
        return out;
    }

    void WriteProperties(CSolvElem& element)
    {
        // The shape classes write their own lines and return early. What remains is delegated to
        // the props object, and an element without props adds nothing.
        if (auto* cut = dynamic_cast<const CSolvElemNonRect*>(&element))
        {
            WriteTriCell(*cut);
            return;
        }
        if (auto* surface = dynamic_cast<CSolvElemSurface*>(&element))
        {
            WriteSurface(*surface);
            return;
        }
        if (const CModelProps* props = element.GetProps())
        {
            const TSolverElement solverElement = SolverElement(element);
            props->WriteSolverInput(m_file, &solverElement, m_context.document, m_block.m_pGrid);
        }
    }

    /// The cyclic successor axes of `axis`.
    static int Next(int axis) { return (axis + 1) % 3; }
    static int SecondNext(int axis) { return (axis + 2) % 3; }

    // On a tie Y is never chosen: (0.5, 0.5, 0.7) gives X, (0.5, 0.3, 0.3) gives Z, and three
    // equal values give X. Signs are ignored.
    static int SmallestAxis(const double (&n)[3])
    {
        const double x = std::fabs(n[0]), y = std::fabs(n[1]), z = std::fabs(n[2]);
        if (y < z && y < x)
            return 1;
        if (x <= y && y < z)
            return 0;
        return x > z ? 2 : 0;
    }

    // Mirrors SmallestAxis, with the same rule that Y wins only when strictly larger than both
    // others: (0.6, 0.6, 0.5) gives X and (0.2, 0.6, 0.6) gives Z.
    static int LargestAxis(const double (&n)[3])
    {
        const double x = std::fabs(n[0]), y = std::fabs(n[1]), z = std::fabs(n[2]);
        if (y > z && y > x)
            return 1;
        if (x >= y && y > z)
            return 0;
        return z > x ? 2 : 0;
    }

    // Numbers the quadrant of the normal in the plane across the axis, 1 to 4. For axis 2 and
    // normal (0.6, -0.8, 0), the next axis is X, positive, and the second next is Y, negative,
    // giving 1 + 2 = 3. Zero counts as positive.
    static int PrismOrientation2(const double (&n)[3], int axis)
    {
        return 1 + (n[SecondNext(axis)] < 0 ? 2 : 0) + (n[Next(axis)] < 0 ? 1 : 0);
    }

    // The concrete class decides the type number, and the signs of the cut normal decide the
    // orientations. Tetrahedra and heptahedra have no preferred axis, so their Orientation_1 stays
    // 0. Elements that match none of the four tested classes are written as baffles.
    void WriteTriCell(const CSolvElemNonRect& element)
    {
        const double(&n)[3] = element.GetCutNormal();
        int type = 0;
        const char* name = "";
        int orientation1 = 0;
        int orientation2 = 0;
        bool withConductivity = element.GetProps() != nullptr;
        const CModelProps* conductor = element.GetProps();
        if (const auto* prism = dynamic_cast<const CSolvElemPrism*>(&element))
        {
            type = prism->m_nVariant ? 7 : 1;
            name = "TriCell_Type [triangular prism]";
            // A prism's cut face runs parallel to one axis, and the normal has its smallest
            // component along that axis.
            const int axis = SmallestAxis(n);
            orientation1 = 1 + axis;
            orientation2 = PrismOrientation2(n, axis);
            withConductivity = withConductivity && !prism->m_nVariant;
        }
        else if (dynamic_cast<const CSolvElemTetrahedron*>(&element))
        {
            type = 2;
            name = "TriCell_Type [tetrahedron]";
            // One bit per negative component gives 1 to 8: signs (-, +, -) give 1 + 1 + 4 = 6.
            orientation2 = 1 + (n[0] < 0 ? 1 : 0) + (n[1] < 0 ? 2 : 0) + (n[2] < 0 ? 4 : 0);
        }
        else if (dynamic_cast<const CSolvElemPyramid*>(&element))
        {
            type = 3;
            name = "TriCell_Type [pyramid]";
            const int axis = LargestAxis(n);
            orientation1 = 1 + axis;
            // The sign along the main axis adds 4, so values run from 1 to 8. Normal (-0.8, 0.4,
            // -0.4) has main axis X, quadrant 3, and so 7.
            orientation2 = PrismOrientation2(n, axis) + (n[axis] < 0 ? 4 : 0);
        }
        else if (dynamic_cast<const CSolvElemHeptahedron*>(&element))
        {
            type = 4;
            name = "TriCell_Type [heptahedron]";
            // The bits are the reverse of the tetrahedron's, so for the same normal the two
            // numbers add up to 9: signs (-, +, -) give 3 here and 6 there.
            orientation2 = 1 + (n[0] >= 0 ? 1 : 0) + (n[1] >= 0 ? 2 : 0) + (n[2] >= 0 ? 4 : 0);
        }
        else
        {
            type = 6;
            name = "TriCell_Type [baffle]";
            const int axis = SmallestAxis(n);
            orientation1 = 1 + axis;
            orientation2 = PrismOrientation2(n, axis);
        }
        Put(m_file, FormatIntegerLine(type, name));
        Put(m_file, FormatIntegerLine(orientation1, "Orientation_1"));
        Put(m_file, FormatIntegerLine(orientation2, "Orientation_2"));
        if (!withConductivity)
            return;
        // Props that are neither a solid nor a plate still get the three lines, with zeros. The
        // lines are absent only without props or for the prism variant.
        double lambda[3] = {0.0, 0.0, 0.0};
        if (const auto* solid = dynamic_cast<const CProps_SBL*>(conductor))
            for (int axis = 0; axis < 3; ++axis)
                lambda[axis] = solid->GetConductivity(axis);
        else if (const auto* plate = dynamic_cast<const CProps_PLT*>(conductor))
            for (int axis = 0; axis < 3; ++axis)
                lambda[axis] = plate->GetConductivity(axis);
        Put(m_file, FormatRealLine(lambda[0], "lam_SOLID_X"));
        Put(m_file, FormatRealLine(lambda[1], "lam_SOLID_Y"));
        Put(m_file, FormatRealLine(lambda[2], "lam_SOLID_Z"));
    }

    /// Ten times the mean width of the cells the element covers.
    double RefinementSize(const CSolvElem& element) const
    {
        int range[6];
        element.GetCellIndexRange(range);
        // The widths of all three axes go into a single mean. Two cells of 1 in X, one of 4 in Y
        // and one of 2 in Z sum to 8 over 4 cells, so the size is 20. Without a grid or any
        // covered cell it is 0.
        double sum = 0.0;
        int cells = 0;
        for (int axis = 0; axis < 3 && m_block.m_pGrid; ++axis)
        {
            const CGridNodesArray& lines = m_block.m_pGrid->GetAxis(axis);
            for (int i = range[2 * axis]; i >= 0 && i < range[2 * axis + 1] && i + 1 < lines.GetCount();
                 ++i)
            {
                sum += lines.GetCoordinate(i + 1) - lines.GetCoordinate(i);
                ++cells;
            }
        }
        return cells ? 10.0 * sum / cells : 0.0;
    }

    void WriteSurface(CSolvElemSurface& surface)
    {
        const double refinement = RefinementSize(surface);
        Put(m_file, FormatRealLine(refinement, "RefinementSize"));
        // No imported body of this program carries a property record of its own.
        Put(m_file, FormatIntegerLine(0, "Properties ID"));
        Put(m_file, FormatFlagLine(surface.m_bCutField, "CutFieldQV"));
        const std::vector<SurfaceFacet> triangles =
            ListedTriangles(surface.m_facets, refinement, m_context.refineTriangles);
        // Counts the list after subdivision, the one the loop below writes, which can be longer
        // than the surface's own facets.
        Put(m_file, FormatIntegerLine(static_cast<long long>(triangles.size()), "NumTriangles"));
        static const char* const kCoordKeys[3][3] = {{"CoordX1", "CoordY1", "CoordZ1"},
                                                     {"CoordX2", "CoordY2", "CoordZ2"},
                                                     {"CoordX3", "CoordY3", "CoordZ3"}};
        for (const SurfaceFacet& facet : triangles)
        {
            Put(m_file, FormatRealLine(facet.normal[0], "NormalX"));
            Put(m_file, FormatRealLine(facet.normal[1], "NormalY"));
            Put(m_file, FormatRealLine(facet.normal[2], "NormalZ"));
            for (int v = 0; v < 3; ++v)
                for (int c = 0; c < 3; ++c)
                    Put(m_file, FormatRealLine(facet.vertices[v][c], kCoordKeys[v][c]));
        }
        // Built at the first writing and kept in the element for later ones.
        if (surface.m_edges.empty())
            for (const SurfaceFacet& facet : surface.m_facets)
            {
                // Only facets of kind 2 contribute, each with its three sides, taken from the
                // unrefined facets. A side shared by two such facets is stored twice. Once filled,
                // the list isn't rebuilt, so later changes to the facets don't reach it.
                if (facet.kind != 2)
                    continue;
                for (int k = 0; k < 3; ++k)
                {
                    SurfaceEdge edge;
                    for (int c = 0; c < 3; ++c)
                    {
                        edge.ends[0][c] = facet.vertices[k][c];
                        edge.ends[1][c] = facet.vertices[(k + 1) % 3][c];
                    }
                    surface.m_edges.push_back(edge);
                }
            }
        Put(m_file, FormatIntegerLine(static_cast<long long>(surface.m_edges.size()), "NumEdges"));
        for (const SurfaceEdge& edge : surface.m_edges)
            for (int end = 0; end < 2; ++end)
                for (int c = 0; c < 3; ++c)
                    Put(m_file, FormatRealLine(edge.ends[end][c], kCoordKeys[end][c]));
    }

    void WritePorousPlate(const TBoundaryPlate& plate, int number)
    {
        Put(m_file, Heading(number));
        Put(m_file, "PLATE\n");
        // Stands where an element's record has its source sequence number.
        Put(m_file, NumberLine(-1));
        const CCompObj* component = plate.element ? plate.element->GetComponent() : nullptr;
        Put(m_file, PathLine(component, true));
        Put(m_file, IdLine(component));
        WritePlaneRanges(plate.axis, plate.plane, plate.range);
        const auto* porous =
            plate.element ? dynamic_cast<const CProps_PVR*>(plate.element->GetProps()) : nullptr;
        if (porous)
        {
            TSolverElement solverElement = SolverElement(*plate.element);
            // The element is the porous volume, so its own normal axis is replaced by that of the
            // plate before the props write their lines.
            solverElement.normalAxis = plate.axis;
            porous->WritePorousPlateSolverInput(m_file, &solverElement, m_context.document);
        }
    }

    /// The normal line and the two in-plane pairs of a rectangle on a grid plane.
    void WritePlaneRanges(int normal, int plane, const int (&range)[4])
    {
        // For normal 1 and range {2, 5, 0, 3} without shift, the lines after this one are 3 to 5
        // for k and then 1 to 3 for i.
        Put(m_file, RangeLine(normal + 1, plane + m_shift.Low(normal), kNormalComments[normal]));
        int axes[2];
        PlaneAxes(normal, axes);
        for (int k = 0; k < 2; ++k)
        {
            const int shift = m_shift.Low(axes[k]);
            Put(m_file, RangeLine(range[2 * k] + 1 + shift, range[2 * k + 1] + shift,
                                  kRangeComments[axes[k]]));
        }
    }

    void WriteNestedBlock(CSolvElemZone& zone, std::size_t position, int number)
    {
        Put(m_file, Heading(number));
        Put(m_file, "GRDBLK\n");
        // Zone elements and child blocks are matched by position, so both lists must keep the same
        // order and the children must already be numbered. A zone without a child gets 0.
        const int nested = position < m_block.m_children.size()
                               ? m_block.m_children[position]->m_nBlockNumber
                               : 0;
        // Stored in the zone element as well, a side effect that outlasts the writing.
        zone.m_nBlockNumber = nested;
        Put(m_file, NumberLine(nested));
        Put(m_file, FormatSolverInteger(1) + '\n');
        int range[6];
        zone.GetCellIndexRange(range);
        for (int axis = 0; axis < 3; ++axis)
        {
            const int shift = m_shift.Low(axis);
            Put(m_file, RangeLine(range[2 * axis] + 1 + shift, range[2 * axis + 1] + shift,
                                  kRangeComments[axis]));
        }
    }

    void WriteRadiationSurfaces()
    {
        Put(m_file, "#\n# Radiation Surfaces\n#\n");
        int number = 0;
        for (const auto& surface : m_block.m_pRadSurfs->GetSurfaces())
        {
            Put(m_file, Heading(++number));
            Put(m_file, "RADSRF\n");
            const CCompObj* component =
                surface->element ? surface->element->GetComponent() : nullptr;
            Put(m_file, PathLine(component, true));
            Put(m_file, IdLine(component));
            const int normal = surface->Axis();
            // The first number is the surface's signed axis as stored, whereas plates write the
            // axis counted from 1. The unsigned axis only selects the shift and the trailing
            // words.
            Put(m_file, RangeLine(surface->signedAxis, surface->plane + m_shift.Low(normal),
                                  kNormalComments[normal]));
            int axes[2];
            PlaneAxes(normal, axes);
            for (int k = 0; k < 2; ++k)
            {
                const int shift = m_shift.Low(axes[k]);
                Put(m_file, RangeLine(surface->range[2 * k] + 1 + shift,
                                      surface->range[2 * k + 1] + shift, kRangeComments[axes[k]]));
            }
            Put(m_file, FormatRealLine(surface->emissivity, "emiss_RADSRF"));
        }
    }

    CStdioFile& m_file;
    CSolvElemsContainer& m_block;
    const TElementsFileContext& m_context;
    const TBlockShift m_shift;
    const CString m_autoWallName;
};

// Probes are numbered from 0, in heading and number line alike, while element records start at 1.
// The number is the position in the context's list, so that list's order matters.
void WriteProbes(CStdioFile& file, const TElementsFileContext& context)
{
    Put(file, FormatIntegerLine(static_cast<long long>(context.probes.size()), "Number of PROBEs"));
    int number = 0;
    for (const CNodeObj* node : context.probes)
    {
        Put(file, Heading(number));
        Put(file, "PROBE\n");
        Put(file, std::string(GetNodePath(node, context.modelRoot, true).GetString()) + '\n');
        Put(file, NumberLine(number));
        CTransform placement;
        GetRelativeTransform(placement, node, context.modelRoot);
        const CCompObj* component = node ? node->AsCompObj() : nullptr;
        const auto* probe =
            component ? dynamic_cast<const CProps_MPO*>(component->GetProps()) : nullptr;
        // A monitor point sits at its local origin, carried into the model root's coordinates. For
        // another node the local centre is used below: size (2, 4, 6) gives (1, 2, 3) before the
        // transform, and the flags stay 1.
        TPoint3D position = placement.TransformPoint(TPoint3D{0.0, 0.0, 0.0});
        int flags = 1;
        if (probe)
            flags = probe->GetMonitoredVariables();
        else if (node)
        {
            const TPoint3D size = node->GetSize();
            position = placement.TransformPoint(TPoint3D{size[0] / 2, size[1] / 2, size[2] / 2});
        }
        Put(file, FormatRealLine(position[0], "X-coord"));
        Put(file, FormatRealLine(position[1], "Y-coord"));
        Put(file, FormatRealLine(position[2], "Z-coord"));
        Put(file, FormatIntegerLine(flags, "Flags"));
        ++number;
    }
}
} // namespace

void CElementsFileWriter::WriteElementBlocks(CStdioFile& file, CSolvElemsContainer& block,
                                             const TElementsFileContext& context, bool isRoot)
{
    // A block's record comes before those of its children, the same depth-first order as in
    // CGridFileWriter::WriteGridFile. The root is skipped, but its children are still visited.
    if (!isRoot)
        CBlockWriter(file, block, context).Write();
    for (const auto& child : block.m_children)
        WriteElementBlocks(file, *child, context, false);
}

bool CElementsFileWriter::WriteElementsFile(const std::string& path, CSolvElemsContainer& root,
                                    const TElementsFileContext& context, std::string& error)
{
    // Everything goes to a temporary path first, and the target is touched only by Commit. Each
    // failure path fills in the cause and ends at the shared error text at the bottom.
    CFileReplacement replacement(path);
    std::string cause = replacement.GetCause();
    if (replacement.IsOpen())
    {
        CStdioFile file;
        CFileException opening;
        if (file.Open(replacement.GetTemporaryPath().c_str(),
                      CFile::modeCreate | CFile::modeWrite, &opening))
        {
            // Large writes: an elements file of a big model has millions of short lines.
            std::setvbuf(file.m_pStream, nullptr, _IOFBF, kStreamBuffer);
            try
            {
                Put(file, "# Elements File\n");
                Put(file, context.headerLines);
                Put(file, FormatIntegerLine(kVersionNumber, "VersionNumber"));
                WriteElementBlocks(file, root, context, true);
                WriteProbes(file, context);
                // Imported bodies with property records of their own do not exist here.
                Put(file, FormatIntegerLine(0, "Number of ArbProps"));
                // Closing flushes what is still buffered, so a full disk may show up only here. It
                // stays inside the try and ahead of Commit, so that an incomplete file doesn't
                // replace the old one.
                file.Close();
                if (replacement.Commit())
                    return true;
                cause = replacement.GetCause();
            }
            catch (const CFileException& failure)
            {
                file.Abort();
                cause = failure.what();
            }
        }
        else
            cause = opening.what();
    }
    error = CSolverTextFile::FormatWriteError(path, cause);
    return false;
}
