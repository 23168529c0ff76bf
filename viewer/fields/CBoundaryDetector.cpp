/*
 * Finds where a straight segment meets a component's wall, a cut cell's surface or the domain's
 * edge, and tells whether a point lies in solid. Each grid of the tree has a record with one word
 * per node: the kind of the cell starting there and four half-face bits for each of its three
 * lower faces. Rebuild makes the records, AddComponent then writes shapes into them, and
 * TraceSegment walks the words cell by cell after quicker tests on coarse bricks. The const trace
 * calls rewrite a remembered start, so calls on one detector must not overlap.
 */
#include "viewer/fields/CBoundaryDetector.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/GridLineSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{

// Component type codes that the detector marks.
constexpr int kTypeSolidBlock = 6;
constexpr int kTypePlate = 8;
constexpr int kTypeSolidPrism = 11;
constexpr int kTypeSolidTetrahedron = 12;
constexpr int kTypeSolidPyramid = 13;
constexpr int kTypeSolidHeptahedron = 14;
constexpr int kTypeFlowSource = 16;
constexpr int kTypeCooler = 19;
constexpr int kTypeSolidCylinder = 20;

// The two diagonals of a face give four overlapping halves, one bit each. The bits of axis a start
// at 4 * a, so axis 2 uses bits 8 to 11.
constexpr std::uint32_t kAllFaceBits = 0xF;

// Canonical cut surfaces: corner index c0 + 2 c1 + 4 c2 of the canonical corner (c0, c1, c2).
constexpr int Corner(int c0, int c1, int c2)
{
    return c0 + 2 * c1 + 4 * c2;
}
// The canonical corner (0, 0, 0) is solid in all four shapes. The vertices go round the outline,
// here 4, 5, 3, 2, because IntersectPolygon takes neighbours in the list as edges.
constexpr int kPrismQuad[4] = {Corner(0, 0, 1), Corner(1, 0, 1), Corner(1, 1, 0), Corner(0, 1, 0)};
constexpr int kTetraTriangle[3] = {Corner(0, 0, 1), Corner(1, 0, 0), Corner(0, 1, 0)};
// The four points do not lie in one plane, so the surface is two triangles with a common edge.
constexpr int kPyramidTriangles[2][3] = {{Corner(0, 0, 1), Corner(1, 0, 1), Corner(0, 1, 0)},
                                         {Corner(1, 0, 1), Corner(0, 1, 0), Corner(1, 0, 0)}};
constexpr int kHeptaTriangle[3] = {Corner(0, 1, 1), Corner(1, 0, 1), Corner(1, 1, 0)};

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The cell of x on a grid's axis for a walk in direction bit s, kept inside the cells when x
// sits on (or rounds past) an end line.
int LocateWalkCell(const CGrid& grid, int axis, double x, int s)
{
    const TArray1D& lines = grid.GetAxis(axis);
    int cell = 0;
    if (FindLineCell(x, lines, s == 1, cell))
        return cell;
    // Without a cell from the search the nearer end cell is taken: with 5 lines, cell 0 or cell 3.
    return x <= lines[0] ? 0 : lines.GetCount() - 2;
}

bool IsWallMask(std::uint32_t mask)
{
    // A face is closed when its set halves cover it: a complementary pair (0/3 or 1/2) or
    // any three halves. The pairs 0/2 and 1/3 leave a quarter of the face open.
    return (mask & 0x9) == 0x9 || (mask & 0x6) == 0x6 || std::popcount(mask) >= 3;
}

} // namespace

CBoundaryDetector::~CBoundaryDetector() = default;

bool CBoundaryDetector::IsBlockingType(int type)
{
    switch (type)
    {
    case kTypeSolidBlock:
    case kTypePlate:
    case kTypeSolidPrism:
    case kTypeSolidTetrahedron:
    case kTypeSolidPyramid:
    case kTypeSolidHeptahedron:
    case kTypeFlowSource:
    case kTypeCooler:
    case kTypeSolidCylinder:
        return true;
    default:
        return false;
    }
}

// The word describes the cell above the node and faces shared with the cells below, so the bricks
// of cells node - 1 to node are marked on each axis: node 5 marks 4 and 5. At the last line only
// the cell below is left. Writing 0 keeps earlier marks, which costs speed but hides no wall.
void CBoundaryDetector::BlockFlags::SetWord(int i, int j, int k, std::uint32_t word)
{
    flags.At(k, j, i) = word;
    if (word == 0)
        return;
    const int node[3] = {i, j, k};
    int lo[3];
    int hi[3];
    for (int a = 0; a < 3; ++a)
    {
        lo[a] = std::max(node[a] - 1, 0);
        hi[a] = std::min(node[a], grid->GetCellCount(a) - 1);
    }
    MarkBusy(lo, hi);
}

