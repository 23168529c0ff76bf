// CSceneSection and CSceneScalarRect: a section plane in the 3-D results view. The section
// object draws the plane's frame with its axis arrows, a fine grid, the model's outline on the
// plane, the vector arrows and the information area's outline, and compiles the section's
// scalar as a colour surface through the 1-D palette texture; the scalar rectangles draw that
// surface piece by piece between the other sections' planes, so that translucent sections can
// be drawn from back to front. The section object is also what the section drag tool moves.
#pragma once

#include "viewer/views/scene3d/TDragSectionPos.h"

#include "viewer/scenegl/TGLObject.h"

#include "common/gl/TGLDisplayLists.h"

#include <vector>

class CObjManSection;
class CPlot3DDoc;
class CPlot3DViewScene;
class CPlotSection;

/// One cell of a section's colour surface in the plane's local frame: its lines and its
/// palette coordinates at the corners (low u low v, high u low v, low u high v, high u high v).
struct TSurfaceCell
{
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    double t[4] = {0, 0, 0, 0};
};

/// The bilinear value of the cell at (u, v); an axis narrower than 2^-52 weighs its two sides
/// equally.
double BilinearAt(const TSurfaceCell& cell, double u, double v);

/// The fans a cell without a centre value is drawn with: the rectangle (u0, v0, u1, v1) with
/// its corner coordinates and its centre coordinate.
struct TSurfaceFan
{
    double rect[4] = {0, 0, 0, 0};
    double t[4] = {0, 0, 0, 0};
    double centre = 0;
};

/// Halves the cell (across its longer side; a tie halves v) while it is less than 20 levels
/// deep, crosses the palette's range and its two diagonals' means differ by more than 0.01;
/// each piece that stays is one fan. The new corners and the centres are bilinear values of
/// the undivided cell.
void SubdivideSurfaceCell(const TSurfaceCell& cell, std::vector<TSurfaceFan>& fans);

class CSceneSection : public TGLObject, public ISectionDragTarget
{
public:
    /// Offsets of the lists: four per normal type (frame, grid, model outline, filled model
    /// rectangle), then the vectors, the colour surface and the information area's outline.
    enum EList
    {
        kFrameList = 0,
        kGridList = 1,
        kOutlineList = 2,
        kFilledList = 3,
        kListsPerType = 4,
        kVectorList = 12,
        kSurfaceList = 13,
        kInfoAreaList = 14,
        kListCount = 15
    };

    CSceneSection() = default;
    ~CSceneSection() override;

    /// Binds the object to the view and the section's node, and compiles the plane gadgets.
    void Init(CPlot3DViewScene& view, CObjManSection& node);
    /// Takes normal type and position from the section and recompiles the surface, the vectors
    /// and the information area's outline.
    void Update();

    void Draw(int quality) override;
    void Build() override;
    void FreeLists() override;
    bool OwnsPickName(int name) const override;

    void BuildGadgetLists();
    void BuildSurfaceList();
    void BuildVectorList();
    void BuildInfoAreaList();
    /// The colour surface, in the plane's local frame set up by the caller; nothing while the
    /// node is hidden or the section shows no scalar.
    void DrawSurface() const;

    /// The plane's position along its normal in scene coordinates, kept inside the clip box.
    void SetScenePosition(double position);
    /// Hands the scene position to the document as the section's plane (one recorded change;
    /// nothing when it was not moved).
    void ApplyPosition();
    /// The scene position in model coordinates.
    double GetModelPosition() const;

    // The section drag tool's target
    int GetNormalAxis() const override { return 2 - m_normalType; }
    double GetPosition() const override { return m_scenePosition; }
    void SetPosition(double position) override;
    void CommitPosition(double from) override;
    void StepPosition(bool upward, int step) override;

    double GetScenePosition() const { return m_scenePosition; }
    int GetNormalType() const { return m_normalType; }
    bool IsCurrent() const { return m_current != 0; }
    void SetCurrent(bool current) { m_current = current ? 1 : 0; }
    CPlotSection* GetSection() const;
    CObjManSection* GetNode() const { return m_node; }
    bool IsHidden() const;
    const TGLDisplayLists& GetLists() const { return m_lists; }
    /// Moves the model's frame onto the plane of a normal type at a scene position.
    static void ApplyPlaneTransform(int normalType, double position);

private:
    void BuildPlaneLists(int normalType);
    void CallList(int offset) const;

    double m_scenePosition = 0;
    /// The scene position the section's own plane gives (a drag moves away from it).
    double m_planePosition = 0;
    int m_normalType = 0;
    int m_current = 0;
    CObjManSection* m_node = nullptr;
    CPlot3DViewScene* m_view = nullptr;
    CPlot3DDoc* m_doc = nullptr;
    TGLDisplayLists m_lists;
};

/// A piece of a section's colour surface between the planes of the other sections.
class CSceneScalarRect
{
public:
    /// The rectangle is u-low, v-low, u-high, v-high in the section's plane (scene coordinates).
    CSceneScalarRect(const CPlot3DViewScene& view, const CSceneSection& section,
                     const double rect[4]);
    virtual ~CSceneScalarRect() = default;

    /// The section's surface inside the rectangle (through the stencil unless it is the whole
    /// section).
    void Draw() const;

    const CSceneSection& GetSection() const { return m_section; }
    const double* GetRect() const { return m_rect; }
    const double* GetCentre() const { return m_centre; }
    bool IsWholeSection() const { return m_whole != 0; }

private:
    const CSceneSection& m_section;
    double m_rect[4] = {0, 0, 0, 0};
    double m_centre[3] = {0, 0, 0};
    int m_normalType = 0;
    double m_position = 0;
    unsigned char m_whole = 0;
};
