// CPlotSection: the plane, its pieces, their sampling and the queries on them.
#include "viewer/fields/CPlotSection.h"

#include "viewer/fields/CComponentMesh.h"
#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CScalarValidityMask.h"
#include "viewer/fields/GridLineSearch.h"
#include "viewer/fields/IPlotSectionSource.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

// Cuts a nested grid hierarchy with an axis-parallel plane, samples field values onto it and
// answers queries about points, cells, grid lines and component outlines. Rebuild drives the work:
// it builds a tree with one piece per grid the plane meets, derives the component footprints, then
// blends the two node planes around the cut into each piece's rasters. The queries read those
// pieces and footprints, so they follow the last Rebuild and not the last setter called without
// one. Sampling needs the axes, position, variables and current fields to be set first. Archives
// store settings and variable names only, and loading rebuilds the rest.
IMPLEMENT_SERIAL(CPlotSection, CObject, VERSIONABLE_SCHEMA | 1)

const int CPlotSection::kAxisOrder[3][3] = {{0, 1, 2}, {0, 2, 1}, {2, 1, 0}};

namespace
{

// Has to stay equal to the schema number in IMPLEMENT_SERIAL above; Serialize passes it to the
// schema check when loading.
constexpr unsigned int kSectionSchema = 1;

// Plain pointer without ownership, null until a source is set. The default constructor copies it
// into the new section.
IPlotSectionSource* g_processSource = nullptr;

/// Orientation bits per world axis of the inclined cut-cell solids.
void GetOrientationBits(const CPlotComponent& component, int bits[3])
{
    // A bit of 1 puts the reference corner of the solid at the upper end of that axis, 0 at the
    // lower end. BuildDiagonalWeights and BuildFootprintShape both rely on this reading.
    const int a = component.GetAxis() % 3;
    const int o = component.GetOrientation();
    switch (component.GetType())
    {
    // A prism has the same cross-section along its whole axis, so that axis has no orientation and
    // gets 0. With axis 2 and orientation 1 the result is bits[0] = 1, bits[1] = 0, bits[2] = 0.
    case CPlotComponent::kSolidPrism:
        bits[a] = 0;
        bits[(a + 1) % 3] = o & 1;
        bits[(a + 2) % 3] = (o >> 1) & 1;
        break;
    case CPlotComponent::kSolidTetrahedron:
        for (int axis = 0; axis < 3; ++axis)
            bits[axis] = (o >> axis) & 1;
        break;
    case CPlotComponent::kSolidPyramid:
        bits[(a + 1) % 3] = o & 1;
        bits[(a + 2) % 3] = (o >> 1) & 1;
        bits[a] = (o >> 2) & 1;
        break;
    // The bits are inverted because this solid is the box without one corner: the orientation
    // names the missing corner, while the callers measure from the full corner opposite to it.
    // Orientation 0 gives 1, 1, 1.
    case CPlotComponent::kSolidHeptahedron:
        for (int axis = 0; axis < 3; ++axis)
            bits[axis] = 1 - ((o >> axis) & 1);
        break;
    default:
        bits[0] = bits[1] = bits[2] = 0;
        break;
    }
}

// Plot-component type of heat sources (one footprint only for a node with that one part), the
// node flag that the footprints treat like hidden, the node kinds without footprints in mesh
// display mode, the parent image that marks a surface part without scalar values, and the
// device values whose three values below -1.1 mark a block without them.
constexpr int kHeatSourceType = 17;
constexpr std::uint32_t kHiddenLikeFlag = 0x100000;
constexpr int kMeshModeSkippedKinds[] = {16, 17, 28, 29, 30, 31, 34, 40, 44, 52, 59};
constexpr int kNoScalarParentImage = 67;
constexpr int kNoScalarCodes[3] = {39, 40, 41};
constexpr double kMeshCutTolerance = 2.220446049250313e-14;

/// A vector is defined inside a component type when its first component variable is.
bool IsVectorDefinedIn(const CVVarDescriptor& vector, int type)
{
    // The first component that is not null decides alone; a vector whose components are all null
    // is defined nowhere.
    for (const CSVarDescriptor* component : vector.m_components)
        if (component)
            return component->IsDefinedIn(type);
    return false;
}

/// Kernel A (selector set) pushes a cell towards the mean of its (c, r)-(c+1, r+1) diagonal,
/// kernel B towards the other one; rows du = -1..1, columns dv = -1..1.
constexpr double kKernelA[3][3] = {{0.0, 0.1, 0.05}, {0.1, 0.25, 0.1}, {0.05, 0.1, 0.0}};
constexpr double kKernelB[3][3] = {
    {-0.05, -0.1, 0.0}, {-0.1, -0.25, -0.1}, {0.0, -0.1, -0.05}};

void AddDiagonalKernel(TArray2D<double>& cells, double weight, int cu, int cv, bool selector)
{
    // The values in cells are weights during this step, not field values. A weight of 0.25 stands
    // for the plain mean of the four corners, so a cell touched for the first time starts there
    // and later solids add to it. With weight 1 the middle cell goes to 0.5 under kernel A and to
    // 0 under kernel B, which leaves one diagonal alone in the mean.
    const double(&kernel)[3][3] = selector ? kKernelA : kKernelB;
    for (int du = -1; du <= 1; ++du)
        for (int dv = -1; dv <= 1; ++dv)
        {
            const int c = cu + du;
            const int r = cv + dv;
            // A solid at the edge of the grid has neighbours outside the raster, and those are
            // dropped.
            if (c < 0 || r < 0 || c >= cells.GetColumnCount() || r >= cells.GetRowCount())
                continue;
            const double k = kernel[du + 1][dv + 1];
            // Skipping zero entries is more than a shortcut: writing them would replace the
            // -DBL_MAX marker and give a centre to a corner neighbour that the kernel does not
            // touch.
            if (k == 0.0)
                continue;
            double& value = cells.At(c, r);
            value = k * weight + (value == -DBL_MAX ? 0.25 : value);
        }
}

/// Fills `raster` (n_u x n_v) with w0 x plane k + w1 x plane k + 1 of `values`, addressed per
/// world axis through its strides.
void BlendPlanes(const TArray3D<double>& values, const int axes[3], int k, double w0, double w1,
                 int nu, int nv, double* raster, std::ptrdiff_t rasterRowStride,
                 std::ptrdiff_t rasterColumnStride = 1)
{
    // Strides per world axis let one loop serve the three plane orientations without copying the
    // block.
    const std::ptrdiff_t su = values.GetStride(axes[0]);
    const std::ptrdiff_t sv = values.GetStride(axes[1]);
    const std::ptrdiff_t sn = values.GetStride(axes[2]);
    const double* plane0 = values.GetData() + k * sn;
    // Without weight on the upper plane the pointer stays on plane k, so plane k + 1 is neither
    // addressed nor read. That matters when the cut lies exactly on a node plane.
    const double* plane1 = w1 != 0.0 ? plane0 + sn : plane0;
    for (int r = 0; r < nv; ++r)
    {
        const double* a = plane0 + r * sv;
        const double* b = plane1 + r * sv;
        double* out = raster + r * rasterRowStride;
        if (su == 1 && rasterColumnStride == 1)
        {
            // Rows of the plane lie in memory: loops the compiler vectorises.
            if (w1 == 0.0)
                for (int c = 0; c < nu; ++c)
                    out[c] = w0 * a[c];
            else
                for (int c = 0; c < nu; ++c)
                    out[c] = w0 * a[c] + w1 * b[c];
        }
        else if (w1 == 0.0)
            for (int c = 0; c < nu; ++c)
                out[c * rasterColumnStride] = w0 * a[c * su];
        else
            for (int c = 0; c < nu; ++c)
                out[c * rasterColumnStride] = w0 * a[c * su] + w1 * b[c * su];
    }
}

/// Marks in `validity` (made, n_u x n_v, all 1, at the first invalid node) every node whose
/// byte is 0 on a plane in use: plane k when w0 is not 0, plane k + 1 when w1 is not 0. True
/// when some node is invalid.
bool MarkInvalidNodes(const TArray3D<std::uint8_t>& bytes, const int axes[3], int k, double w0,
                      double w1, int nu, int nv,
                      std::unique_ptr<TArray2D<std::uint8_t>>& validity)
{
    // The mask is only written once an invalid node turns up. On false, an existing mask still
    // holds its earlier content and the caller has to discard it, as SamplePiece does.
    const std::ptrdiff_t su = bytes.GetStride(axes[0]);
    const std::ptrdiff_t sv = bytes.GetStride(axes[1]);
    const std::ptrdiff_t sn = bytes.GetStride(axes[2]);
    const std::uint8_t* plane0 = bytes.GetData() + k * sn;
    // A plane without weight counts as valid everywhere: read plane k twice instead.
    const std::uint8_t* lower = w0 != 0.0 ? plane0 : nullptr;
    // A null pointer stands for a plane without weight and the tests below pass over it, so an
    // invalid byte there does not spoil a node whose value comes from the other plane alone.
    const std::uint8_t* upper = w1 != 0.0 ? plane0 + sn : nullptr;
    bool anyInvalid = false;
    for (int r = 0; r < nv; ++r)
    {
        // Rows without an invalid byte are the rule: skip them at memory speed.
        if (su == 1 && (!lower || !std::memchr(lower + r * sv, 0, static_cast<std::size_t>(nu))) &&
            (!upper || !std::memchr(upper + r * sv, 0, static_cast<std::size_t>(nu))))
            continue;
        for (int c = 0; c < nu; ++c)
        {
            // With both planes in use, one invalid byte is enough, because the blended value would
            // contain that node.
            const std::ptrdiff_t at = r * sv + c * su;
            if ((!lower || lower[at]) && (!upper || upper[at]))
                continue;
            if (!anyInvalid)
            {
                if (!validity)
                    validity = std::make_unique<TArray2D<std::uint8_t>>();
                // Dimensions are given as rows, then columns, while At takes the column first. The
                // other two-dimensional rasters here follow the same convention.
                validity->EnsureDimensions(nv, nu);
                validity->Fill(1);
                anyInvalid = true;
            }
            validity->At(c, r) = 0;
        }
    }
    return anyInvalid;
}

} // namespace