// Marks the bricks touched by the inclusive cell range, clipped to the grid; an empty range marks
// none. The stamp rises on every call, which makes TraceSegment test its remembered neighbourhood
// again.
void CBoundaryDetector::BlockFlags::MarkBusy(const int lo[3], const int hi[3])
{
    ++busyStamp;
    int b0[3];
    int b1[3];
    for (int a = 0; a < 3; ++a)
    {
        b0[a] = std::max(lo[a], 0) >> kBrickShift;
        b1[a] = std::min(hi[a] >> kBrickShift, bricks[a] - 1);
        if (b1[a] < b0[a])
            return;
    }
    for (int bk = b0[2]; bk <= b1[2]; ++bk)
        for (int bj = b0[1]; bj <= b1[1]; ++bj)
            for (int bi = b0[0]; bi <= b1[0]; ++bi)
                busy[(static_cast<std::size_t>(bk) * bricks[1] + bj) * bricks[0] + bi] = 1;
}

// A busy brick answers for all its cells, so false means only that something may be near. The
// range is inclusive and must already lie in the grid, as nothing is clipped here.
bool CBoundaryDetector::BlockFlags::IsClear(const int lo[3], const int hi[3]) const
{
    const int bi0 = lo[0] >> kBrickShift;
    const int bi1 = hi[0] >> kBrickShift;
    for (int bk = lo[2] >> kBrickShift; bk <= hi[2] >> kBrickShift; ++bk)
        for (int bj = lo[1] >> kBrickShift; bj <= hi[1] >> kBrickShift; ++bj)
        {
            const std::uint8_t* row =
                busy.data() + (static_cast<std::size_t>(bk) * bricks[1] + bj) * bricks[0];
            for (int bi = bi0; bi <= bi1; ++bi)
                if (row[bi])
                    return false;
        }
    return true;
}

// Builds the record of a grid and, by recursion, those of its children. The caller owns the
// result, which keeps a pointer to the grid, so the grids must outlive their records.
CBoundaryDetector::BlockFlags* CBoundaryDetector::CreateBlockFlags(const CGrid& grid)
{
    auto* record = new BlockFlags;
    record->grid = &grid;
    const int nx = grid.GetLineCount(0);
    const int ny = grid.GetLineCount(1);
    const int nz = grid.GetLineCount(2);
    try
    {
        // Lines, not cells, set the size: faces on the last line of an axis need a word too.
        record->flags.Allocate(nz, ny, nx);
        record->flags.Fill(0);
        std::size_t brickCount = 1;
        for (int a = 0; a < 3; ++a)
        {
            const int cells = std::max(grid.GetCellCount(a), 0);
            record->bricks[a] =
                (cells + (1 << BlockFlags::kBrickShift) - 1) >> BlockFlags::kBrickShift;
            brickCount *= static_cast<std::size_t>(record->bricks[a]);
        }
        record->busy.assign(brickCount, 0);
        for (const CGrid* child : grid.GetChildren())
        {
            const int* box = child->GetIndexBox(); // i0, j0, k0, i1, j1, k1
            const int lo[3] = {box[0], box[1], box[2]};
            const int hi[3] = {box[3] - 1, box[4] - 1, box[5] - 1};
            // A child's region is busy even without walls, since RunsClear reads only this grid's
            // bricks and would otherwise pass over walls kept in the child's record.
            record->MarkBusy(lo, hi);
            record->children.Add(CreateBlockFlags(*child));
        }
    }
    catch (...)
    {
        DestroyBlockFlags(record);
        throw;
    }
    m_byGrid[&grid] = record;
    return record;
}

void CBoundaryDetector::DestroyBlockFlags(BlockFlags* record)
{
    if (!record)
        return;
    for (BlockFlags* child : record->children)
        DestroyBlockFlags(child);
    delete record;
}

// The remembered start is dropped first, because it points into the old grids and records. The new
// words hold nothing but the root's outer faces, so components have to be added again after each
// call.
void CBoundaryDetector::Rebuild(const CGrid& root)
{
    m_lastGrid = nullptr;
    m_root.reset();
    m_byGrid.clear();
    m_root.reset(CreateBlockFlags(root));
    const int box[6] = {0, root.GetLineCount(0) - 1, 0, root.GetLineCount(1) - 1,
                        0, root.GetLineCount(2) - 1};
    // The outer faces leave the bricks clear: a segment that ends strictly inside the root
    // grid never crosses them, and RunsClear lets no other through.
    MarkBoxFaces(*m_root, box, false);
}

CBoundaryDetector::BlockFlags* CBoundaryDetector::FindFlags(const CGrid* grid) const
{
    const auto found = m_byGrid.find(grid);
    return found == m_byGrid.end() ? nullptr : found->second;
}

void CBoundaryDetector::MarkBoxFaces(BlockFlags& record, const int box[6], bool bricks)
{
    for (int a = 0; a < 3; ++a)
    {
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (const int line : {box[2 * a], box[2 * a + 1]})
            for (int jb = box[2 * b]; jb < box[2 * b + 1]; ++jb)
                for (int jc = box[2 * c]; jc < box[2 * c + 1]; ++jc)
                {
                    int node[3];
                    node[a] = line;
                    node[b] = jb;
                    node[c] = jc;
                    const std::uint32_t word =
                        record.Word(node[0], node[1], node[2]) | kAllFaceBits << (4 * a);
                    if (bricks)
                        record.SetWord(node[0], node[1], node[2], word);
                    else
                        record.flags.At(node[2], node[1], node[0]) = word;
                }
    }
}

