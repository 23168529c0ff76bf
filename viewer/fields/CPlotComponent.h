// CPlotComponent: one component part of a plot file: an axis-aligned box of grid nodes (or a
// special solid inside such a box, or a triangulated surface) of a given type, with its
// geometry (flat or not, its normal axis, volume or area) and, per time step, the values of
// its device parameters.
#pragma once

#include "viewer/fields/CComponentMesh.h"
#include "viewer/fields/CComponentResults.h"
#include "viewer/fields/CDeviceParamValues.h"
#include "viewer/fields/CSurfaceValues.h"

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

class CGrid;
class CScalarFieldContainer;
class CSurfaceCursor;
class CSVarDescriptor;
class CVVarDescriptor;
struct CPlotDocContext;

class CPlotComponent
{
public:
    /// Type codes of the plot file (those the code tests by number).
    enum EType
    {
        kUnknown = 0,
        kSolidBlock = 6,
        kPlate = 8,
        kSolidPrism = 11,
        kSolidTetrahedron = 12,
        kSolidPyramid = 13,
        kSolidHeptahedron = 14,
        kSolidCylinder = 20,
        kSolidSurface = 21,
        kTypeCount = 23,
    };

    CPlotComponent() = default;
    CPlotComponent(const CPlotComponent&) = delete;
    CPlotComponent& operator=(const CPlotComponent&) = delete;
    ~CPlotComponent();

    /// The display name of a type code; "Unknown" outside the table.
    static CString GetTypeName(int type);

    /// Sets the part up from the plot file: `box` holds the 0-based node indices i0, i1, j0,
    /// j1, k0, k1 in `grid`. False for indices outside the grid or lower above upper, for a
    /// special solid whose shape code is out of range or whose box lacks a cell on an axis.
    [[nodiscard]] bool Initialise(const CPlotDocContext* document, int type, int shapeCode,
                                  const char* name, const int box[6], const CGrid& grid);

    int GetType() const { return m_type; }
    const CString& GetName() const { return m_name; }
    const CGrid* GetGrid() const { return m_grid; }
    /// i0, i1, j0, j1, k0, k1.
    const int* GetIndexBox() const { return m_box; }
    const TPoint3D& GetLowerCorner() const { return m_lower; }
    const TPoint3D& GetUpperCorner() const { return m_upper; }
    bool IsFlat() const { return m_flat; }
    /// A flat part on the outer boundary of the computational domain.
    bool IsOnDomainBoundary() const { return m_onDomainBoundary; }
    /// The normal axis of a flat part, the shape axis of a prism or pyramid, the shape code of
    /// a cylinder; else 0.
    int GetAxis() const { return m_axis; }
    /// 0..7 for the special solids, else 0.
    int GetOrientation() const { return m_orientation; }
    /// Volume, or area for a flat part.
    double GetMeasure() const { return m_measure; }
    /// The corners of the part (a special solid's own corners; a box's 8, or 4 when flat).
    const std::vector<TPoint3D>& GetCorners() const { return m_corners; }

    CComponentMesh& GetOrCreateMesh();
    CComponentMesh* GetMesh() const { return m_mesh.get(); }

    /// Sizes the per-step lists to the file's number of time steps (lists beyond it deleted).
    void SetTimeStepCount(int count);
    int GetTimeStepCount() const { return static_cast<int>(m_params.size()); }
    /// Keeps only the list of `step`, which becomes step 0 (an empty one for a step outside).
    void KeepOnlyStep(int step);
    /// Before a step's results are read: room for `paramCount` items, and the merge weights
    /// (volume, or 0 when flat; volume or area).
    void BeginTimeStep(int step, int paramCount);
    /// The list of `step` (-1 the document's current step); null for a step outside the file.
    CDeviceParamValues* GetDeviceParams(int step) const;
    /// Inserts a value of a catalogue parameter into the step's list; nothing for a code not
    /// in the catalogue or a step outside the file.
    void AddDeviceParam(int step, int code, double value, bool replace);
    void AddDeviceParamItem(int step, std::unique_ptr<TDeviceParamValue> item, bool replace);
    /// Before a step is read: its device-parameter list prepared (BeginTimeStep) and the
    /// surface values of the previous step dropped.
    void PrepareStep(int step, int surfaceVariableCount, int paramCount);

