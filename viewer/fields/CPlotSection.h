// CPlotSection: one axis-aligned cut through the result domain (a plane normal to X, Y or Z at
// a position) with the variables shown on it, divided into one piece per grid the plane
// crosses. Each piece holds the current step's values at its grid's nodes on the plane; the
// section answers values at in-plane points and lists the cells and grid lines the views draw.
#pragma once

#include "viewer/fields/CSectionFootprint.h"
#include "viewer/fields/TArray3D.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CArchive;
class CGrid;
class CPlotComponent;
class CScalarFieldContainer;
class CSVarDescriptor;
class CVVarDescriptor;
class IPlotSectionSource;

/// One drawable cell: its lines, the scalar at its corners (low u low v, high u low v, low u
/// high v, high u high v) and its centre weight (-DBL_MAX for a bilinear cell).
struct CSectionCell
{
    double m_u0 = 0.0;
    double m_v0 = 0.0;
    double m_u1 = 0.0;
    double m_v1 = 0.0;
    double m_values[4] = {0.0, 0.0, 0.0, 0.0};
    double m_centre = 0.0;
};

/// One grid's share of the plane, with its finer children.
class CSectionPiece
{
public:
    const CGrid* m_grid = nullptr;
    /// u minimum, v minimum, u maximum, v maximum of the grid's box.
    double m_box[4] = {0.0, 0.0, 0.0, 0.0};
    /// i0 (u), j0 (v), i1 (u), j1 (v): the grid's index box in its parent's lines.
    int m_indexBox[4] = {0, 0, 0, 0};
    /// Where the plane lies on the grid's normal axis.
    double m_offset = 0.0;
    int m_cell = 0;
    /// Node values on the plane: columns along u, rows along v.
    TArray2D<double> m_scalar;
    /// 1 for a valid node; absent while every node is valid.
    std::unique_ptr<TArray2D<std::uint8_t>> m_validity;
    /// Per cell: -DBL_MAX, or the centre value of a cell cut by an inclined solid.
    TArray2D<double> m_diagonal;
    /// The vector's world X, Y, Z components: n_u x n_v x 3.
    TArray3D<double> m_vector;
    TArray2D<double> m_colour;
    std::vector<std::unique_ptr<CSectionPiece>> m_children;

    bool Contains(double u, double v) const
    {
        return u >= m_box[0] && u <= m_box[2] && v >= m_box[1] && v <= m_box[3];
    }
    /// The deepest piece at or below `piece` whose box holds the point.
    static const CSectionPiece* FindPieceAt(const CSectionPiece* piece, double u, double v);
    /// The deepest piece at or below `piece` whose box holds both corners of the rectangle.
    static const CSectionPiece* FindPieceContaining(const CSectionPiece* piece, double u0,
                                                    double v0, double u1, double v1);

    /// The smallest and largest scalar node of the tree under `piece` with their pieces and
    /// nodes (column along u, row along v). Nodes under a child and invalid nodes do not
    /// count for their parent; a child wins a tie. Nothing found: +DBL_MAX and -DBL_MAX.
    static void FindExtrema(const CSectionPiece& piece, const CSectionPiece*& minPiece,
                            int& minColumn, int& minRow, double& minValue,
                            const CSectionPiece*& maxPiece, int& maxColumn, int& maxRow,
                            double& maxValue);
};

/// The integral over the cells whose mask byte is not 0 of the bilinear surface through the
/// node raster (the mean of the four corners times the cell's area on the lines u and v).
double IntegrateRaster(const TArray2D<double>& nodes, const TArray2D<std::uint8_t>& cellMask,
                       const double* u, const double* v);

class CPlotSection : public CObject
{
    DECLARE_SERIAL(CPlotSection)

public:
    /// Normal types and their axes (u, v, normal): 0 X Y Z, 1 X Z Y, 2 Z Y X.
    static const int kAxisOrder[3][3];
    /// Points this close to the plane lie on it.
    static constexpr double kPlaneTolerance = 1e-5;

    /// Bound to the document of the process (made by class name when read).
    CPlotSection();
    /// Bound to `source` and its current fields: no variables, normal 0, position 0.
    explicit CPlotSection(IPlotSectionSource* source);
    ~CPlotSection() override;

    // Settings: each returns 1 when the value changed, else 0; with `rebuild` the work is done
    // at once.

    /// With `rebuild` a full rebuild, also when the type is unchanged.
    int SetNormal(int normal, bool rebuild);
    /// Stored as given (the document clamps); with `rebuild` a full rebuild, also when unchanged.
    int SetPosition(double position, bool rebuild);
    int SetScalarVariable(CSVarDescriptor* variable, bool rebuild);
    int SetVectorVariable(CVVarDescriptor* variable, bool rebuild);
    int SetVectorColorVariable(CSVarDescriptor* variable, bool rebuild);