// Gives the half around the solid corner on the face across `role`. The index counts the mirror of
// the next axis as 1 and of the one after as 2, so the two swap when the roles run against the
// cyclic axis order: mirrors 1 and 0 give index 1, or 2 after the swap.
std::uint32_t CBoundaryDetector::CutFaceTriangleBit(int role, const TShapeOrientation& entry)
{
    const int p = (role + 1) % 3;
    const int q = (role + 2) % 3;
    int index = entry.mirror[p] + 2 * entry.mirror[q];
    if (entry.axes[q] != (entry.axes[p] + 1) % 3)
        index = ((index & 1) << 1) | (index >> 1);
    return 1u << index;
}

// Turns a component's axis and orientation into an axis and a mirror for each canonical role;
// mirror 1 puts the solid corner at the upper line. False for types without a cut surface and for
// values out of range.
bool CBoundaryDetector::GetShapeOrientation(int type, int axis, int orientation,
                                            TShapeOrientation& entry)
{
    auto setAxes = [&entry](int a0, int a1, int a2)
    {
        entry.axes[0] = a0;
        entry.axes[1] = a1;
        entry.axes[2] = a2;
    };
    auto setMirrors = [&entry](int m0, int m1, int m2)
    {
        entry.mirror[0] = m0;
        entry.mirror[1] = m1;
        entry.mirror[2] = m2;
    };
    const int o = orientation;
    switch (type)
    {
    case kTypeSolidPrism:
        if (axis < 0 || axis > 2 || o < 0 || o > 3)
            return false;
        if (axis == 0)
            setAxes(0, 1, 2);
        else if (axis == 1)
            setAxes(1, 2, 0);
        else
            setAxes(2, 0, 1);
        setMirrors(0, o & 1, (o >> 1) & 1);
        return true;
    case kTypeSolidTetrahedron:
        if (o < 0 || o > 7)
            return false;
        setAxes(0, 1, 2);
        setMirrors(o & 1, (o >> 1) & 1, (o >> 2) & 1);
        return true;
    case kTypeSolidPyramid:
        if (axis < 0 || axis > 2 || o < 0 || o > 7)
            return false;
        // The pyramid's axis takes role 1, which runs from the full base face to the tip; the
        // prism's axis takes role 0.
        if (axis == 0)
            setAxes(2, 0, 1);
        else if (axis == 1)
            setAxes(0, 1, 2);
        else
            setAxes(1, 2, 0);
        setMirrors((o >> 1) & 1, (o >> 2) & 1, o & 1);
        return true;
    case kTypeSolidHeptahedron:
        if (o < 0 || o > 7)
            return false;
        setAxes(0, 1, 2);
        // The bits name the corner that is cut off, while the mirrors place the solid corner
        // opposite: orientation 0 gives 1, 1, 1 and cuts the corner at the lower lines.
        setMirrors(1 - (o & 1), 1 - ((o >> 1) & 1), 1 - ((o >> 2) & 1));
        return true;
    default:
        return false;
    }
}

// Packs two axis bits and a mirror bit per role. Axes 1, 2, 0 with mirrors 0, 1, 0 give 1 + 6 * 8
// + 0 = 49, which DecodeOrientation takes apart again.
std::uint32_t CBoundaryDetector::EncodeOrientation(const TShapeOrientation& entry)
{
    std::uint32_t code = 0;
    for (int r = 0; r < 3; ++r)
    {
        // The role's three bits are made before they are shifted into place. g++ 12 under
        // -fsanitize=shift,bounds loses the subscript's index in a shifted operand that also
        // holds a conditional: every role got the first role's axis.
        const std::uint32_t part =
            static_cast<std::uint32_t>(entry.axes[r] & 3) | (entry.mirror[r] ? 4u : 0u);
        code |= part << (3 * r);
    }
    return code;
}

TShapeOrientation CBoundaryDetector::DecodeOrientation(std::uint32_t code)
{
    TShapeOrientation entry;
    for (int r = 0; r < 3; ++r)
    {
        const std::uint32_t part = (code >> (3 * r)) & 7;
        entry.axes[r] = static_cast<int>(part & 3);
        entry.mirror[r] = (part & 4) ? 1 : 0;
    }
    return entry;
}