IPlotSectionSource* IPlotSectionSource::GetProcessSource()
{
    return g_processSource;
}

void IPlotSectionSource::SetProcessSource(IPlotSectionSource* source)
{
    // Affects only sections made afterwards with the default constructor; existing ones keep the
    // source they were constructed with.
    g_processSource = source;
}

// ---------------------------------------------------------------------------------------------
// Pieces

const CSectionPiece* CSectionPiece::FindPieceAt(const CSectionPiece* piece, double u, double v)
{
    // Goes down one level per pass and stops when no child contains the point, which yields the
    // finest grid there. The starting piece is not tested, so a point outside it still returns
    // that piece. Where siblings touch, the first child in the list wins; null in gives null out.
    while (piece)
    {
        const CSectionPiece* next = nullptr;
        for (const std::unique_ptr<CSectionPiece>& child : piece->m_children)
            if (child->Contains(u, v))
            {
                next = child.get();
                break;
            }
        if (!next)
            return piece;
        piece = next;
    }
    return piece;
}

const CSectionPiece* CSectionPiece::FindPieceContaining(const CSectionPiece* piece, double u0,
                                                        double v0, double u1, double v1)
{
    // Both corners have to lie in the same child to go deeper. A rectangle that spans two siblings
    // therefore stays with their parent, whose grid covers both.
    while (piece)
    {
        const CSectionPiece* next = nullptr;
        for (const std::unique_ptr<CSectionPiece>& child : piece->m_children)
            if (child->Contains(u0, v0) && child->Contains(u1, v1))
            {
                next = child.get();
                break;
            }
        if (!next)
            return piece;
        piece = next;
    }
    return piece;
}

// ---------------------------------------------------------------------------------------------
// Construction and settings

CPlotSection::CPlotSection() : CPlotSection(IPlotSectionSource::GetProcessSource()) {}

// Takes the source's current fields but builds nothing: there are no pieces until the first
// Rebuild, and the queries return empty or zero results until then.
CPlotSection::CPlotSection(IPlotSectionSource* source)
    : m_source(source), m_fields(source ? source->GetCurrentFields() : nullptr)
{
}

CPlotSection::~CPlotSection() = default;

void CPlotSection::StoreNormal(int normal)
{
    // The number selects a row of the axis table and is not the world axis itself: 0 cuts across Z
    // with u = X and v = Y, 1 across Y with u = X and v = Z, 2 across X with u = Z and v = Y. Code
    // that needs the axis across the plane has to use m_axes[2].
    m_normal = std::clamp(normal, 0, 2);
    for (int i = 0; i < 3; ++i)
        m_axes[i] = kAxisOrder[m_normal][i];
}

// Without rebuild, m_axes already has the new order while the pieces still have the rasters and
// boxes of the old one. A Rebuild with geometry must follow before the section is queried.
int CPlotSection::SetNormal(int normal, bool rebuild)
{
    const int changed = normal != m_normal ? 1 : 0;
    StoreNormal(normal);
    if (rebuild)
        Rebuild(true, true, true, true);
    return changed;
}

// The value is stored as given, without a limit to the domain. As with the normal, rebuild = false
// leaves pieces and footprints at the former position until the caller rebuilds.
int CPlotSection::SetPosition(double position, bool rebuild)
{
    const int changed = position != m_position ? 1 : 0;
    m_position = position;
    if (rebuild)
        Rebuild(true, true, true, true);
    return changed;
}

