// CSceneComponent and CScenePackage: the scene objects of the 3-D results view that draw the
// model: one plot component (or a group of coplanar fans of one node) in the look its node's
// appearance asks for, and the wireframe of the whole domain. The components' geometry is
// compiled by CSceneComponentBatches, many components to a display list, and called on every
// frame.
#pragma once

#include "viewer/scenegl/ComponentDrawing.h"
#include "viewer/scenegl/TGLObject.h"

#include "common/gl/TGLDisplayLists.h"

#include "platform/paint/GdiTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <string_view>
#include <vector>

class CComponentMesh;
class CObjManComp;
class CPlot3DDoc;
class CPlot3DViewScene;
class CPlotComponent;
class CSVarDescriptor;
class CSurfaceValues;
class IBoxFacePainter;
class TGLlabels;
struct TPoint3D;

/// An empty box (min x, y, z, max x, y, z) to grow with AddPartBox.
void ClearPartsBox(double box[6]);
/// Grows the box to hold the part's box (world coordinates).
void AddPartBox(const CPlotComponent& part, double box[6]);

/// The box face (2 x axis + side) a mesh triangle of this normal is painted as in a custom
/// look: the axis of the normal's largest component (an equal pair goes to x beside z, to y
/// beside x, to z beside y), side 1 where that component is positive or zero. A normal of
/// three non-zero components gives face 0; the zero normal face 5.
int GetTriangleFace(const TPoint3D& normal);

/// The colour of a plot component type (types outside the table: the Unknown grey).
COLORREF GetSceneTypeColor(int type);

/// The tile grid of a floor or ceiling between lo and hi with the given step: the positions
/// lo + k step (k = 1, 2, ...) below hi. None for a step that is not positive or not finite.
std::vector<double> TileGridPositions(double lo, double hi, double step);

class CSceneComponent : public TGLObject
{
public:
    /// What the two passes draw of the component in one frame: decided from its node, the
    /// view's settings and the frame's quality. The batches of the scene compare the keys to
    /// know when their compiled lists are out of date.
    struct TLook
    {
        /// Pass 0 draws faces, in this appearance (after the hidden, pick and fast rules).
        bool faces = false;
        int appearance = 0;
        /// Open and gauge parts in a solid colour are stippled.
        bool stipple = false;
        /// The overheated texture instead of the appearance's faces.
        bool overheated = false;
        /// Pass 1 draws edges: the wireframe's symbol outline, the thick highlight, the edge
        /// lines themselves (not for surface parts that show none).
        bool edges = false;
        bool wireframe = false;
        bool symbol = false;
        bool highlighted = false;
        bool edgeLines = false;

        /// The look of one pass as a number: equal keys draw the same.
        std::uint32_t Key(int pass) const;
    };

    CSceneComponent() = default;
    ~CSceneComponent() override = default;

    void InitFromComponent(CPlot3DViewScene& view, const CPlotComponent& part);
    void InitFromFanGroup(CPlot3DViewScene& view,
                          const std::vector<const CPlotComponent*>& members);

    /// Takes the view's current variable for the variable and value colours. The geometry is
    /// compiled by the scene's batches, many components to a list.
    void Build() override;
    bool OwnsPickName(int name) const override;

    /// The variable whose surface values colour the faces (none: the type colour).
    void BuildVariableList(const CSVarDescriptor* variable);
    /// The value colour: the variable's statistics maximum in the palette, or the type colour.
    void UpdateValueColorList(const CSVarDescriptor* variable);
    /// The node's own look and the overheated look are drawn from the textures current when
    /// the batches compile.
    void BuildCustomLists();

    /// The look of both passes now; `node` is GetNode().
    TLook GetLook(int quality, const CObjManComp* node) const;
    /// Draws one pass immediately with its own GL state and pick name (the pick pass).
    void DrawPass(int quality, int pass);
    /// Whether a run of components has the state of value-coloured faces set (the palette
    /// texture on white), so that consecutive components coloured by their surface values set
    /// it once. The one who emits the run ends it (EndValueFaces) when this is still set.
    struct TFaceState
    {
        bool valueFaces = false;
    };
    /// The faces as the look says, inside the faces state of the batches (polygon offset
    /// on): sets its colour; any other state it changes it restores. With `state`, faces
    /// coloured by surface values are drawn in the run's state, begun or ended here as the
    /// component needs it.
    void EmitFaces(const TLook& look, int quality, TFaceState* state = nullptr) const;
    /// The colour and line width a run of edges was last given, so that consecutive
    /// components of one look set them once (a push and pop of state per component would
    /// split the batch's list into one draw per component).
    struct TEdgeState
    {
        bool set = false;
        COLORREF colour = 0;
        int alpha = 0;
        bool wide = false;
        /// Box edges drawn since the colour and width were last set (ends in scene
        /// coordinates, the lesser first). The same edge again in the same colour and width
        /// would fail the depth test on every pixel: boxes side by side share it once.
        struct TEdgeHash
        {
            std::size_t operator()(const std::array<double, 6>& ends) const noexcept;
        };
        std::unordered_set<std::array<double, 6>, TEdgeHash> boxEdges;
    };
    /// The edges as the look says, inside the edges state of the batches (lighting off,
    /// blending on): sets colour and line width where they differ from `state`.
    void EmitEdges(const TLook& look, int quality, TEdgeState& state) const;
    /// The node's label over its box, and a floor's or ceiling's tile grid.
    void DrawLabel(const TGLlabels& labels) const;