// Other types, a missing grid or record and a box outside the grid's lines are passed over
// silently. Face bits add up over components, but a cell has one kind, so the last component
// written decides it.
void CBoundaryDetector::AddComponent(const CPlotComponent& component)
{
    const int type = component.GetType();
    if (!IsBlockingType(type) || !component.GetGrid())
        return;
    BlockFlags* record = FindFlags(component.GetGrid());
    if (!record)
        return;
    const int* box = component.GetIndexBox(); // i0, i1, j0, j1, k0, k1
    const int lines[3] = {record->grid->GetLineCount(0), record->grid->GetLineCount(1),
                          record->grid->GetLineCount(2)};
    for (int a = 0; a < 3; ++a)
        if (box[2 * a] < 0 || box[2 * a + 1] < box[2 * a] || box[2 * a + 1] >= lines[a])
            return;

    auto orFace = [record](int i, int j, int k, int axis, std::uint32_t bits)
    { record->SetWord(i, j, k, record->Word(i, j, k) | bits << (4 * axis)); };
    // Replaces kind and code but keeps the face bits, so it may run before or after orFace.
    auto setKind = [record](int i, int j, int k, std::uint32_t kind, std::uint32_t code)
    {
        const std::uint32_t word = record->Word(i, j, k);
        record->SetWord(i, j, k,
                        (word & ~kKindCodeMask) | (kind << kKindShift) | (code << kCodeShift));
    };

    if (type == kTypeSolidBlock || type == kTypeCooler || type == kTypeSolidCylinder)
    {
        for (int i = box[0]; i < box[1]; ++i)
            for (int j = box[2]; j < box[3]; ++j)
                for (int k = box[4]; k < box[5]; ++k)
                    setKind(i, j, k, kSolid, 0);
        // The faces are what stops a walk; the solid kind serves IsInsideComponent.
        MarkBoxFaces(*record, box);
        return;
    }
    if (type == kTypePlate || type == kTypeFlowSource)
    {
        const int a = component.GetAxis();
        if (a < 0 || a > 2)
            return;
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (int jb = box[2 * b]; jb < box[2 * b + 1]; ++jb)
            for (int jc = box[2 * c]; jc < box[2 * c + 1]; ++jc)
            {
                int node[3];
                // A plate is a sheet on the box's lower line of its axis. It sets no kind, so it
                // makes no cell solid.
                node[a] = box[2 * a];
                node[b] = jb;
                node[c] = jc;
                orFace(node[0], node[1], node[2], a, kAllFaceBits);
            }
        return;
    }

    TShapeOrientation entry;
    if (!GetShapeOrientation(type, component.GetAxis(), component.GetOrientation(), entry))
        return;
    const std::uint32_t code = EncodeOrientation(entry);
    // The node with the given indices on some actual axes and the box's lower lines elsewhere.
    struct TNode
    {
        int n[3];
    };
    auto lowerNode = [box]() { return TNode{{box[0], box[2], box[4]}}; };
    // The box line on the solid corner's side of a role's axis; otherLine gives the opposite one.
    auto solidLine = [box, &entry](int role)
    {
        const int axis = entry.axes[role];
        return entry.mirror[role] ? box[2 * axis + 1] : box[2 * axis];
    };
    auto otherLine = [box, &entry](int role)
    {
        const int axis = entry.axes[role];
        return entry.mirror[role] ? box[2 * axis] : box[2 * axis + 1];
    };
    auto faceAt = [&](int role, int line, std::uint32_t bits, TNode node)
    {
        node.n[entry.axes[role]] = line;
        orFace(node.n[0], node.n[1], node.n[2], entry.axes[role], bits);
    };
    const TNode base = lowerNode();

    switch (type)
    {
    case kTypeSolidPrism:
    {
        const int a0 = entry.axes[0];
        const std::uint32_t bit = CutFaceTriangleBit(0, entry);
        // Both ends are triangles. Along the length, the two sides that meet at the solid edge are
        // closed in full for each cell.
        faceAt(0, box[2 * a0], bit, base);
        faceAt(0, box[2 * a0 + 1], bit, base);
        for (int x = box[2 * a0]; x < box[2 * a0 + 1]; ++x)
        {
            TNode node = base;
            node.n[a0] = x;
            setKind(node.n[0], node.n[1], node.n[2], kCutPrism, code);
            faceAt(1, solidLine(1), kAllFaceBits, node);
            faceAt(2, solidLine(2), kAllFaceBits, node);
        }
        break;
    }
    case kTypeSolidTetrahedron:
        setKind(base.n[0], base.n[1], base.n[2], kCutTetrahedron, code);
        // The three faces at the solid corner are halves; the fourth side is the cut surface,
        // which IntersectCutCell rebuilds from the code.
        for (int role = 0; role < 3; ++role)
            faceAt(role, solidLine(role), CutFaceTriangleBit(role, entry), base);
        break;
    case kTypeSolidPyramid:
        setKind(base.n[0], base.n[1], base.n[2], kCutPyramid, code);
        faceAt(1, solidLine(1), kAllFaceBits, base);
        faceAt(0, solidLine(0), CutFaceTriangleBit(0, entry), base);
        faceAt(2, solidLine(2), CutFaceTriangleBit(2, entry), base);
        break;
    case kTypeSolidHeptahedron:
        setKind(base.n[0], base.n[1], base.n[2], kCutHeptahedron, code);
        // Three faces are whole, and the three opposite ones lack the half at the cut corner.
        for (int role = 0; role < 3; ++role)
            faceAt(role, solidLine(role), kAllFaceBits, base);
        for (int role = 0; role < 3; ++role)
            faceAt(role, otherLine(role), CutFaceTriangleBit(role, entry), base);
        break;
    default:
        break;
    }
}