int CPlotSection::SetScalarVariable(CSVarDescriptor* variable, bool rebuild)
{
    // Compares pointers only. New values under the same descriptor do not get past this line;
    // RefreshValues is the way to sample them.
    if (variable == m_scalar)
        return 0;
    m_scalar = variable;
    if (rebuild)
    {
        // Only the scalar raster is sampled again. The flags depend on the chosen variable, and a
        // Rebuild that keeps its geometry does not touch them, so they are updated separately
        // afterwards.
        Rebuild(false, true, false, false);
        UpdateFootprintFlags();
    }
    return 1;
}

int CPlotSection::SetVectorVariable(CVVarDescriptor* variable, bool rebuild)
{
    if (variable == m_vector)
        return 0;
    m_vector = variable;
    if (rebuild)
    {
        // Leaves the scalar and colour rasters as they are; the footprint flags need the new
        // vector, which is already stored at this point.
        Rebuild(false, false, true, false);
        UpdateFootprintFlags();
    }
    return 1;
}

int CPlotSection::SetVectorColorVariable(CSVarDescriptor* variable, bool rebuild)
{
    if (variable == m_vectorColour)
        return 0;
    m_vectorColour = variable;
    if (rebuild)
    {
        // The colour raster is independent of the vector raster, so a change of colour does not
        // sample the vector again.
        Rebuild(false, false, false, true);
        UpdateFootprintFlags();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Rebuilding

void CPlotSection::Rebuild(bool geometry, bool scalar, bool vector, bool colour)
{
    // The grid is asked for on each call because pieces keep plain pointers into the hierarchy.
    const CGrid* root = m_source ? m_source->GetRootGrid() : nullptr;
    if (!root)
    {
        // Nothing loaded: a section without pieces shows nothing.
        m_root.reset();
        m_extremaValid = 0;
        UpdateInfoArea(true);
        return;
    }
    // A different root grid forces new geometry even when only values were requested, since the
    // old pieces point at the old grids.
    if (geometry || !m_root || m_root->m_grid != root)
    {
        m_root = std::make_unique<CSectionPiece>();
        m_root->m_grid = root;
        BuildPieceTree(*m_root);
        BuildFootprints();
        // New pieces start with empty rasters: they need every variable.
        scalar = vector = colour = true;
    }
    SamplePiece(*m_root, scalar, vector, colour);
    UpdateInfoArea(true);
}

std::unique_ptr<CPlotSection> CPlotSection::CloneSettings() const
{
    // The setters run without rebuild, so the copy has settings but no pieces and is cheap to
    // make; it needs a rebuild before it is queried. Its fields come from the source as it is now,
    // not from this section.
    auto copy = std::make_unique<CPlotSection>(m_source);
    copy->SetNormal(m_normal, false);
    copy->SetPosition(m_position, false);
    copy->SetScalarVariable(m_scalar, false);
    copy->SetVectorVariable(m_vector, false);
    copy->SetVectorColorVariable(m_vectorColour, false);
    return copy;
}

void CPlotSection::RefreshAll()
{
    // Has to come before Rebuild, because the sampling reads m_fields.
    m_fields = m_source ? m_source->GetCurrentFields() : nullptr;
    Rebuild(true, true, true, true);
}

// For new values on the same grids: the piece tree and the footprints are kept unless the root
// grid has been replaced.
void CPlotSection::RefreshValues()
{
    m_fields = m_source ? m_source->GetCurrentFields() : nullptr;
    Rebuild(false, true, true, true);
}

void CPlotSection::BuildPieceTree(CSectionPiece& piece)
{
    const CGrid& grid = *piece.m_grid;
    const int u = m_axes[0];
    const int v = m_axes[1];
    const int n = m_axes[2];
    // Order is u min, v min, u max, v max, for the index box below as well.
    piece.m_box[0] = grid.GetBoxMin()[u];
    piece.m_box[1] = grid.GetBoxMin()[v];
    piece.m_box[2] = grid.GetBoxMax()[u];
    piece.m_box[3] = grid.GetBoxMax()[v];
    // The grid's index box lists three lower indices, then three upper ones. For a child they
    // count cells of its parent, with the upper end exclusive; BuildCellMask depends on that.
    const int* index = grid.GetIndexBox();
    piece.m_indexBox[0] = index[u];
    piece.m_indexBox[1] = index[v];
    piece.m_indexBox[2] = index[3 + u];
    piece.m_indexBox[3] = index[3 + v];
    // Start values for the case that the position is not found on the axis, since the result of
    // the call is ignored.
    piece.m_offset = 0.0;
    piece.m_cell = 0;
    (void)grid.LocateOnAxis(n, m_position, true, piece.m_offset, piece.m_cell);
    // Rasters of an earlier cut have other sizes and values, so they are dropped before sampling.
    piece.m_scalar.Release();
    piece.m_vector.Release();
    piece.m_colour.Release();
    piece.m_diagonal.Release();
    piece.m_children.clear();
    const Array<CGrid*>& children = grid.GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
    {
        const CGrid* child = children[i];
        // Both ends count as inside. With children over 0 to 2 and 2 to 4 along the normal, a
        // plane at 2 takes both of them, and point queries then use the first.
        if (child->GetBoxMin()[n] <= m_position && m_position <= child->GetBoxMax()[n])
        {
            auto childPiece = std::make_unique<CSectionPiece>();
            childPiece->m_grid = child;
            BuildPieceTree(*childPiece);
            piece.m_children.push_back(std::move(childPiece));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sampling

void CPlotSection::SamplePiece(CSectionPiece& piece, bool scalar, bool vector, bool colour)
{
    const CGrid& grid = *piece.m_grid;
    const int k = piece.m_cell;
    // Linear interpolation between node planes k and k + 1. With a cell width of 0.5 and an offset
    // of 0.125, t is 0.25, so plane k weighs 0.75 and plane k + 1 weighs 0.25. On a node plane t
    // is 0 and one plane suffices.
    const double h = grid.GetCellWidth(m_axes[2], k);
    const double t = piece.m_offset / h;
    const double w0 = 1.0 - t;
    const double w1 = t;
    const int nu = grid.GetLineCount(m_axes[0]);
    const int nv = grid.GetLineCount(m_axes[1]);

    if (scalar)
    {
        if (!m_scalar)
        {
            piece.m_scalar.Release();
            piece.m_validity.reset();
            piece.m_diagonal.Release();
        }
        else
        {
            piece.m_scalar.EnsureDimensions(nv, nu);
            const CScalarFieldBlock* block = m_fields ? m_fields->FindBlock(m_scalar, &grid)
                                                      : nullptr;
            // A grid without data for the variable gets zeros instead of an empty raster, so the
            // size checks in the queries still pass and the piece shows 0.
            if (!block)
            {
                piece.m_scalar.Fill(0.0);
                piece.m_validity.reset();
            }
            else
            {
                BlendPlanes(block->GetValues(), m_axes, k, w0, w1, nu, nv,
                            piece.m_scalar.GetData(), nu);
                // No mask object means that every node is valid. It is also the state to restore
                // when this cut meets no invalid node, otherwise the mask of an earlier sampling
                // would stay in force.
                const CScalarValidityMaskBlock* mask = block->GetMaskBlock();
                if (!mask || !MarkInvalidNodes(mask->GetArray(), m_axes, k, w0, w1, nu, nv,
                                               piece.m_validity))
                    piece.m_validity.reset();
            }
            // Has to follow the blend, because the cell centres are computed from the scalar
            // raster just filled.
            BuildDiagonalWeights(piece);
        }
        // The stored extrema belong to the previous values.
        m_extremaValid = 0;
    }

    if (vector)
    {
        if (!m_vector)
            piece.m_vector.Release();
        else
        {
            // Storage is kept when the size fits; the old content is overwritten one component at
            // a time below.
            if (!piece.m_vector.HasDimensions(nu, nv, 3))
                piece.m_vector.Allocate(nu, nv, 3);
            for (int i = 0; i < 3; ++i)
            {
                // Each component has its own block. A missing one leaves only that component at
                // zero.
                const CScalarFieldBlock* block =
                    m_fields ? m_fields->FindVectorComponentBlock(m_vector, i, &grid) : nullptr;
                // The three components lie in one array, so the blend writes through the array's
                // own strides instead of assuming a row length.
                double* plane = &piece.m_vector.At(0, 0, i);
                const std::ptrdiff_t column = piece.m_vector.GetStride(0);
                const std::ptrdiff_t row = piece.m_vector.GetStride(1);
                if (!block)
                {
                    for (int r = 0; r < nv; ++r)
                        for (int c = 0; c < nu; ++c)
                            plane[r * row + c * column] = 0.0;
                }
                else
                    BlendPlanes(block->GetValues(), m_axes, k, w0, w1, nu, nv, plane, row, column);
            }
        }
    }

    if (colour)
    {
        if (!m_vectorColour)
            piece.m_colour.Release();
        else
        {
            piece.m_colour.EnsureDimensions(nv, nu);
            const CScalarFieldBlock* block =
                m_fields ? m_fields->FindBlock(m_vectorColour, &grid) : nullptr;
            if (!block)
                piece.m_colour.Fill(0.0);
            else
                BlendPlanes(block->GetValues(), m_axes, k, w0, w1, nu, nv,
                            piece.m_colour.GetData(), nu);
        }
    }

    // Each child uses its own cell and offset along the normal; only the choice of rasters is
    // handed down.
    for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
        SamplePiece(*child, scalar, vector, colour);
}

void CPlotSection::BuildDiagonalWeights(CSectionPiece& piece)
{
    const CGrid& grid = *piece.m_grid;
    const int u = m_axes[0];
    const int v = m_axes[1];
    const int n = m_axes[2];
    // The solids this plane cuts through on the piece's grid, each with its kernel's weight.
    struct TCut
    {
        // Points into the component, which has to outlive this call only.
        const int* box;
        double weight;
        bool selector;
    };
    std::vector<TCut> cuts;
    const int count = m_source ? m_source->GetPlotComponentCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        const CPlotComponent* component = m_source->GetPlotComponent(i);
        // Index boxes count cells of the component's own grid, so a solid on a finer or coarser
        // grid must not mark cells here.
        if (!component || component->GetGrid() != &grid)
            continue;
        const double lo = component->GetLowerCorner()[n];
        const double hi = component->GetUpperCorner()[n];
        if (!(lo <= m_position && m_position <= hi))
            continue;
        const int type = component->GetType();
        if (type < CPlotComponent::kSolidPrism || type > CPlotComponent::kSolidHeptahedron)
            continue;
        int bits[3];
        GetOrientationBits(*component, bits);
        // Share of the way from the far face to the face with the reference corner, 1 at that
        // corner. For a solid from 0 to 4 cut at 1 it is 0.75 with bit 0 and 0.25 with bit 1.
        // BuildFootprintShape uses the same measure.
        const double f =
            hi > lo ? (bits[n] == 1 ? (m_position - lo) / (hi - lo) : (hi - m_position) / (hi - lo))
                    : 0.0;
        double weight = 0.0;
        if (type == CPlotComponent::kSolidPrism)
        {
            // Only a cut across the prism's axis shows the sloping edge. Any other cut is a
            // rectangle and needs no centre of its own. The slope is the same along the axis,
            // hence the full weight.
            if (component->GetAxis() != n)
                continue;
            weight = 1.0;
        }
        else if (type == CPlotComponent::kSolidPyramid)
        {
            // The reverse of the prism: across its axis a pyramid shows a rectangle, along it a
            // sloping edge.
            if (component->GetAxis() == n)
                continue;
            weight = f;
        }
        else
            weight = f;
        // Equal bits put the reference corner at (c, r) or (c + 1, r + 1), and the sloping edge
        // then joins (c + 1, r) and (c, r + 1), which is the diagonal kernel B favours. Unequal
        // bits select kernel A for the other diagonal.
        cuts.push_back({component->GetIndexBox(), weight, bits[u] != bits[v]});
    }
    TArray2D<double>& cells = piece.m_diagonal;
    if (cuts.empty())
    {
        // No cell has a centre of its own: the images draw every cell bilinearly without
        // reading a raster of markers as large as the piece.
        cells.Release();
        return;
    }
    cells.EnsureDimensions(grid.GetCellCount(v), grid.GetCellCount(u));
    // The marker means that no solid has touched the cell; it survives to the end and tells
    // CollectCells that the cell has no centre.
    cells.Fill(-DBL_MAX);
    // A component's index box alternates lower and upper index per axis, hence the factor 2,
    // unlike a grid's box with its three lower indices first. Weights of solids close to each
    // other add up in the shared cells.
    for (const TCut& cut : cuts)
        AddDiagonalKernel(cells, cut.weight, cut.box[2 * u], cut.box[2 * v], cut.selector);
    const TArray2D<double>& s = piece.m_scalar;
    for (int r = 0; r < cells.GetRowCount(); ++r)
        for (int c = 0; c < cells.GetColumnCount(); ++c)
        {
            double& w = cells.At(c, r);
            if (w == -DBL_MAX)
                continue;
            // Replaces the weight by the centre value in place. With corners 1 and 2 in the lower
            // row and 3 and 6 in the upper one, w = 0.25 gives the mean 3, w = 0.5 gives 3.5 from
            // the corners 1 and 6, and w = 0 gives 2.5 from 2 and 3.
            w = (s.At(c + 1, r) + s.At(c, r + 1)) * (0.5 - w) +
                (s.At(c, r) + s.At(c + 1, r + 1)) * w;
        }
}

// ---------------------------------------------------------------------------------------------
// Footprints

void CPlotSection::BuildFootprints()
{
    m_outlines.clear();
    // Only the first m_footprintCount records are current. The vector is sized for the whole
    // component list, and entries beyond the count are unused.
    m_footprintCount = 0;
    if (!m_source)
        return;
    const bool meshMode = m_source->IsMeshDisplayMode();
    const int count = m_source->GetPlotComponentCount();
    // As many records as the document has components now: a file loaded again may have more
    // than when the section was made.
    m_footprints.resize(static_cast<std::size_t>(std::max(count, 0)));
    const int n = m_axes[2];
    for (int i = 0; i < count; ++i)
    {
        const CPlotComponent* component = m_source->GetPlotComponent(i);
        if (!component)
            continue;
        const TComponentNodeInfo node = m_source->GetComponentNode(component);
        if (!node.m_node)
            continue;
        if (component->GetType() == kHeatSourceType && node.m_partCount != 1)
            continue;
        if (node.m_flags & kHiddenLikeFlag)
            continue;
        // Strict on both sides, unlike the test for grids: a component that only touches the plane
        // has no footprint, and neither has one without thickness along the normal. The shapes
        // below can therefore divide by that thickness.
        if (!(component->GetLowerCorner()[n] < m_position &&
              m_position < component->GetUpperCorner()[n]))
            continue;
        // The record is filled in place and the count rises only on success, so a rejected
        // component leaves its slot to the next one. That is why every field is reset first.
        CSectionFootprint& record = m_footprints[static_cast<std::size_t>(m_footprintCount)];
        record.m_component = component;
        record.m_flags = CSectionFootprint::kAllDefined;
        record.m_kind = CSectionFootprint::kRectangle;
        record.m_polygons.Clear();
        std::fill(std::begin(record.m_points), std::end(record.m_points), 0.0);
        if (!BuildFootprintShape(*component, node, meshMode, record))
            continue;
        // Components of one node are gathered in one outline.
        m_outlines[node.m_node].AddFootprint(record, node.m_kind);
        ++m_footprintCount;
    }
    // Replaces the provisional flags set above, once the full set of records is known.
    UpdateFootprintFlags();
}

bool CPlotSection::BuildFootprintShape(const CPlotComponent& component,
                                       const TComponentNodeInfo& node, bool meshMode,
                                       CSectionFootprint& record) const
{
    const int U = m_axes[0];
    const int V = m_axes[1];
    const int N = m_axes[2];
    const TPoint3D& lo = component.GetLowerCorner();
    const TPoint3D& hi = component.GetUpperCorner();
    double* p = record.m_points;
    auto setRectangle = [p](double u0, double v0, double u1, double v1)
    {
        // The shapes pass corners measured from the reference corner, which may be the upper one;
        // the stored rectangle is always lower corner first.
        p[0] = std::min(u0, u1);
        p[1] = std::min(v0, v1);
        p[2] = std::max(u0, u1);
        p[3] = std::max(v0, v1);
    };
    const int type = component.GetType();
    // Relies on the four inclined solids having consecutive type numbers. Another type placed
    // between them would fall into the cylinder branch of the switch.
    const bool inclined = type >= CPlotComponent::kSolidPrism &&
                          type <= CPlotComponent::kSolidHeptahedron;
    if (inclined || type == CPlotComponent::kSolidCylinder)
    {
        if (meshMode)
            return false;
        int bits[3];
        GetOrientationBits(component, bits);
        double c[3];
        double o[3];
        double length[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            // c is the reference corner, where the solid has its full section, and o the one
            // opposite. The formulas below go from c towards o and so need no separate case per
            // orientation.
            c[axis] = bits[axis] ? hi[axis] : lo[axis];
            o[axis] = bits[axis] ? lo[axis] : hi[axis];
            length[axis] = hi[axis] - lo[axis];
        }
        const double f = length[N] > 0.0 ? (bits[N] == 0 ? (hi[N] - m_position) / length[N]
                                                         : (m_position - lo[N]) / length[N])
                                         : 0.0;
        const int a = std::clamp(component.GetAxis(), 0, 2);
        // The other in-plane axis when the shape axis lies in the plane.
        const int w = a == U ? V : U;
        switch (type)
        {
        case CPlotComponent::kSolidPrism:
            if (a == N)
            {
                // Right angle at c, legs along the full edges; the section is the same wherever
                // the axis is cut.
                record.m_kind = CSectionFootprint::kTriangle;
                const double points[6] = {c[U], c[V], c[U], o[V], o[U], c[V]};
                std::copy(points, points + 6, p);
            }
            else
            {
                record.m_kind = CSectionFootprint::kRectangle;
                // The width grows in proportion to f: with c = 0, o = 2 and f = 0.25 the rectangle
                // reaches from 0 to 0.5, over the full length along the prism's axis.
                const double w1 = c[w] + f * (o[w] - c[w]);
                if (a == U)
                    setRectangle(lo[a], c[w], hi[a], w1);
                else
                    setRectangle(c[w], lo[a], w1, hi[a]);
            }
            return true;
        case CPlotComponent::kSolidPyramid:
            if (a == N)
            {
                // The section shrinks towards the apex in both directions at once, with c as its
                // fixed corner. A base of 2 by 2 at f = 0.25 leaves 0.5 by 0.5.
                record.m_kind = CSectionFootprint::kRectangle;
                setRectangle(c[U], c[V], c[U] + f * (o[U] - c[U]), c[V] + f * (o[V] - c[V]));
            }
            else
            {
                record.m_kind = CSectionFootprint::kQuadrilateral;
                // With c = 0 and o = 4 on both axes and f = 0.5 the corners are (0, 0), (2, 0),
                // (2, 2) and (0, 4), axis coordinate first. At f = 1 the second and third coincide
                // and a triangle remains.
                const double aF = c[a] + f * (o[a] - c[a]);
                const double wF = o[w] + f * (c[w] - o[w]);
                const double aw[8] = {c[a], c[w], aF, c[w], aF, wF, c[a], o[w]};
                for (int i = 0; i < 4; ++i)
                {
                    // The corners are listed as axis, then width; they are swapped when the
                    // pyramid's axis is v, since records store u first.
                    p[2 * i] = a == U ? aw[2 * i] : aw[2 * i + 1];
                    p[2 * i + 1] = a == U ? aw[2 * i + 1] : aw[2 * i];
                }
            }
            return true;
        case CPlotComponent::kSolidTetrahedron:
        {
            record.m_kind = CSectionFootprint::kTriangle;
            // Same right-angled form as the prism's triangle, but both legs shrink with f.
            const double points[6] = {c[U], c[V], c[U], c[V] + f * (o[V] - c[V]),
                                      c[U] + f * (o[U] - c[U]), c[V]};
            std::copy(points, points + 6, p);
            return true;
        }
        case CPlotComponent::kSolidHeptahedron:
        {
            record.m_kind = CSectionFootprint::kPentagon;
            // Three points describe the five corners: c and the two ends of the sloping edge. The
            // two others are (o[U], c[V]) and (c[U], o[V]). At f = 1 both ends meet in the corner
            // o and the section is the whole rectangle.
            const double points[6] = {c[U], c[V], o[U], c[V] + f * (o[V] - c[V]),
                                      c[U] + f * (o[U] - c[U]), o[V]};
            std::copy(points, points + 6, p);
            return true;
        }
        default: // the cylinder
            if (a == N)
            {
                record.m_kind = CSectionFootprint::kEllipse;
                setRectangle(lo[U], lo[V], hi[U], hi[V]);
            }
            else
            {
                record.m_kind = CSectionFootprint::kRectangle;
                // Chord of an ellipse at distance d from the axis: half the width is s * sqrt(1 -
                // d * d / (r * r)). With r = 2, s = 2 and d = 1 this is about 1.73. The lower
                // limit of 0 keeps rounding near the rim from passing a negative number to the
                // root.
                const double d = m_position - 0.5 * (lo[N] + hi[N]);
                const double r = 0.5 * length[N];
                const double s = 0.5 * length[w];
                const double halfWidth = std::sqrt(std::max(0.0, (1.0 - d * d / (r * r)) * s * s));
                const double middle = 0.5 * (lo[w] + hi[w]);
                if (a == U)
                    setRectangle(lo[a], middle - halfWidth, hi[a], middle + halfWidth);
                else
                    setRectangle(middle - halfWidth, lo[a], middle + halfWidth, hi[a]);
            }
            return true;
        }
    }
    if (type == CPlotComponent::kSolidSurface)
    {
        // A surface is shown by its mesh cut only, so outside mesh display mode it has no
        // footprint.
        if (!meshMode)
            return false;
        BuildMeshCut(component, record);
        return true;
    }
    if (meshMode && std::find(std::begin(kMeshModeSkippedKinds), std::end(kMeshModeSkippedKinds),
                              node.m_kind) != std::end(kMeshModeSkippedKinds))
        return false;
    record.m_kind = CSectionFootprint::kRectangle;
    p[0] = lo[U];
    p[1] = lo[V];
    p[2] = hi[U];
    p[3] = hi[V];
    return true;
}

void CPlotSection::BuildMeshCut(const CPlotComponent& component, CSectionFootprint& record) const
{
    const int U = m_axes[0];
    const int V = m_axes[1];
    record.m_kind = CSectionFootprint::kPolygons;
    // The points hold the bounding rectangle; they are set before the early returns and so are
    // valid even when no polygon results.
    record.m_points[0] = component.GetLowerCorner()[U];
    record.m_points[1] = component.GetLowerCorner()[V];
    record.m_points[2] = component.GetUpperCorner()[U];
    record.m_points[3] = component.GetUpperCorner()[V];
    record.m_polygons.Clear();
    const CComponentMesh* mesh = component.GetMesh();
    if (!mesh)
        return;
    struct TCut
    {
        TPoint2D a;
        TPoint2D b;
        bool taken = false;
    };
    std::vector<TCut> cuts;
    for (int i = 0; i < mesh->GetTriangleCount(); ++i)
    {
        double from[2];
        double to[2];
        if (IntersectTriangleWithSection(*mesh->GetTriangle(i), *this, from, to))
            cuts.push_back({{from[0], from[1]}, {to[0], to[1]}});
    }
    auto same = [](const TPoint2D& p, const TPoint2D& q)
    { return std::fabs(p.x - q.x) <= kMeshCutTolerance && std::fabs(p.y - q.y) <= kMeshCutTolerance; };
    // Two triangles that share an edge in the plane report the same segment, possibly in opposite
    // directions. Only one copy may stay, or the chain would run back along it. The inner loop
    // goes backwards so that erasing does not shift entries still to be compared.
    for (std::size_t i = 0; i < cuts.size(); ++i)
        for (std::size_t j = cuts.size(); j-- > i + 1;)
            if ((same(cuts[i].a, cuts[j].a) && same(cuts[i].b, cuts[j].b)) ||
                (same(cuts[i].a, cuts[j].b) && same(cuts[i].b, cuts[j].a)))
                cuts.erase(cuts.begin() + static_cast<std::ptrdiff_t>(j));
    if (cuts.size() < 2)
        return;
    std::vector<TPoint2D> chain;
    bool first = true;
    for (;;)
    {
        // Each pass collects one connected outline, so a component cut into separate parts gives
        // several polygons.
        auto start = std::find_if(cuts.begin(), cuts.end(), [](const TCut& c) { return !c.taken; });
        if (start == cuts.end())
            break;
        start->taken = true;
        if (first)
            chain.push_back(start->a);
        first = false;
        chain.push_back(start->b);
        for (bool grown = true; grown;)
        {
            // Extends the chain at its tail only. After each hit the search starts again from the
            // first segment, because the new end may fit one already passed over. It ends when no
            // free segment touches the tail.
            grown = false;
            for (TCut& cut : cuts)
            {
                if (cut.taken)
                    continue;
                // Segments have no common direction; turning this one makes its start the end that
                // joins the chain.
                if (same(cut.b, chain.back()))
                    std::swap(cut.a, cut.b);
                if (!same(cut.a, chain.back()))
                    continue;
                cut.taken = true;
                chain.push_back(cut.b);
                grown = true;
                break;
            }
        }
        // A chain that closes ends on its first point: the polygon closes by itself.
        if (chain.size() > 1 && same(chain.front(), chain.back()))
            chain.pop_back();
        // Fewer than three points enclose no area.
        if (chain.size() > 2)
            record.m_polygons.AddPolygon(chain.data(), static_cast<int>(chain.size()), false,
                                         false);
        chain.clear();
    }
}

void CPlotSection::UpdateFootprintFlags()
{
    if (!m_source)
        return;
    for (int i = 0; i < m_footprintCount; ++i)
    {
        CSectionFootprint& record = m_footprints[static_cast<std::size_t>(i)];
        // The part whose type and parameters decide what is defined; for surfaces it can differ
        // from the footprint's own component.
        const CPlotComponent* reference = record.m_component;
        const TComponentNodeInfo node = m_source->GetComponentNode(record.m_component);
        bool scalarFree = false;
        if (reference->GetType() == CPlotComponent::kSolidSurface)
        {
            // A surface takes the type of the first part of its node, when there is one.
            if (node.m_partCount > 0 && node.m_firstPart)
                reference = node.m_firstPart;
            scalarFree = node.m_parentImage == kNoScalarParentImage;
        }
        if (reference->GetType() == CPlotComponent::kSolidBlock)
            if (const CDeviceParamValues* params = reference->GetDeviceParams(-1))
            {
                double values[3];
                bool all = true;
                // Stops at the first code that is missing or not below the limit, so all three are
                // needed: -2, -2, -2 marks the block, -2, -2, -1 does not.
                for (int k = 0; k < 3 && all; ++k)
                    all = params->FindValue(kNoScalarCodes[k], values[k]) && values[k] < -1.1;
                scalarFree = scalarFree || all;
            }
        const int type = reference->GetType();
        std::uint32_t flags = 0;
        if (m_scalar && m_scalar->IsDefinedIn(type) && !scalarFree)
            flags |= CSectionFootprint::kScalarDefined;
        // Being defined for the type is not enough for the colour: the footprint's own component,
        // not the reference part, must also have surface values of that variable.
        if (m_vectorColour && m_vectorColour->IsDefinedIn(type) &&
            record.m_component->FindSurfaceValues(m_vectorColour))
            flags |= CSectionFootprint::kColourDefined;
        if (m_vector && IsVectorDefinedIn(*m_vector, type))
            flags |= CSectionFootprint::kVectorDefined;
        record.m_flags = flags;
        if (node.m_node)
            m_outlines[node.m_node].m_flags = flags;
    }
}

// ---------------------------------------------------------------------------------------------
// Coordinates and values

CString CPlotSection::GetAxisName(int i) const
{
    // Index 0 is u, 1 is v and 2 the normal; others are clamped. With normal 1 the names are X, Z,
    // Y.
    static const char* const kLetters[3] = {"X", "Y", "Z"};
    return CString(kLetters[m_axes[std::clamp(i, 0, 2)]]);
}

void CPlotSection::ToWorld(const double uv[2], double xyz[3]) const
{
    xyz[m_axes[0]] = uv[0];
    xyz[m_axes[1]] = uv[1];
    xyz[m_axes[2]] = m_position;
}

bool CPlotSection::ToPlane(double uv[2], const double xyz[3]) const
{
    // Written as a negated comparison so that a NaN coordinate is rejected too. On false, uv is
    // left unchanged.
    if (!(std::fabs(m_position - xyz[m_axes[2]]) <= kPlaneTolerance))
        return false;
    uv[0] = xyz[m_axes[0]];
    uv[1] = xyz[m_axes[1]];
    return true;
}

void CPlotSection::ValueAt(double u, double v, double* scalar, double vector[3],
                           const CPlotComponent** component) const
{
    // Each output may be null. They are cleared first, so the caller gets defined values on every
    // path, including a section without pieces.
    if (component)
        *component = nullptr;
    if (scalar)
        *scalar = 0.0;
    if (vector)
        vector[0] = vector[1] = vector[2] = 0.0;
    if (!m_root)
        return;
    // Points outside the root grid get the value at its nearest edge, which also keeps the piece
    // search within the root.
    u = std::clamp(u, m_root->m_box[0], m_root->m_box[2]);
    v = std::clamp(v, m_root->m_box[1], m_root->m_box[3]);
    const CSectionFootprint* holder = nullptr;
    // The first footprint in build order that contains the point counts, even where others overlap
    // it.
    for (int i = 0; i < m_footprintCount && !holder; ++i)
    {
        CSectionFootprint::TShape shape;
        CSectionFootprint::GetShape(m_footprints[static_cast<std::size_t>(i)], shape);
        if (CSectionFootprint::ContainsPoint(shape, u, v))
            holder = &m_footprints[static_cast<std::size_t>(i)];
    }
    if (component)
        *component = holder ? holder->m_component : nullptr;
    // Outside every footprint the value is shown; inside one, only if the variable is defined for
    // that component. Otherwise the result stays 0.
    const bool showScalar =
        m_scalar && (!holder || (holder->m_flags & CSectionFootprint::kScalarDefined));
    const bool showVector =
        m_vector && (!holder || (holder->m_flags & CSectionFootprint::kVectorDefined));
    // Uses the finest piece at the point, so the value comes from the best resolved grid.
    const CSectionPiece* piece = CSectionPiece::FindPieceAt(m_root.get(), u, v);
    const CGrid& grid = *piece->m_grid;
    double w[4];
    const int c = LocateLineWeights(u, grid.GetAxis(m_axes[0]), w[0], w[1]);
    const int r = LocateLineWeights(v, grid.GetAxis(m_axes[1]), w[2], w[3]);
    // A released raster fails the size check and the scalar stays 0. The blend is plain bilinear:
    // neither the cell centres nor the validity mask enters here.
    if (scalar && showScalar && piece->m_scalar.HasDimensions(grid.GetLineCount(m_axes[1]),
                                                              grid.GetLineCount(m_axes[0])))
    {
        const double corners[4] = {piece->m_scalar.At(c, r), piece->m_scalar.At(c + 1, r),
                                   piece->m_scalar.At(c, r + 1), piece->m_scalar.At(c + 1, r + 1)};
        *scalar = BilinearBlend(corners, w);
    }
    if (vector && showVector && piece->m_vector.GetElementCount() != 0)
        for (int i = 0; i < 3; ++i)
        {
            const TArray3D<double>& p = piece->m_vector;
            const double corners[4] = {p.At(c, r, i), p.At(c + 1, r, i), p.At(c, r + 1, i),
                                       p.At(c + 1, r + 1, i)};
            vector[i] = BilinearBlend(corners, w);
        }
}

// ---------------------------------------------------------------------------------------------
// Cells and grid lines

void CPlotSection::BuildCellMask(const CSectionPiece& piece, TArray2D<std::uint8_t>& mask, int a,
                                 int b, int c, int d) const
{
    // Clears the cells covered by children. The arguments widen the cleared range: a and b at the
    // lower and upper u end, c and d at the v ends, negative values narrow it. A child over
    // columns 2 to 5, upper end exclusive, clears 2, 3 and 4 with a = 0, but only 3 and 4 with a =
    // -1.
    mask.EnsureDimensions(piece.m_grid->GetCellCount(m_axes[1]),
                         piece.m_grid->GetCellCount(m_axes[0]));
    mask.Fill(1);
    for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
    {
        const int c0 = std::max(child->m_indexBox[0] - a, 0);
        const int c1 = std::min(child->m_indexBox[2] + b, mask.GetColumnCount());
        const int r0 = std::max(child->m_indexBox[1] - c, 0);
        const int r1 = std::min(child->m_indexBox[3] + d, mask.GetRowCount());
        for (int r = r0; r < r1; ++r)
            for (int col = c0; col < c1; ++col)
                mask.At(col, r) = 0;
    }
}

void CPlotSection::CollectCells(std::vector<CSectionCell>& cells) const
{
    cells.clear();
    if (m_root)
        CollectCells(*m_root, cells);
}

void CPlotSection::CollectCells(const CSectionPiece& piece,
                                std::vector<CSectionCell>& cells) const
{
    const CGrid& grid = *piece.m_grid;
    const TArray1D& uLines = grid.GetAxis(m_axes[0]);
    const TArray1D& vLines = grid.GetAxis(m_axes[1]);
    const int nu = uLines.GetCount();
    const int nv = vLines.GetCount();
    // Without a scalar variable the rasters are empty and there is nothing to list; the children
    // were sampled under the same settings.
    if (!piece.m_scalar.HasDimensions(nv, nu))
        return;
    TArray2D<std::uint8_t> mask;
    if (!piece.m_children.empty())
        BuildCellMask(piece, mask, 0, 0, 0, 0);
    const TArray2D<std::uint8_t>* valid = piece.m_validity.get();
    const bool hasDiagonal = piece.m_diagonal.HasDimensions(nv - 1, nu - 1);
    for (int r = 0; r + 1 < nv; ++r)
        for (int c = 0; c + 1 < nu; ++c)
        {
            // The mask exists only when there are children, so that test has to come first.
            // Covered cells are left out because the child lists its own finer cells for the same
            // area.
            if (!piece.m_children.empty() && mask.At(c, r) == 0)
                continue;
            // One invalid corner removes the whole cell, since its value would enter the
            // interpolation.
            if (valid && !(valid->At(c, r) && valid->At(c + 1, r) && valid->At(c, r + 1) &&
                           valid->At(c + 1, r + 1)))
                continue;
            CSectionCell cell;
            cell.m_u0 = uLines[c];
            cell.m_v0 = vLines[r];
            cell.m_u1 = uLines[c + 1];
            cell.m_v1 = vLines[r + 1];
            cell.m_values[0] = piece.m_scalar.At(c, r);
            cell.m_values[1] = piece.m_scalar.At(c + 1, r);
            cell.m_values[2] = piece.m_scalar.At(c, r + 1);
            cell.m_values[3] = piece.m_scalar.At(c + 1, r + 1);
            // The marker tells the receiver to draw the cell from its four corners alone.
            cell.m_centre = hasDiagonal ? piece.m_diagonal.At(c, r) : -DBL_MAX;
            cells.push_back(cell);
        }
    for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
        CollectCells(*child, cells);
}

void CPlotSection::CollectGridLines(std::vector<TSegment2D>& segments) const
{
    segments.clear();
    if (m_root)
        CollectGridLines(*m_root, true, segments);
}

void CPlotSection::CollectGridLines(const CSectionPiece& piece, bool root,
                                    std::vector<TSegment2D>& segments) const
{
    const CGrid& grid = *piece.m_grid;
    const TArray1D& uLines = grid.GetAxis(m_axes[0]);
    const TArray1D& vLines = grid.GetAxis(m_axes[1]);
    const int nu = uLines.GetCount();
    const int nv = vLines.GetCount();
    const double uFirst = uLines[0];
    const double uLast = uLines[nu - 1];
    const double vFirst = vLines[0];
    const double vLast = vLines[nv - 1];
    // Only the root draws its border. A child's border lies on lines of its parent, which the
    // narrowed masks below keep, so it is not drawn twice.
    if (root)
    {
        segments.push_back({uFirst, vFirst, uFirst, vLast});
        segments.push_back({uLast, vFirst, uLast, vLast});
        segments.push_back({uFirst, vFirst, uLast, vFirst});
        segments.push_back({uFirst, vLast, uLast, vLast});
    }
    if (piece.m_children.empty())
    {
        for (int i = 1; i + 1 < nu; ++i)
            segments.push_back({uLines[i], vFirst, uLines[i], vLast});
        for (int j = 1; j + 1 < nv; ++j)
            segments.push_back({uFirst, vLines[j], uLast, vLines[j]});
        return;
    }
    TArray2D<std::uint8_t> mask;
    // Lines at u: a child clears only the columns after its first u line.
    BuildCellMask(piece, mask, -1, 0, 0, 0);
    for (int i = 1; i + 1 < nu; ++i)
    {
        int start = -1;
        // Goes one step past the last row, where the line counts as off, so that a run reaching
        // the edge is closed too. The range test must precede the mask access.
        for (int r = 0; r <= nv - 1; ++r)
        {
            const bool on = r < nv - 1 && mask.At(i, r) != 0;
            if (on && start < 0)
                start = r;
            else if (!on && start >= 0)
            {
                segments.push_back({uLines[i], vLines[start], uLines[i], vLines[r]});
                start = -1;
            }
        }
    }
    // The same for lines at v, with the narrowing moved to the first row of each child.
    BuildCellMask(piece, mask, 0, 0, -1, 0);
    for (int j = 1; j + 1 < nv; ++j)
    {
        int start = -1;
        for (int c = 0; c <= nu - 1; ++c)
        {
            const bool on = c < nu - 1 && mask.At(c, j) != 0;
            if (on && start < 0)
                start = c;
            else if (!on && start >= 0)
            {
                segments.push_back({uLines[start], vLines[j], uLines[c], vLines[j]});
                start = -1;
            }
        }
    }
    for (const std::unique_ptr<CSectionPiece>& child : piece.m_children)
        CollectGridLines(*child, false, segments);
}

// ---------------------------------------------------------------------------------------------
// Archive

void CPlotSection::Serialize(CArchive& ar)
{
    // Variables are stored by name because descriptors are pointers that mean nothing in another
    // session. An empty name stands for no variable.
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_normal) << m_position;
        ar.WriteCString(m_scalar ? m_scalar->m_name : CString());
        ar.WriteCString(m_vector ? m_vector->m_name : CString());
        ar.WriteCString(m_vectorColour ? m_vectorColour->m_name : CString());
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSectionSchema);
    std::int32_t normal = 0;
    double position = 0.0;
    ar >> normal >> position;
    CString scalarName;
    CString vectorName;
    CString colourName;
    ar.ReadCString(scalarName);
    ar.ReadCString(vectorName);
    // Records of schema 0 end before the colour name; a direct call (no schema) reads it.
    const bool hasColour = schema != 0;
    // Reading a name that the record does not have would consume bytes of the next object in the
    // archive.
    if (hasColour)
        ar.ReadCString(colourName);
    if (normal < 0 || normal > 2)
        normal = 0;
    // The axes must be set before the extent is asked for, because the limits are those of the new
    // normal axis.
    if (normal != m_normal)
        StoreNormal(normal);
    if (m_source)
    {
        double low = 0.0;
        double high = 0.0;
        m_source->GetDomainExtent(m_axes[2], low, high);
        // A NaN passes both comparisons unchanged and is caught by the test that follows.
        position = position < low ? low : std::min(position, high);
    }
    // Only NaN differs from itself; the section then keeps its current position.
    if (!(position == position))
        position = m_position;
    if (position != m_position)
        m_position = position;
    // Builds the geometry with the variables set so far. The setters below then sample one raster
    // each on finished pieces and update the flags.
    Rebuild(true, true, true, true);
    CSVarDescriptor* scalar =
        m_source && !scalarName.IsEmpty() ? m_source->FindScalarVariable(scalarName) : nullptr;
    // A name that the source does not know gives null, which switches the variable off instead of
    // keeping the old one.
    if (scalar != m_scalar)
        SetScalarVariable(scalar, true);
    CVVarDescriptor* vector =
        m_source && !vectorName.IsEmpty() ? m_source->FindVectorVariable(vectorName) : nullptr;
    if (vector != m_vector)
        SetVectorVariable(vector, true);
    // Without a stored colour name the current colour variable stays as it is.
    if (hasColour)
    {
        CSVarDescriptor* colour = m_source && !colourName.IsEmpty()
                                      ? m_source->FindScalarVariable(colourName)
                                      : nullptr;
        if (colour != m_vectorColour)
            SetVectorColorVariable(colour, true);
    }
}