    /// The number of surface values the plot file gives per surface variable: the grid nodes
    /// on the six faces of the index box, or the special solid's own count; -1 for a surface
    /// part (then three per mesh triangle).
    std::int64_t GetSurfaceValueCount() const;
    /// The grid node (i, j, k) of each surface value, in the plot file's order: the X, Y and Z
    /// face groups (lower then upper layer, row by row), then a prism's slanted face, then
    /// the special solids' triangles. Empty for a surface part (its values lie on the mesh).
    std::vector<std::array<int, 3>> GetSurfaceNodes() const;
    /// The grid node of a cursor's position; (0, 0, 0) on mesh values or an ended cursor.
    std::array<int, 3> GetSurfaceNode(const CSurfaceCursor& cursor) const;
    /// Whether layer `layer` (0 lower, 1 upper) of face group `group` (the axis) carries
    /// surface values, and the corner code (bit 0 upper X, bit 1 Y, bit 2 Z) of a node it
    /// leaves out: a special solid has no face there, or a triangle of it.
    struct TFaceLayer
    {
        bool present = true;
        int skippedCorner = -1; ///< or -1 when the layer is complete
    };
    TFaceLayer GetFaceLayer(int group, int layer) const;
    /// The values of `variable` in the loaded step; null when the file gave none.
    const CSurfaceValues* FindSurfaceValues(const CSVarDescriptor* variable) const;
    /// The record of `variable`, made when missing (uninitialised) with the part's count of
    /// surface values, or three per mesh triangle (flagged as mesh values) for a surface part.
    CSurfaceValues& GetOrCreateSurfaceValues(const CSVarDescriptor* variable);
    CComponentResults& GetResults() { return m_results; }
    const CComponentResults& GetResults() const { return m_results; }

    /// With records of all three components of `vector`: the record of `magnitude` filled
    /// with their magnitude position by position (not a number where a component is not).
    /// Nothing without all three.
    void ComputeMagnitudeSurface(const CVVarDescriptor* vector, const CSVarDescriptor* magnitude);
    /// The smallest and largest of a variable's surface values with where they lie (a grid
    /// node, or a mesh vertex). Values that are not numbers become 0 in the record and count
    /// for neither. False, nothing set, without values of the variable.
    bool FindSurfaceExtremes(const CSVarDescriptor* variable, CVariableStats& extremes);
    /// The statistics of `variable` in the loaded step: its surface extremes, widened by the
    /// part's interior nodes of the step's field where the variable has values inside the part
    /// and the part spans two cells on every axis. Kept with the part and returned.
    const CVariableStats& ComputeVariableStats(const CSVarDescriptor* variable,
                                               const CScalarFieldContainer* fields);
    /// The statistics last computed for `variable` in this step; null when none.
    const CVariableStats* FindVariableStats(const CSVarDescriptor* variable) const;
    /// For a box part with surface values of the temperature: the minimum, maximum and
    /// area-weighted mean surface temperature (codes 15, 16, 17) in step `step`'s list,
    /// keeping values already there.
    void DeriveSurfaceTemperature(int step, const CSVarDescriptor* temperature);

    /// For a flat part with a pressure drop in the step: the pressure gradient, the drop over
    /// half the width of the cells on either side of its plane.
    void DerivePressureGradient(int step);

private:
    int ResolveStep(int step) const;
    bool InitialiseSpecialSolid(int shapeCode);
    std::array<int, 3> GetCornerNode(int code) const;
    void InitialiseBox(int shapeCode);

    int m_type = kUnknown;
    CString m_name;
    const CGrid* m_grid = nullptr;
    int m_box[6] = {0, 0, 0, 0, 0, 0};
    TPoint3D m_lower;
    TPoint3D m_upper;
    bool m_flat = false;
    bool m_onDomainBoundary = false;
    int m_axis = 0;
    int m_orientation = 0;
    double m_measure = 0.0;
    std::vector<TPoint3D> m_corners;
    std::unique_ptr<CComponentMesh> m_mesh;
    const CPlotDocContext* m_document = nullptr;
    std::vector<std::unique_ptr<CDeviceParamValues>> m_params;
    CComponentResults m_results;
};