// Finds where a segment crosses a flat convex polygon whose corners are given relative to the
// segment's start. The crossing lies at e / l: a plane value e of 2 and a slope l of 5 give 0.4.
bool CBoundaryDetector::IntersectPolygon(const double d[3], const double corners[8][3],
                                         const int* vertices, int count, double& t)
{
    if (count < 3)
        return false;
    const double* v0 = corners[vertices[0]];
    const double* v1 = corners[vertices[1]];
    const double* v2 = corners[vertices[2]];
    const double e1[3] = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
    const double e2[3] = {v2[0] - v0[0], v2[1] - v0[1], v2[2] - v0[2]};
    double n[3];
    Cross(e1, e2, n);
    const double e = Dot(n, v0);
    const double l = Dot(n, d);
    // Rejects a crossing behind the start, one at or past the end, and a parallel segment, where l
    // is 0. What passes has t from 0 to below 1, and the division below never meets a zero.
    if (e * l < 0 || std::fabs(e) >= std::fabs(l))
        return false;
    bool havePrevious = false;
    bool previousPositive = false;
    for (int i = 0; i < count; ++i)
    {
        const double* previous = corners[vertices[(i + count - 1) % count]];
        const double* current = corners[vertices[i]];
        double c[3];
        Cross(previous, current, c);
        // The sign tells on which side of the plane through the start and this edge the segment
        // runs. It must agree for all edges; 0 counts as not positive.
        const bool positive = Dot(d, c) > 0;
        if (havePrevious && positive != previousPositive)
            return false;
        havePrevious = true;
        previousPositive = positive;
    }
    t = e / l;
    return true;
}

// Rebuilds the cell's eight corners from the word's code, relative to `from`, and tests the cut
// surface of its kind. Canonical 0 with mirror 1 lands on the upper line, as does 1 with mirror 0.
bool CBoundaryDetector::IntersectCutCell(std::uint32_t word, const double lower[3],
                                         const double upper[3], const double from[3],
                                         const double d[3], double& t)
{
    const std::uint32_t kind = (word >> kKindShift) & 7;
    const TShapeOrientation entry = DecodeOrientation((word >> kCodeShift) & 0x1FF);
    double corners[8][3];
    for (int c = 0; c < 8; ++c)
    {
        const int canonical[3] = {c & 1, (c >> 1) & 1, (c >> 2) & 1};
        for (int role = 0; role < 3; ++role)
        {
            const int axis = entry.axes[role] % 3;
            const bool high = (canonical[role] ^ entry.mirror[role]) != 0;
            corners[c][axis] = (high ? upper[axis] : lower[axis]) - from[axis];
        }
    }
    switch (kind)
    {
    case kCutPrism:
        return IntersectPolygon(d, corners, kPrismQuad, 4, t);
    case kCutTetrahedron:
        return IntersectPolygon(d, corners, kTetraTriangle, 3, t);
    case kCutPyramid:
        return IntersectPolygon(d, corners, kPyramidTriangles[0], 3, t) ||
               IntersectPolygon(d, corners, kPyramidTriangles[1], 3, t);
    case kCutHeptahedron:
        return IntersectPolygon(d, corners, kHeptaTriangle, 3, t);
    default:
        return false;
    }
}

// True when no busy brick lies in the block of cells that spans the segment; false only means that
// the walk must decide. Start cell 4 and end cell 6 test cells 3 to 7, where the grid has them.
bool CBoundaryDetector::RunsClear(const BlockFlags& record, const int start[3], const double to[3])
{
    // The walk from the start cell to the cell of `to` stays within the cells between the two
    // on each axis; one more on either side keeps a point on a line out of the question.
    // `to` must lie strictly inside the grid, away from its outer faces.
    const CGrid& grid = *record.grid;
    int lo[3];
    int hi[3];
    for (int a = 0; a < 3; ++a)
    {
        const TArray1D& lines = grid.GetAxis(a);
        const int cells = grid.GetCellCount(a);
        if (cells < 1 || !(to[a] > lines[0] && to[a] < lines[cells]))
            return false;
        const int end = FindCellFromHint(to[a], start[a], lines);
        lo[a] = std::max(std::min(start[a], end) - 1, 0);
        hi[a] = std::min(std::max(start[a], end) + 1, cells - 1);
    }
    return record.IsClear(lo, hi);
}

bool CBoundaryDetector::DetectBoundary(const double from[3], const double to[3],
                                       double& fraction) const
{
    return TraceSegment(from, to, fraction);
}

// Moves the remembered start within its grid without a search from the root. Nothing is written
// until all tests pass, so on false the old start still stands.
bool CBoundaryDetector::MoveStart(const double from[3]) const
{
    // Only a start strictly inside a cell near the last one, in a cell no child grid covers:
    // where the root's search would end in the same grid and cell.
    const CGrid* grid = m_lastGrid;
    if (!grid)
        return false;
    int cell[3];
    for (int a = 0; a < 3; ++a)
    {
        const TArray1D& lines = grid->GetAxis(a);
        cell[a] = FindCellFromHint(from[a], m_lastCell[a], lines);
        if (cell[a] < 0 || cell[a] >= grid->GetCellCount(a) ||
            !(from[a] > lines[cell[a]] && from[a] < lines[cell[a] + 1]))
            return false;
    }
    if (grid->FindChildByCell(cell[0], cell[1], cell[2]))
        return false;
    for (int a = 0; a < 3; ++a)
    {
        m_lastFrom[a] = from[a];
        // The neighbourhood test belongs to the cell, so it survives a move inside it.
        if (m_lastCell[a] != cell[a])
            m_nearKnown = false;
        m_lastCell[a] = cell[a];
    }
    return true;
}