    int GetNormal() const { return m_normal; }
    double GetPosition() const { return m_position; }
    CSVarDescriptor* GetScalarVariable() const { return m_scalar; }
    CVVarDescriptor* GetVectorVariable() const { return m_vector; }
    CSVarDescriptor* GetVectorColorVariable() const { return m_vectorColour; }
    /// Whether the section clips the 3-D scene, and which half it keeps: side 0 cuts away
    /// what lies above the plane, side 1 what lies below. Not stored with the section.
    bool GetClip() const { return m_clip; }
    void SetClip(bool clip) { m_clip = clip; }
    int GetClipSide() const { return m_clipSide; }
    void SetClipSide(int side) { m_clipSide = side != 0 ? 1 : 0; }
    /// World axis of the section's axis i: 0 u, 1 v, 2 normal.
    int GetAxis(int i) const { return m_axes[i]; }
    const CSectionPiece* GetRootPiece() const { return m_root.get(); }
    IPlotSectionSource* GetSource() const { return m_source; }

    // Refresh

    void Rebuild(bool geometry, bool scalar, bool vector, bool colour);
    /// The source's current fields, everything rebuilt.
    void RefreshAll();
    /// Binds to the source's current fields again and resamples (a section put back by undo).
    void BindToCurrentFields() { RefreshAll(); }
    /// A section on the same source with the same plane and variables, nothing built yet.
    std::unique_ptr<CPlotSection> CloneSettings() const;
    /// The source's current fields, the values resampled on the same pieces.
    void RefreshValues();

    // Coordinates

    /// "X", "Y" or "Z" of the section's axis i (0 u, 1 v, 2 normal).
    CString GetAxisName(int i) const;
    void ToWorld(const double uv[2], double xyz[3]) const;
    /// True, with uv set, when the point lies on the plane (within kPlaneTolerance).
    bool ToPlane(double uv[2], const double xyz[3]) const;

    // Values

    /// The values at an in-plane point (clamped onto the section): any output may be null.
    /// The scalar is 0, and the vector (0, 0, 0), where the section shows none.
    void ValueAt(double u, double v, double* scalar, double vector[3],
                 const CPlotComponent** component) const;
    /// The drawable cells of the whole tree (no cell under a child, none with an invalid
    /// corner).
    void CollectCells(std::vector<CSectionCell>& cells) const;
    /// The grid-line segments of the whole tree: the outline first, then each piece's lines
    /// up to its children's outlines.
    void CollectGridLines(std::vector<TSegment2D>& segments) const;
    /// A piece's cell mask: 1 except under its children, whose columns i0 - a .. i1 + b - 1
    /// and rows j0 - c .. j1 + d - 1 are 0.
    void BuildCellMask(const CSectionPiece& piece, TArray2D<std::uint8_t>& mask, int a, int b,
                       int c, int d) const;
    /// Rebuilds the footprint records and outlines for the current plane.
    void BuildFootprints();
    /// Recomputes which variables each footprint shows, also in the outlines.
    void UpdateFootprintFlags();
    int GetFootprintCount() const { return m_footprintCount; }
    const CSectionFootprint& GetFootprint(int i) const
    {
        return m_footprints[static_cast<std::size_t>(i)];
    }
    const std::map<const CObjManComp*, CFootprintOutline>& GetOutlines() const
    {
        return m_outlines;
    }

    /// False after every sampling of the scalar (the extrema are computed anew).
    bool IsExtremaCacheValid() const { return m_extremaValid != 0; }

    // Extrema

    /// False without a scalar variable; otherwise fills the cache when it is stale.
    bool EnsureExtrema();
    /// The cached extremes (+DBL_MAX / -DBL_MAX when no valid node exists).
    double GetMinValue() const { return m_minValue; }
    double GetMaxValue() const { return m_maxValue; }
    /// The in-plane point of the extreme node; false without a scalar or without a node.
    bool GetMinLocation(double uv[2]);
    bool GetMaxLocation(double uv[2]);

    // Information area

