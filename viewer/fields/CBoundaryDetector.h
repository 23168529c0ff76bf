// CBoundaryDetector: where the flow domain ends and where solid material lies, for the
// streamline integrator. One 32-bit flag word per node of every grid of the tree marks the
// blocked halves of the node's three cell faces, and the kind (fluid, solid, cut by an
// inclined shape) and orientation of the cell whose lowest corner the node is. It answers
// whether a straight segment is cut (IBoundaryDetector) and whether a point lies in solid
// material (IComponentDetector).
#pragma once

#include "viewer/fields/TArray3D.h"

#include "foundation/Array.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CGrid;
class CPlotComponent;

class IBoundaryDetector
{
public:
    virtual ~IBoundaryDetector() = default;
    /// True when the segment from `from` (inside the root grid) to `to` crosses a blocked face
    /// half or the cut surface of a cut cell; `fraction` then gets the segment parameter of the
    /// first crossing found (0 at `from`, 1 at `to`). False when the segment runs free.
    virtual bool DetectBoundary(const double from[3], const double to[3],
                                double& fraction) const = 0;
};

class IComponentDetector
{
public:
    virtual ~IComponentDetector() = default;
    /// True in a solid cell or the solid part of a cut cell; false in fluid and outside.
    virtual bool IsInsideComponent(const double point[3]) const = 0;
};

/// Actual axes (0 X, 1 Y, 2 Z) playing canonical axes 0, 1, 2, and their mirror flags.
struct TShapeOrientation
{
    int axes[3] = {0, 1, 2};
    int mirror[3] = {0, 0, 0};
};

class CBoundaryDetector : public IBoundaryDetector, public IComponentDetector
{
public:
    // Flag word layout.
    static constexpr std::uint32_t kFaceBits = 0xF;      ///< << 4 x axis
    static constexpr int kCodeShift = 12;                ///< 9-bit orientation code
    static constexpr int kKindShift = 21;                ///< 3-bit cell kind
    static constexpr std::uint32_t kKindCodeMask = 0x00FFF000;

    enum ECellKind
    {
        kFluid = 0,
        kSolid = 1,
        kCutPrism = 2,
        kCutTetrahedron = 3,
        kCutPyramid = 5,
        kCutHeptahedron = 6,
    };

    /// The flags of one grid: words at (k, j, i), Z the first dimension; one record per child
    /// grid in the grid's child order. Beside the words, one byte per brick of 4 x 4 x 4 cells
    /// tells whether a segment walk has anything to find there: a node of the brick's cells
    /// whose word was set non-zero, or a child grid over one of its cells. A segment whose
    /// cells all lie in clear bricks runs free without reading a word.
    struct BlockFlags
    {
        static constexpr int kBrickShift = 2;

        const CGrid* grid = nullptr;
        TArray3D<std::uint32_t> flags;
        Array<BlockFlags*> children; // owned
        int bricks[3] = {0, 0, 0};
        std::vector<std::uint8_t> busy; // x fastest
        /// Counts the markings, so that what was learnt from the bricks can be checked.
        std::uint64_t busyStamp = 0;

        std::uint32_t Word(int i, int j, int k) const { return flags.At(k, j, i); }
        /// Stores a node's word; a word that is not zero marks the bricks of the cells that
        /// share the node (a brick stays marked when its words are cleared again).
        void SetWord(int i, int j, int k, std::uint32_t word);
        /// Marks the bricks of cells lo..hi (inclusive) on each axis.
        void MarkBusy(const int lo[3], const int hi[3]);
        /// True when no brick of cells lo..hi (inclusive) on each axis is marked.
        bool IsClear(const int lo[3], const int hi[3]) const;
    };

    CBoundaryDetector() = default;
    CBoundaryDetector(const CBoundaryDetector&) = delete;
    CBoundaryDetector& operator=(const CBoundaryDetector&) = delete;
    ~CBoundaryDetector() override;

    /// Fresh records for every grid of the tree, the root's six outer faces walls.
    void Rebuild(const CGrid& root);
    /// Marks a solid or wall component into its grid's record (other types: nothing).
    void AddComponent(const CPlotComponent& component);
    /// Whether a component of this type code is marked by AddComponent.
    static bool IsBlockingType(int type);

    bool DetectBoundary(const double from[3], const double to[3],
                        double& fraction) const override;
    bool IsInsideComponent(const double point[3]) const override;

    /// The record of a grid of the tree; null before Rebuild or for another tree's grid.
    BlockFlags* FindFlags(const CGrid* grid) const;

    /// Sets all four bits of each axis on the box's two lines of that axis; `box` is
    /// i0, i1, j0, j1, k0, k1 (cells [i0, i1) and so on). Without `bricks` the bricks stay
    /// unmarked (for the root's outer faces, which no segment ending inside crosses).
    static void MarkBoxFaces(BlockFlags& record, const int box[6], bool bricks = true);
    /// The one-bit mask of the face half that a shape's face of canonical role `role` covers.
    static std::uint32_t CutFaceTriangleBit(int role, const TShapeOrientation& entry);
    /// The orientation entry of an inclined solid's type, axis and orientation; false for
    /// other types or codes out of range.
    static bool GetShapeOrientation(int type, int axis, int orientation,
                                    TShapeOrientation& entry);
    /// The 9-bit orientation code of an entry, and back.
    static std::uint32_t EncodeOrientation(const TShapeOrientation& entry);
    static TShapeOrientation DecodeOrientation(std::uint32_t code);
    /// Whether the segment from the origin to `d` crosses the polygon of `count` corners
    /// (indices into `corners`, coordinates relative to the segment start) for a parameter
    /// in [0, 1); `t` then gets it.
    static bool IntersectPolygon(const double d[3], const double corners[8][3],
                                 const int* vertices, int count, double& t);
    /// The segment from `from` along `d` against the cut surface of a cell of the given flag
    /// word and lower and upper coordinates.
    static bool IntersectCutCell(std::uint32_t word, const double lower[3],
                                 const double upper[3], const double from[3], const double d[3],
                                 double& t);

private:
    BlockFlags* CreateBlockFlags(const CGrid& grid);
    static void DestroyBlockFlags(BlockFlags* record);
    bool TraceSegment(const double from[3], const double to[3], double& fraction) const;
    /// Takes `from` as the start by searching from the last start's cell; false (nothing
    /// changed) when the root must locate it.
    bool MoveStart(const double from[3]) const;
    /// True when the segment from a point in cell `start` of the record's grid to `to` ends
    /// strictly inside that grid and every cell it can cross lies in a clear brick.
    static bool RunsClear(const BlockFlags& record, const int start[3], const double to[3]);

    std::unique_ptr<BlockFlags, void (*)(BlockFlags*)> m_root{nullptr, &DestroyBlockFlags};
    std::unordered_map<const CGrid*, BlockFlags*> m_byGrid;
    // The start last located: a step tests several segments from the same point.
    mutable double m_lastFrom[3] = {0, 0, 0};
    mutable const CGrid* m_lastGrid = nullptr;
    mutable const BlockFlags* m_lastRecord = nullptr;
    mutable int m_lastCell[3] = {0, 0, 0};
    // Around the start's cell: the box of it and its neighbours, and whether the cells one
    // further out all lie in clear bricks (as of the record's busyStamp). A segment from the
    // start ending in that box then runs free.
    mutable bool m_nearKnown = false;
    mutable bool m_nearClear = false;
    mutable std::uint64_t m_nearStamp = 0;
    mutable double m_nearLower[3] = {0, 0, 0};
    mutable double m_nearUpper[3] = {0, 0, 0};
};