namespace
{

// A segment's walk through the cells of the grid tree: the segment (start and direction),
// the direction bits and steps per axis, the grid, record and cell the walk is in, and the
// parameter at which it entered that cell.
struct TSegmentWalk
{
    const double* from;
    // End minus start, not normalised, so parameters run from 0 to 1 over the segment.
    double d[3];
    // 1 towards the upper line, 0 towards the lower; added to a cell index it gives the line of
    // the exit face.
    int s[3];
    int step[3];
    const CGrid* grid;
    const CBoundaryDetector::BlockFlags* record;
    int cell[3];
    double lastT;
};

// How a walk goes on after a step into another grid.
enum class EWalkStep
{
    kGoOn,
    kBoundary, // the walk left the domain: the fraction is set
    kLost,     // a grid without a record: nothing is known
};

// The faces a segment leaves its cell by: the axes whose exit parameter r / d is smallest
// (ties leave by several), never an axis the segment does not move along. False when it
// leaves by none.
bool FindExitFaces(const double r[3], const double d[3], bool exits[3])
{
    int first = 0;
    // Compares r[1] / d[1] with r[0] / d[0] by cross-multiplying, which avoids dividing by a zero
    // d. With r = 2, 1 and d = 4, 1 the result is 4 - 2 = 2, so axis 0, at 0.5, comes before axis
    // 1, at 1.
    const double dxy = std::fabs(r[1] * d[0]) - std::fabs(r[0] * d[1]);
    if (dxy < 0)
    {
        exits[1] = true;
        first = 1;
    }
    else
    {
        exits[0] = true;
        exits[1] = dxy == 0;
    }
    const double dz = std::fabs(r[2] * d[first]) - std::fabs(d[2] * r[first]);
    if (dz < 0)
    {
        exits[0] = exits[1] = false;
        exits[2] = true;
    }
    else if (dz == 0)
        exits[2] = true;
    bool any = false;
    for (int a = 0; a < 3; ++a)
    {
        // An axis with a zero d can come in through a tie; it is dropped here, as the callers
        // divide by d.
        exits[a] = exits[a] && d[a] != 0;
        any = any || exits[a];
    }
    return any;
}

// Whether the walk meets a wall on the faces it leaves its cell by; `fraction` then gets the
// parameter of the face. The first exit face without any marked half ends the search.
bool ExitCrossesWall(const TSegmentWalk& walk, const bool exits[3], const double exit[3],
                     const double r[3], const double lower[3], const double upper[3],
                     double& fraction)
{
    const double* from = walk.from;
    const double* d = walk.d;
    for (int a = 0; a < 3; ++a)
    {
        if (!exits[a])
            continue;
        int node[3] = {walk.cell[0], walk.cell[1], walk.cell[2]};
        // An upper face is stored at the next node, a lower face at the cell's own.
        node[a] += walk.s[a];
        const std::uint32_t mask =
            (walk.record->Word(node[0], node[1], node[2]) >> (4 * a)) & kAllFaceBits;
        if (mask == 0)
            break;
        const double t = r[a] / d[a];
        if (IsWallMask(mask))
        {
            fraction = t;
            return true;
        }
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (int bit = 0; bit < 4; ++bit)
        {
            if (!(mask & (1u << bit)))
                continue;
            // Each half lies at one corner of the face: bit 0 at the lower lines of b and c, bit 1
            // at the upper line of b, bit 2 at that of c, bit 3 at both. v1 and v2 lead to the
            // ends of its diagonal.
            const int t0 = bit & 1;
            const int t1 = bit >> 1;
            double v1[3];
            double v2[3];
            v1[a] = v2[a] = exit[a] - from[a];
            v1[b] = (t1 ? lower[b] : upper[b]) - from[b];
            v1[c] = (t0 ? upper[c] : lower[c]) - from[c];
            v2[b] = (t1 ? upper[b] : lower[b]) - from[b];
            v2[c] = (t0 ? lower[c] : upper[c]) - from[c];
            double n[3];
            Cross(v1, v2, n);
            // The sign tells the side of the diagonal, and d[a] evens out the walking direction.
            // For bit 0 of a unit face at distance 1, level with the start at its lower corner, d
            // = (1, 0.2, 0.3) gives 1 - 0.2 - 0.3 = 0.5, a hit. A segment exactly through the
            // diagonal gives 0, which is none.
            if (Dot(d, n) * d[a] > 0)
            {
                fraction = t;
                return true;
            }
        }
    }
    return false;
}

// After a step: when the walk's cell lies outside its grid, the walk goes on in the parent's
// cell it entered, or ends at the root's boundary.
EWalkStep LeaveToParent(const CBoundaryDetector& detector, TSegmentWalk& walk, double& fraction)
{
    const CGrid* grid = walk.grid;
    bool left[3] = {false, false, false};
    bool anyLeft = false;
    for (int a = 0; a < 3; ++a)
    {
        left[a] = walk.cell[a] < 0 || walk.cell[a] >= grid->GetLineCount(a) - 1;
        anyLeft = anyLeft || left[a];
    }
    if (!anyLeft)
        return EWalkStep::kGoOn;
    const CGrid* parent = grid->GetParent();
    if (!parent)
    {
        fraction = walk.lastT;
        return EWalkStep::kBoundary;
    }
    const int* box = grid->GetIndexBox(); // i0, j0, k0, i1, j1, k1
    double t0 = walk.lastT;
    bool haveT = false;
    int parentCell[3];
    for (int a = 0; a < 3; ++a)
        if (left[a])
        {
            parentCell[a] = walk.s[a] ? box[3 + a] : box[a] - 1;
            if (!haveT)
            {
                const double face = walk.s[a] ? grid->GetBoxMax()[a] : grid->GetBoxMin()[a];
                t0 = (face - walk.from[a]) / walk.d[a];
                haveT = true;
            }
        }
    // The other axes have only a cell index of the child, which means nothing in the parent, so
    // the point at t0 is looked up there.
    for (int a = 0; a < 3; ++a)
        if (!left[a])
            parentCell[a] = LocateWalkCell(*parent, a, walk.from[a] + t0 * walk.d[a], walk.s[a]);
    walk.grid = parent;
    for (int a = 0; a < 3; ++a)
        walk.cell[a] = parentCell[a];
    walk.record = detector.FindFlags(parent);
    if (!walk.record)
        return EWalkStep::kLost;
    walk.lastT = t0;
    return EWalkStep::kGoOn;
}

// After a step: the walk descends into the children that hold its new cell, entering each by
// the faces it left its cell by. False for a child without a record.
bool DescendToChildren(const CBoundaryDetector& detector, TSegmentWalk& walk, const bool exits[3])
{
    // Children can nest, so each turn goes one level down; the count caps the loop.
    for (int guard = 0; guard < 64; ++guard)
    {
        const CGrid* grid = walk.grid;
        bool inside = true;
        for (int a = 0; a < 3; ++a)
            inside = inside && walk.cell[a] >= 0 && walk.cell[a] < grid->GetLineCount(a) - 1;
        if (!inside)
            break;
        const CGrid* child = grid->FindChildByCell(walk.cell[0], walk.cell[1], walk.cell[2]);
        if (!child)
            break;
        const int* box = child->GetIndexBox();
        double t0 = walk.lastT;
        bool haveT = false;
        bool entered[3] = {false, false, false};
        for (int a = 0; a < 3; ++a)
        {
            if (!exits[a])
                continue;
            const bool firstCell =
                walk.s[a] ? walk.cell[a] == box[a] : walk.cell[a] == box[3 + a] - 1;
            if (!firstCell)
                continue;
            entered[a] = true;
            if (!haveT)
            {
                const double face = walk.s[a] ? child->GetBoxMin()[a] : child->GetBoxMax()[a];
                t0 = (face - walk.from[a]) / walk.d[a];
                haveT = true;
            }
        }
        for (int a = 0; a < 3; ++a)
        {
            if (entered[a])
                walk.cell[a] = walk.s[a] ? 0 : child->GetLineCount(a) - 2;
            else
                walk.cell[a] = LocateWalkCell(*child, a, walk.from[a] + t0 * walk.d[a], walk.s[a]);
        }
        walk.grid = child;
        walk.record = detector.FindFlags(child);
        if (!walk.record)
            return false;
        walk.lastT = t0;
    }
    return true;
}

} // namespace

