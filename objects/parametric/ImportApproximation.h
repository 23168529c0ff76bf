// The approximation of an imported triangulated body by axis-aligned boxes: the grid lines of
// the body (its extent and axis-aligned faces, refined by rays cast through it and then to the
// approximation step), the cells whose centres lie inside it, and the boxes made by merging
// those cells along the axis whose volume estimate comes closest to the body's volume. The
// workers only compute; every report goes through one progress channel from the calling
// thread, and a stop request gives no result at all.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IProgressReporter;
class TMeshBoxTree;

/// One triangle of an imported body: kind 2, the corners 0-2 (corner 3 only carried along)
/// and the facet normal as imported.
struct TImportTriangle
{
    int kind = 2;
    TPoint3D points[4];
    TPoint3D normal;
};

/// One outline edge of a body; hidden edges are not drawn.
struct TImportEdge
{
    TPoint3D points[2];
    bool hidden = false;
};

/// One box of the approximation, in the body's frame.
struct TApproxBox
{
    TPoint3D min;
    TPoint3D max;
    int flag = 0;
};

using TGridLines = std::array<std::vector<double>, 3>;

/// A run of marked cells (first and last cell index per axis, inclusive); after merging, a
/// box of cells. A merged run was absorbed into another.
struct TCellRun
{
    int first[3] = {0, 0, 0};
    int last[3] = {0, 0, 0};
    bool merged = false;
};

/// Where the approximation reports. Without a reporter nothing is shown and nothing stops
/// it. In batch mode (`batchCount` > 0 and not `ownDialog`) the body is one of many and its
/// percentages are its share of the batch, formatted with `batchText`.
struct TApproxProgress
{
    IProgressReporter* reporter = nullptr;
    bool ownDialog = true;
    int batchIndex = 0;
    int batchCount = 0;
    CString batchText;

    bool IsBatch() const { return !ownDialog && batchCount > 0; }
};

struct TApproxSettings
{
    /// The stored step per axis: the step of a fixed axis, and the tolerance within which
    /// refinement lines are absorbed by existing ones.
    double steps[3] = {1e-8, 1e-8, 1e-8};
    bool autoStep[3] = {true, true, true};
    /// Porous bodies take 5 % of their extent as automatic step, others 1 %.
    bool porous = false;
    /// Import kind: kinds above 2 become a single box.
    int kind = 0;
    /// Threads of the cell marking; 0 takes the default.
    int threads = 0;
    /// Bytes of memory available for the cell array; 0 reads the system's figure.
    std::uint64_t availableMemory = 0;
};

enum class EApproxOutcome
{
    Built,
    /// The user stopped the work: nothing of it is kept.
    Stopped,
    /// The cell array does not fit in the available memory.
    NoMemory,
    /// No triangles, a vertex that is not a finite number or a flat bounding box.
    BadBody,
};

struct TApproxResult
{
    EApproxOutcome outcome = EApproxOutcome::BadBody;
    /// Why a bad body was refused.
    CString reason;
    /// After a build only the lines on box faces remain.
    TGridLines lines;
    std::vector<TApproxBox> boxes;
    int bestAxis = 0;
    /// The volume the triangles enclose.
    double volume = 0.0;
    double approxVolume = 0.0;
    double boxesVolume = 0.0;
    double relativeError = 0.0;
};

/// The whole chain for a body: initial lines, ray casting, step refinement, boxes, pruning.
TApproxResult ApproximateBody(const std::vector<TImportTriangle>& triangles,
                              const TApproxSettings& settings, const TApproxProgress& progress);

/// Why the body cannot be approximated; empty when it can.
CString FindBodyFault(const std::vector<TImportTriangle>& triangles);

/// The sum over the triangles of p0 . (p1 x p2), divided by 6.
double ComputeTrianglesVolume(const std::vector<TImportTriangle>& triangles);

/// The initial lines: the bounds and the coordinates of faces whose normals lie along an axis,
/// with lines closer than 0.2 % of the extent below a kept line dropped.
void InitGridLines(const std::vector<TImportTriangle>& triangles, TGridLines& lines);

