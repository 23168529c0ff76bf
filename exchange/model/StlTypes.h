// The records of imported triangulated bodies: one triangle, the growable triangle array, the
// grid lines of one axis that the block approximation refines, and the table of import types
// (the names of the panel's "Import to" list and the model object each type makes).
#pragma once

#include <cstddef>
#include <vector>

class CStlImportData;

/// One triangle: the unit normal, then the corners P1, P2, P3, then six values that are only
/// carried along when records are copied.
struct StlTriangle
{
    double normal[3] = {0.0, 0.0, 0.0};
    double p1[3] = {0.0, 0.0, 0.0};
    double p2[3] = {0.0, 0.0, 0.0};
    double p3[3] = {0.0, 0.0, 0.0};
    double extra[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

    /// Sets the normal to (P2 - P1) x (P3 - P1), normalised, and returns true; a triangle
    /// whose normal is no longer than DBL_EPSILON keeps its normal and gives false.
    bool ComputeNormal();
};

/// A growable array of triangles. It grows to the larger of twice its capacity and the needed
/// count, never below 16.
class TriangleArray
{
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCapacity() const { return static_cast<int>(m_items.capacity()); }
    const StlTriangle& operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
    StlTriangle& operator[](int i) { return m_items[static_cast<std::size_t>(i)]; }
    const StlTriangle* begin() const { return m_items.data(); }
    const StlTriangle* end() const { return m_items.data() + m_items.size(); }

    /// Makes room for `count` records by the growth rule; a smaller count does nothing.
    void Reserve(int count);
    void Add(const StlTriangle& t);
    /// Appends every record of the other array.
    void Append(const TriangleArray& other);
    /// Count 0; the block is kept.
    void SetEmpty() { m_items.clear(); }

private:
    std::vector<StlTriangle> m_items;
};

/// A grid line of one axis: its position and whether the refinement placed it.
struct GridLine
{
    double position = 0.0;
    int fixed = 0;
};

/// One axis's grid lines, sorted by position. The owning data gives the default tolerance and
/// the axis's approximation step.
class GridLineList
{
public:
    GridLineList(CStlImportData* owner, int axis) : m_owner(owner), m_axis(axis) {}

    int GetAxis() const { return m_axis; }
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    const GridLine& operator[](int i) const { return m_lines[static_cast<std::size_t>(i)]; }
    GridLine& operator[](int i) { return m_lines[static_cast<std::size_t>(i)]; }

    void Clear() { m_lines.clear(); }
    /// Empties the list, then appends a copy of every line of the other.
    void CopyFrom(const GridLineList& other) { m_lines = other.m_lines; }
    /// Inserts a line at `position` in sorted order unless a line lies within `tolerance` of
    /// it (a negative tolerance takes the owner's default); returns the index of the new line,
    /// or of the near line that was kept, and whether a line was inserted.
    int Insert(double position, int fixed, double tolerance, bool* inserted = nullptr);
    /// Fills every gap wider than the owner's step of this axis with evenly spaced lines of
    /// fixed flag 1 (see the block approximation).
    void Refine();

private:
    CStlImportData* m_owner;
    int m_axis;
    std::vector<GridLine> m_lines;
};

/// Import types: the index into kStlImportTypes.
enum StlImportType
{
    kStlDetailedSolid = 0,
    kStlDetailedPcm = 1,
    kStlDetailedPcb = 2,
    kStlSolidBlock = 3,
    kStlCylinder = 4,
    kStlPcmBlock = 5,
    kStlPorousVolume = 6,
    kStlHeatSource = 7,
    kStlPlate = 8,
    kStlPlanarPorous = 9,
    kStlContactResistance = 10,
    kStlResistor = 11,
    kStlLed = 12,
    kStlFan = 13,
    kStlCooler = 14,
    kStlHeatPipe = 15,
    kStlImportTypeCount = 16,
};

/// One row of the import types: the name of the "Import to" list, the props code of the
/// model object made (-1 none) and its geometry code (0 rectangle, 1 box, 3 cylinder, -1 none).
struct StlImportTypeInfo
{
    const char* name;
    int propsCode;
    int geometryCode;
};

extern const StlImportTypeInfo kStlImportTypes[kStlImportTypeCount];

/// The row of an import type, or null outside the table.
const StlImportTypeInfo* GetStlImportType(int type);