    /// Activates the rectangle a-b (snapped outwards to grid lines with `snap`), computes its
    /// totals and announces the change.
    void SetInfoArea(const double a[2], const double b[2], bool snap);
    void HideInfoArea();
    /// Stores the display request; a request without an active area activates the default
    /// one (the root box less 10 % on every side).
    void ShowInfoArea(bool request);
    /// Recomputes area and totals of the active area (corners clamped into the root box with
    /// `clamp`).
    void UpdateInfoArea(bool clamp);
    /// Moves the corner to the grid line above it on an axis whose flag is set, else to the
    /// one at or below it, on the deepest piece holding it; outside the lines, to the end line.
    void SnapToGridLines(double corner[2], bool upU, bool upV) const;
    /// Adds the integrals of the scalar and of the vector's components along u, v and the
    /// normal (the flux) over the part of `piece` inside the area; the flags tell which area
    /// edges may cut the piece.
    void IntegrateArea(const CSectionPiece& piece, bool cutLeft, bool cutRight, bool cutBottom,
                       bool cutTop, double& scalar, double vector[3]) const;
    bool IsInfoAreaActive() const { return m_infoActive != 0; }
    bool GetInfoAreaRequest() const { return m_infoRequest != 0; }
    /// Corner 0 (smaller coordinates) or 1, u then v.
    const double* GetInfoCorner(int i) const { return m_infoCorners[i != 0 ? 1 : 0]; }
    double GetInfoArea() const { return m_infoArea; }
    double GetInfoMeanScalar() const { return m_infoMeanScalar; }
    double GetInfoMeanNormal() const { return m_infoMeanNormal; }
    /// The mean of the vector's in-plane component along u (0) or v (1) over the area.
    double GetInfoMeanInPlane(int i) const { return m_infoMeanInPlane[i != 0 ? 1 : 0]; }
    double GetInfoFlux() const { return m_infoFlux; }

    // Images

    /// The palette-index image (W x H bytes, rows of increasing pixel y, each followed by
    /// `rowGap` bytes) of the window [ua, ub] x [va, vb] (x along v and y along u with
    /// `transpose`), over the palette range or the domain range. 0 without a scalar variable.
    int RenderScalarImage(double ua, double ub, double va, double vb, bool paletteRange,
                          bool transpose, int width, int height, int rowGap,
                          std::uint8_t* bytes) const;
    /// One piece of that image and, over it, its children in their pixel sub-rectangles.
    void RenderPieceImage(const CSectionPiece& piece, const double window[4], bool transpose,
                          double rangeMin, double rangeMax, int width, int height, int rowGap,
                          std::uint8_t* bytes) const;
    /// The vector (and its colour variable, -DBL_MAX without colour) on the N x n pixels of
    /// the window; components in-plane first with `planeOrder`, unit length with `normalise`.
    /// 0 without a vector variable.
    int ResampleVectors(double ua, double ub, double va, double vb, TArray3D<double>& vectors,
                        TArray2D<double>& colours, bool planeOrder, bool normalise) const;
    /// The same over the root piece's whole box.
    void ResampleVectorsAll(TArray3D<double>& vectors, TArray2D<double>& colours,
                            bool planeOrder, bool normalise) const;
    /// One piece's vectors into the outputs, then its children's into the pixels they cover.
    void ResamplePieceVectors(const CSectionPiece& piece, const double window[4],
                              const int componentMap[3], TArray3D<double>& vectors,
                              TArray2D<double>& colours) const;

    void Serialize(CArchive& ar) override;

private:
    void BuildPieceTree(CSectionPiece& piece);
    void SamplePiece(CSectionPiece& piece, bool scalar, bool vector, bool colour);
    void BuildDiagonalWeights(CSectionPiece& piece);
    void CollectCells(const CSectionPiece& piece, std::vector<CSectionCell>& cells) const;
    void CollectGridLines(const CSectionPiece& piece, bool root,
                          std::vector<TSegment2D>& segments) const;
    void StoreNormal(int normal);
    /// The shape of a component's cut; false when the component gets no footprint.
    bool BuildFootprintShape(const CPlotComponent& component, const TComponentNodeInfo& node,
                             bool meshMode, CSectionFootprint& record) const;
    void BuildMeshCut(const CPlotComponent& component, CSectionFootprint& record) const;

    IPlotSectionSource* m_source = nullptr; // not owned
    const CScalarFieldContainer* m_fields = nullptr;
    int m_normal = 0;
    double m_position = 0.0;
    CSVarDescriptor* m_scalar = nullptr;
    CSVarDescriptor* m_vectorColour = nullptr;
    CVVarDescriptor* m_vector = nullptr;
    int m_axes[3] = {0, 1, 2};
    bool m_clip = false;
    int m_clipSide = 0;
    std::unique_ptr<CSectionPiece> m_root;
    int m_footprintCount = 0;
    /// Sized to the document's components at every rebuild (a reload may bring more).
    std::vector<CSectionFootprint> m_footprints;
    std::map<const CObjManComp*, CFootprintOutline> m_outlines;
    int m_extremaValid = 0;
    const CSectionPiece* m_minPiece = nullptr;
    int m_minNode[2] = {0, 0};
    double m_minValue = DBL_MAX;
    const CSectionPiece* m_maxPiece = nullptr;
    int m_maxNode[2] = {0, 0};
    double m_maxValue = -DBL_MAX;
    int m_infoActive = 0;
    std::uint8_t m_infoRequest = 0;
    double m_infoCorners[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    double m_infoArea = 0.0;
    double m_infoMeanScalar = 0.0;
    double m_infoMeanNormal = 0.0;
    double m_infoMeanInPlane[2] = {0.0, 0.0};
    double m_infoFlux = 0.0;
};