/// The ray casting: three workers, one per axis, each refining its own axis's lines around
/// the thin parts its rays cross, joined by a barrier before any of them writes its lines.
/// False when the user stopped it.
bool BuildApproximationGrid(const std::vector<TImportTriangle>& triangles, TGridLines& lines,
                            const TApproxProgress& progress);

/// Whether the point lies in the triangle (on an edge counts, at a corner not).
bool TriangleContainsPoint(const TPoint3D& p0, const TPoint3D& p1, const TPoint3D& p2,
                           const TPoint3D& p);

/// Splits every gap between lines wider than `step` into floor(width / step) + 1 equal parts.
void RefineLinesToStep(std::vector<double>& lines, double step);

/// Inserts x in sorted order unless a line lies within `tolerance`; true when inserted.
bool InsertGridLine(std::vector<double>& lines, double x, double tolerance = 1e-6);

/// Merges runs along axis m: a run whose start along m follows another's end, with the same
/// extent on the other two axes, is absorbed into it. The list ends sorted by start along m.
void MergeRuns(int m, std::vector<TCellRun>& runs);

/// Keeps only the lines on which a box face lies.
void PruneGridLines(TGridLines& lines, const std::vector<TApproxBox>& boxes);

/// The boxes of a body on its refined lines: the grid's extent as one box for a kind above
/// 2, else the block approximation; then only the lines on box faces are kept. `settings`
/// holds the steps the lines were refined to.
TApproxResult BuildApproximationBoxes(const std::vector<TImportTriangle>& triangles,
                                      const TGridLines& lines, const TApproxSettings& settings,
                                      const TApproxProgress& progress);

/// The boxes of a body on the given lines (kinds 0-2; the lines are not pruned): marked
/// cells, run merging per axis with refinement passes, the best axis's boxes. The lines come
/// back as they were at the start of the last pass.
TApproxResult ApproximateByBlocks(const std::vector<TImportTriangle>& triangles,
                                  const TGridLines& lines, const TApproxSettings& settings,
                                  const TApproxProgress& progress);

/// The body closed into a mesh for the inside tests (corners that coincide exactly welded,
/// holes of four or more corners filled, loops of three left open): its box tree, and the box
/// of the corners of each of its faces.
struct TBodyMesh
{
    struct TFaceBox
    {
        TPoint3D min;
        TPoint3D max;
    };
    TBodyMesh();
    TBodyMesh(TBodyMesh&&) noexcept;
    TBodyMesh& operator=(TBodyMesh&&) noexcept;
    ~TBodyMesh();

    std::unique_ptr<TMeshBoxTree> tree;
    std::vector<TFaceBox> faceBoxes;
};
TBodyMesh BuildBodyMesh(const std::vector<TImportTriangle>& triangles);

/// The inside-test tree of the body closed into a mesh (BuildBodyMesh's tree).
std::unique_ptr<TMeshBoxTree> BuildMeshFromTriangles(const std::vector<TImportTriangle>& triangles);

/// The eight samples of a cell at 1/4 and 3/4 of its extent on each axis: how many lie
/// inside, and per axis whether two samples that differ only along that axis disagree.
struct TCellSamples
{
    int inside = 0;
    bool differs[3] = {false, false, false};
};
TCellSamples SampleCellPoints(const TMeshBoxTree& tree, const double lo[3], const double hi[3]);

/// Sets to 1 the byte of every cell whose centre lies inside (cell (i, j, k) is byte
/// i + nx (j + ny k), nx and ny the cell counts): the answers of the mesh's inside test for
/// every centre, which is asked only where a face box lies between a centre and the one before
/// it along x (elsewhere the answer cannot change). A parallel loop over the z slabs with
/// `threads` threads (0: the default). After each slab the first thread calls `afterSlab`
/// (from the calling thread) with the number of slabs done and their total; when it answers
/// false the remaining slabs are skipped and the answer is false.
bool MarkInsideCells(const TBodyMesh& body, const TGridLines& lines, int threads,
                     std::vector<unsigned char>& cells,
                     const std::function<bool(int done, int total)>& afterSlab);

/// Bytes of memory the system has available (MemAvailable), 0 when unknown.
std::uint64_t GetAvailableMemory();
