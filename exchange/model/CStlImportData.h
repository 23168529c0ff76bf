// CStlImportData: the triangles of one file or body read for import, with their bounds, the
// grid lines per axis and the steps the block approximation works with. CStlObject: one body
// of the import window, with its own triangles, its import type and a props set per type.
#pragma once

#include "exchange/model/StlTypes.h"

#include "foundation/ObjRefHolder.h"

#include "model/props/CModelProps.h"
#include "model/tree/CNodeObj.h"

#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CModelProps;
class CNodeObj;
class CStlImportLegend;
class CStlObject;
class TMeshBoxTree;
class TTriMesh;

/// A box the approximation made: minimum and maximum corner and one more value.
struct ApproxBox
{
    double min[3] = {0.0, 0.0, 0.0};
    double max[3] = {0.0, 0.0, 0.0};
    std::int64_t tag = 0;
};

/// The approximation's boxes, growing by the triangle array's rule.
class ApproxBoxArray
{
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const ApproxBox& operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
    void Reserve(int count);
    void Add(const ApproxBox& box);
    void SetEmpty() { m_items.clear(); }

private:
    std::vector<ApproxBox> m_items;
};

class CStlImportData
{
public:
    CStlImportData();
    virtual ~CStlImportData();
    CStlImportData(const CStlImportData&) = delete;
    CStlImportData& operator=(const CStlImportData&) = delete;

    /// Triangle and box counts 0, bounds empty, every grid line freed, lines-set flag cleared.
    void Clear();
    /// Clear, then the body's name, bounds, triangles, steps and import type; the unit index
    /// is kept, the approximation volume set to 0 and the body volume computed.
    void LoadBody(const CStlObject& body, int unitIndex);
    /// Grid lines given from outside: every list holds exactly these coordinates (near ones
    /// merged by the default tolerance) and the approximation keeps them.
    void SetAxisLines(const std::vector<double>& x, const std::vector<double>& y,
                      const std::vector<double>& z);

    /// Widens the bounds to take in the point.
    void IncludePoint(const double p[3]);
    /// The signed volume the triangles enclose: the sum of P1 · (P2 x P3) over 6.
    double ComputeVolume() const;

    GridLineList& GetLines(int axis) { return *m_lines[static_cast<std::size_t>(axis)]; }
    const GridLineList& GetLines(int axis) const { return *m_lines[static_cast<std::size_t>(axis)]; }

    // Bounds of what was read; +DBL_MAX minimum and -DBL_MAX maximum when empty.
    double m_min[3];
    double m_max[3];
    TriangleArray m_triangles;
    ApproxBoxArray m_boxes;
    double m_defaultTolerance = 1e-6;
    /// Every coordinate read is rounded to this many significant digits.
    int m_roundingDigits = 5;
    int m_importType = 0;
    double m_steps[3] = {0.0, 0.0, 0.0};
    double m_bodyVolume = 0.0;
    double m_approxVolume = 0.0;
    double m_chosenVolume = 0.0;
    int m_unitIndex = 0;
    CStlImportLegend* m_progress = nullptr;
    int m_showProgress = 0;
    int m_linesSet = 0;
    CString m_title;
    /// The body's closed mesh while the approximation runs, and the tree of the inside test
    /// over it (see BuildMesh).
    std::unique_ptr<TTriMesh> m_mesh;
    std::unique_ptr<TMeshBoxTree> m_meshTree;

    /// Builds the closed mesh of the triangles (corners of equal coordinates welded) and its
    /// inside-test tree; FreeMesh lets both go.
    void BuildMesh();
    void FreeMesh();

private:
    std::array<std::unique_ptr<GridLineList>, 3> m_lines;
};

class CStlObject
{
public:
    /// An empty body of the given colour, with a props set for every import type that has one.
    explicit CStlObject(std::uint32_t color = 0);
    virtual ~CStlObject();
    CStlObject(const CStlObject&) = delete;
    CStlObject& operator=(const CStlObject&) = delete;

    /// Reset, then the data's title, bounds and triangles.
    void SetFromData(const CStlImportData& data);
    /// Bounds empty, no triangles, no name, no cylinder axis, no model object, line counts 0.
    void Reset();
    /// Import type 3 (Solid Block) when every triangle lies in a face of the bounds.
    void DetectBox();
    /// Import type 4 (Cylinder) when the body has two end planes on one axis and nine tenths of
    /// its corners lie on the ellipse inscribed in the cross-section.
    void DetectCylinder();
    /// The first axis on which the corners take exactly two distinct coordinates (rounded to
    /// six decimal places), or -1; it becomes the cylinder axis.
    int FindEndPlaneAxis();
    /// The props set of an import type; null for the types without one.
    CModelProps* GetTypeProps(int type) const;

    void SetModelObject(CNodeObj* node);
    CNodeObj* GetModelObject() const;

    CString m_name;
    double m_min[3];
    double m_max[3];
    std::uint32_t m_color;
    TriangleArray m_triangles;
    double m_steps[3] = {1e-8, 1e-8, 1e-8};
    int m_autoStep[3] = {1, 1, 1};
    int m_importType = 0;
    int m_cylinderAxis = -1;
    int m_shown = 1;
    int m_lineCounts[3] = {0, 0, 0};

private:
    ObjRefHolder<CNodeObj> m_modelObject;
    std::array<ObjRefHolder<CModelProps>, kStlImportTypeCount> m_props;
};