// True with the parameter of the hit in `fraction`; false, with `fraction` untouched, when nothing
// is met or a grid has no record. Quick answers come first: the remembered start, its clear
// neighbourhood, then the bricks between the two ends. Only after these does the walk begin.
bool CBoundaryDetector::TraceSegment(const double from[3], const double to[3],
                                     double& fraction) const
{
    if (!m_root)
        return false;
    if (!(m_lastGrid && from[0] == m_lastFrom[0] && from[1] == m_lastFrom[1] &&
          from[2] == m_lastFrom[2]) &&
        !MoveStart(from))
    {
        CGridLocation location;
        location.Reset();
        // Cleared first, so a failed search leaves no old start for the next call.
        m_lastGrid = nullptr;
        if (!m_root->grid->LocatePoint(from, location, false))
        {
            // A start outside the domain is already beyond its walls.
            fraction = 0.0;
            return true;
        }
        m_lastGrid = location.GetGrid();
        m_lastRecord = FindFlags(m_lastGrid);
        m_nearKnown = false;
        for (int a = 0; a < 3; ++a)
        {
            m_lastFrom[a] = from[a];
            m_lastCell[a] = location.GetCell(a);
        }
    }
    const CGrid* grid = m_lastGrid;
    const BlockFlags* record = m_lastRecord;
    if (!record)
        return false;
    int cell[3] = {m_lastCell[0], m_lastCell[1], m_lastCell[2]};
    // A changed stamp means that bricks were marked since the last test.
    if (!m_nearKnown || m_nearStamp != record->busyStamp)
    {
        int lo[3];
        int hi[3];
        for (int a = 0; a < 3; ++a)
        {
            const int cells = grid->GetCellCount(a);
            // The accepted box reaches one cell around the start and the tested cells two, so an
            // end close to the box's edge still has a tested cell beyond it.
            m_nearLower[a] = grid->GetAxis(a)[std::max(cell[a] - 1, 0)];
            m_nearUpper[a] = grid->GetAxis(a)[std::min(cell[a] + 1, cells - 1) + 1];
            lo[a] = std::max(cell[a] - 2, 0);
            hi[a] = std::min(cell[a] + 2, cells - 1);
        }
        m_nearClear = record->IsClear(lo, hi);
        m_nearStamp = record->busyStamp;
        m_nearKnown = true;
    }
    if (m_nearClear && to[0] > m_nearLower[0] && to[0] < m_nearUpper[0] && to[1] > m_nearLower[1] &&
        to[1] < m_nearUpper[1] && to[2] > m_nearLower[2] && to[2] < m_nearUpper[2])
        return false;
    if (RunsClear(*record, cell, to))
        return false;
    TSegmentWalk walk{from,
                      {to[0] - from[0], to[1] - from[1], to[2] - from[2]},
                      {},
                      {},
                      grid,
                      record,
                      {cell[0], cell[1], cell[2]},
                      0.0};
    for (int a = 0; a < 3; ++a)
    {
        // A zero component counts as upwards, but FindExitFaces never picks its axis.
        walk.s[a] = walk.d[a] >= 0 ? 1 : 0;
        walk.step[a] = walk.s[a] ? 1 : -1;
    }
    const double* d = walk.d;

    for (;;)
    {
        for (int a = 0; a < 3; ++a)
            if (walk.cell[a] < 0 || walk.cell[a] >= walk.grid->GetLineCount(a) - 1)
            {
                fraction = walk.lastT;
                return true;
            }
        double lower[3];
        double upper[3];
        for (int a = 0; a < 3; ++a)
        {
            lower[a] = walk.grid->GetAxis(a)[walk.cell[a]];
            upper[a] = walk.grid->GetAxis(a)[walk.cell[a] + 1];
        }
        const std::uint32_t word = walk.record->Word(walk.cell[0], walk.cell[1], walk.cell[2]);
        // Reads the upper two bits of the kind, so kinds 0 and 1 skip the cut surface test.
        if ((word >> (kKindShift + 1)) & 3)
        {
            double t = 0.0;
            if (IntersectCutCell(word, lower, upper, from, d, t))
            {
                fraction = t;
                return true;
            }
        }

        double exit[3];
        double r[3];
        bool ends = true;
        for (int a = 0; a < 3; ++a)
        {
            exit[a] = walk.s[a] ? upper[a] : lower[a];
            r[a] = exit[a] - from[a];
            // The end lies past the exit plane on this axis. With the plane at 3 and d above 0, an
            // end at 3.5 goes on, while one at 3 ends in this cell.
            if ((to[a] - exit[a]) * d[a] > 0)
                ends = false;
        }
        if (ends)
            return false;

        bool exits[3] = {false, false, false};
        if (!FindExitFaces(r, d, exits))
            return false;
        // Faces are tested before the step, while cell and record still belong to the grid being
        // left.
        if (ExitCrossesWall(walk, exits, exit, r, lower, upper, fraction))
            return true;

        // Step into the next cell, changing grid where the walk leaves this one or enters a
        // child.
        int firstExit = -1;
        for (int a = 0; a < 3; ++a)
            if (exits[a])
            {
                // Through an edge or a corner the walk steps on several axes at once.
                walk.cell[a] += walk.step[a];
                if (firstExit < 0)
                    firstExit = a;
            }
        walk.lastT = r[firstExit] / d[firstExit];

        // Leaving comes before descending, because the parent cell just entered may itself be
        // covered by another child.
        const EWalkStep left = LeaveToParent(*this, walk, fraction);
        if (left != EWalkStep::kGoOn)
            return left == EWalkStep::kBoundary;
        if (!DescendToChildren(*this, walk, exits))
            return false;
    }
}