    const CPlotComponent* GetPart() const { return m_part; }
    const double* GetBox() const { return m_box; }
    const CSVarDescriptor* GetListVariable() const { return m_listVariable; }
    /// The node of the part; null when it has none.
    const CObjManComp* GetNode() const;
    /// Whether the faces pass would draw the overheated look now.
    bool IsOverheated() const;
    /// The type colour as the faces pass sets it (node kinds may replace it).
    COLORREF GetFaceTypeColor() const;

private:
    void SetUp(CPlot3DViewScene& view, const CPlotComponent& part, const double worldBox[6]);
    bool IsOverheated(const CObjManComp* node) const;
    /// The value colour of the variable (the statistics maximum), or the type colour.
    COLORREF MakeValueColor(const CSVarDescriptor* variable) const;
    /// The source of the shape drawing for the part and its node.
    TShapeSource MakeShapeSource(const CObjManComp* node) const;
    /// The node's box in world coordinates; false without one.
    bool GetNodeBox(double box[6]) const;
    void DrawTypeColorFaces(const CObjManComp* node) const;
    void DrawPlain(const CObjManComp* node, bool symbolsImmediate) const;
    void DrawVariableColour(const CObjManComp* node) const;
    /// The surface values that colour the faces in this look (the part's faces drawn through
    /// the palette texture), or null when the faces are drawn otherwise.
    const CSurfaceValues* GetFaceValues(const TLook& look, int quality) const;
    /// The shape source of the faces coloured by `values`.
    TShapeSource MakeValueSource(const CObjManComp* node, const CSurfaceValues* values) const;
    void DrawOverheated(const CObjManComp* node) const;
    /// The faces in the node's own look: one colour over the plain shape, or through a face
    /// painter the box (a surface's mesh triangle by triangle); the type colour without a look.
    void DrawOwnLook(const CObjManComp* node) const;
    void DrawPaintedTriangles(const CComponentMesh& mesh, IBoxFacePainter& painter) const;

    double m_box[6] = {};
    const CPlotComponent* m_part = nullptr;
    CPlot3DViewScene* m_view = nullptr;
    CPlot3DDoc* m_doc = nullptr;
    /// The view's variable when the colours were last taken, and the one whose surface
    /// values colour the faces (none for cylinders and parts without values).
    const CSVarDescriptor* m_variable = nullptr;
    const CSVarDescriptor* m_listVariable = nullptr;
    COLORREF m_valueColor = 0;
};

/// The scene's components drawn a batch of consecutive components to a display list. A batch
/// keeps one list for the faces of a full frame, one for those of a fast one and one for the
/// edges, each with the looks it was compiled for, and compiles it again only when one of
/// them or the batches' content stamp changed. (Many tiny lists, one per component, cost the
/// software rasteriser time in proportion to all lists made before them, and a call each per
/// frame.)
class CSceneComponentBatches
{
public:
    /// Components per batch.
    static constexpr std::size_t kBatchSize = 512;

    CSceneComponentBatches() = default;
    CSceneComponentBatches(const CSceneComponentBatches&) = delete;
    CSceneComponentBatches& operator=(const CSceneComponentBatches&) = delete;
    ~CSceneComponentBatches();

    /// Frees every list (in the context that made it) and forgets the batches.
    void Free();
    /// What the components draw changed (variable, palette, looks, textures): every list is
    /// compiled again before it is next called.
    void Invalidate() { ++m_stamp; }
    /// Draws one pass (0 faces, 1 edges) of every component; the pick pass draws each one
    /// immediately under its own name. `edgeStamp` stands for the settings the edges take
    /// their colours from. An edges pass right after a faces pass of the same quality takes
    /// the looks that pass took: nothing may change between the two.
    void DrawPass(const std::vector<std::unique_ptr<CSceneComponent>>& components, int quality,
                  int pass, std::uint64_t edgeStamp);
    /// Lists compiled since the batches were made (for tests of what a change recompiles).
    int GetCompileCount() const { return m_compiles; }
    std::size_t GetBatchCount() const { return m_batches.size(); }

private:
    enum
    {
        kFacesFull = 0,
        kFacesFast = 1,
        kEdges = 2,
        kSlots = 3
    };
    struct TBatch
    {
        TGLDisplayLists lists;
        std::vector<std::uint32_t> keys[kSlots];
        std::uint64_t stamps[kSlots] = {};
        bool compiled[kSlots] = {};
    };

    std::vector<TBatch> m_batches;
    std::uint64_t m_stamp = 1;
    int m_compiles = 0;
    /// Every component's look in the frame being drawn, from its faces pass.
    std::vector<CSceneComponent::TLook> m_looks;
    int m_looksQuality = -1;
    bool m_looksFresh = false;
    std::vector<std::uint32_t> m_keys;
};

class CScenePackage : public TGLObject
{
public:
    CScenePackage() = default;
    ~CScenePackage() override;

    void Init(CPlot3DViewScene& view);
    void Draw(int quality) override;
    void Build() override;
    void FreeLists() override;
    bool OwnsPickName(int name) const override;

    const double* GetBox() const { return m_box; }

private:
    double m_box[6] = {};
    int m_hasData = 0;
    CPlot3DViewScene* m_view = nullptr;
    CPlot3DDoc* m_doc = nullptr;
    TGLDisplayLists m_lists;
};