// Counts solid cells and the solid part of cut cells. Outside the domain the answer is false,
// whereas TraceSegment reports a hit at 0 there.
bool CBoundaryDetector::IsInsideComponent(const double point[3]) const
{
    if (!m_root)
        return false;
    CGridLocation location;
    location.Reset();
    if (!m_root->grid->LocatePoint(point, location, false))
        return false;
    const BlockFlags* record = FindFlags(location.GetGrid());
    if (!record)
        return false;
    const int i = location.GetCell(0);
    const int j = location.GetCell(1);
    const int k = location.GetCell(2);
    const std::uint32_t word = record->Word(i, j, k);
    const std::uint32_t kind = (word >> kKindShift) & 7;
    if (kind == kFluid)
        return false;
    if (kind == kSolid)
        return true;
    const CGrid& grid = *location.GetGrid();
    double lower[3];
    double upper[3];
    const int cell[3] = {i, j, k};
    for (int a = 0; a < 3; ++a)
    {
        lower[a] = grid.GetAxis(a)[cell[a]];
        upper[a] = grid.GetAxis(a)[cell[a] + 1];
    }
    // From the solid corner (canonical (0, 0, 0)) to the point: solid unless the cut surface
    // lies between them.
    const TShapeOrientation entry = DecodeOrientation((word >> kCodeShift) & 0x1FF);
    double start[3];
    for (int role = 0; role < 3; ++role)
    {
        const int axis = entry.axes[role] % 3;
        start[axis] = entry.mirror[role] ? upper[axis] : lower[axis];
    }
    const double d[3] = {point[0] - start[0], point[1] - start[1], point[2] - start[2]};
    double t = 0.0;
    // Only a crossing before the point counts, so a point on the cut surface itself is inside.
    return !IntersectCutCell(word, lower, upper, start, d, t);
}
