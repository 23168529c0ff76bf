// C3DDrawList: the OpenGL picture of the preprocessed model in the 3-D view. It keeps one
// draw entry per preprocessed component, sorted into buckets by property kind and geometry,
// and draws the buckets in a fixed order with each kind's own shape rules, then the edges in
// passes by node state, the highlighted object, the grid zones' boxes, the room's floor-tile
// grid and the current object's axes. The same drawing serves GL_SELECT picking: every object
// (and, while faces are picked, every box face) carries its selection name.
#pragma once

#include "views/model3d/BoxFacePainters.h"
#include "views/model3d/TDrawEntry.h"

#include "common/gl/IGLResListener.h"
#include "common/gl/TGLDisplayLists.h"
#include "common/gl/TGLFanGadget.h"
#include "common/gl/TGLVentGadget.h"

#include "model/tree/INodeProcessor.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

#include "platform/CObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class C3DViewBase;
struct GLUquadric;
class CCompObj;
class CMateAnchor;
class CNodeObj;
class CPreprocModelData;
class CSorvikDoc;
class CTexture;

/// A point the distance measure offers, in root coordinates.
struct TMeasurePoint
{
    TPoint3D point;
    CNodeObj* node = nullptr;
    int highlighted = 0;
    int index = 0;
    /// None for the corners of parametric objects.
    const TDrawEntry* entry = nullptr;
};

class C3DDrawList : public CObject, public IGLResListener, public INodeProcessor
{
public:
    using IPainter = I3DPainter;
    static constexpr int kKindCount = 29;
    static constexpr int kGeomCount = 13;

    /// The routines of the solid pass, in the order they draw.
    enum ERoutine
    {
        kNoRoutine = -1,
        kBoxes,
        kCylinders,
        kPrisms,
        kTetrahedra,
        kPyramids,
        kCaps,
        kProbes,
        kFans,
        kCoolingPipes,
        kPorousBlocks,
        kFlowSources,
        kPlateDisks,
        kInclinedBlocks,
        kSpecialObjects,
        kRectangles,
        kVents,
        kOpenings,
        kFluidRegions,
        kBaffles,
    };
    /// The routine that draws an entry of (kind, geometry); none for a pair no routine draws.
    static ERoutine GetRoutine(int kind, int geometry);

    explicit C3DDrawList(C3DViewBase& view);
    ~C3DDrawList() override;
    C3DDrawList(const C3DDrawList&) = delete;
    C3DDrawList& operator=(const C3DDrawList&) = delete;

    /// The colour lists of the 29 kinds, in the current context. The label font's glyph lists
    /// and the fan symbol's lists follow in that context when the first label or fan is drawn:
    /// most models have neither, and the font's glyphs are costly to build.
    void OnGLCreate() override;
    void OnGLDestroy() override;

    /// Brings the entries up to date with the document's current preprocessed data: nothing
    /// while the data and its change counter are those of the last rebuild.
    void Rebuild();
    /// Rebuild, then the document's current object.
    void Refresh();
    /// The whole model picture. face -1 highlights the whole object; measureDetail and
    /// measureIndex name the measure point under the cursor.
    void Draw(int secondaryEdges, int facePick, CNodeObj* highlight, int highlightFace,
              const void* measureDetail, int measureIndex);
    /// The package's box, or without a package an axis cross at the origin.
    void DrawModelBox();
    /// The grid zones' boxes alone.
    void DrawGridBoxes();
    /// The corners of parametric objects as measure points (the walk of the measure).
    int Process(const NodeTraversal& record) override;

    // ---- What the list holds ---------------------------------------------------------------
    const std::vector<std::unique_ptr<TDrawEntry>>& GetEntries() const { return m_entries; }
    const std::vector<TDrawEntry*>& GetBucket(int kind, int geometry) const;
    /// How many times the entries were built anew.
    int GetRebuildCount() const { return m_nRebuilds; }
    const TBox3D& GetModelBox() const { return m_modelBox; }
    bool IsPackageModel() const { return m_bPackage; }
    const std::vector<TMeasurePoint>& GetMeasurePoints() const { return m_measurePoints; }
    /// The label font's widest advance and character height (0 before the font is made).
    double GetFontAdvance() const { return m_dFontAdvance; }
    double GetFontHeight() const { return m_dFontHeight; }
    /// Whether the label font's glyph lists exist in the current context.
    bool HasLabelFont() const { return m_fontLists.IsAllocatedHere(); }
    /// Whether the fan symbol's lists exist in the current context.
    bool HasFanSymbol() const { return m_fanGadget.HasLists(); }
    /// Lines of the room's floor-tile grid drawn by the last draw.
    int GetTileLineCount() const { return m_nTileLines; }

    // ---- Selection passes over part of the window ------------------------------------------
    /// Until ClearPickRegion, a selection pass leaves out the entries whose boxes lie wholly
    /// outside `region` (x0, y0, x1, y1 in GL window coordinates) as seen through
    /// `projection` (the camera's, without the pick matrix), `viewport` and the modelview of
    /// the draw. The boxes' window rectangles are taken once per camera and model.
    void SetPickRegion(const double projection[16], const int viewport[4],
                       const double region[4]);
    void ClearPickRegion() { m_bPickRegion = false; }
    /// How often the last selection pass left an entry out for the pick region (each walk
    /// over the entries counts).
    int GetCulledCount() const { return m_nCulled; }

private:
    struct TDrawState;
    void UpdateCurrentObject();
    void ClearEntries();
    void BuildReferencePoints(TDrawEntry& entry) const;
    void ReadColors();
    void SolidPass();
    void HighlightPass();
    void EdgePass(std::uint32_t state);
    void RunRoutine(ERoutine routine);
    /// A bucket's entries as a pass walks them: all of them, or in a selection pass over a
    /// pick region those whose window rectangles meet the region.
    const std::vector<TDrawEntry*>& PassEntries(int kind, int geometry);
    /// The window rectangles of the entries for the modelview of the draw, anew when the
    /// camera or the model changed since they were taken.
    void UpdateWindowRects(const double modelview[16]);
    /// Whether everything the entry draws lies within its box, so that its box may stand for
    /// it when passes are culled.
    bool DrawsWithinBox(const TDrawEntry& entry) const;
    void DrawRoutineEdges(ERoutine routine, std::uint32_t state);
    /// Whether the routine draws the entry now (not hidden, disabled or out of the views; in
    /// the highlight pass only the highlighted object).
    bool Takes(const TDrawEntry& entry, std::uint32_t skipFlags) const;
    /// Colour or painter of the entry; the painter chosen, null for none.
    IPainter* ApplyLook(const TDrawEntry& entry, int kind);
    void EndLook(IPainter* painter);
    void CallKindColor(int kind);
    void LoadName(const TDrawEntry& entry);
    void DrawPieces(const TDrawEntry& entry, IPainter* painter, std::uint32_t mask) const;
    void DrawBoxEntry(const TDrawEntry& entry, IPainter* painter);
    /// The flow arrows after the pieces of cooling pipes (their open ends), porous blocks
    /// (along their flow axis) and flow sources (along their flow, reversed for a sink).
    void DrawFlowArrows(ERoutine routine);
    /// Pieces, or with a custom look its two faces and the inlet disc in their own colours.
    void DrawFlowSource(const TDrawEntry& entry, int kind);
    void DrawMatedFace(const TDrawEntry& entry);
    void DrawLabel(const TDrawEntry& entry);
    /// Builds the label font's glyph lists once, in the context of OnGLCreate; false when
    /// there are none (another context current, no face found).
    bool MakeLabelFont();
    /// Builds the fan symbol's lists once, in the context of OnGLCreate.
    void MakeFanSymbol();
    /// The entry's solid in its own frame; cylinders and disks with the texture when given.
    void DrawInLocalFrame(const TDrawEntry& entry, ERoutine routine, IPainter* painter,
                          CTexture* texture = nullptr);
    void DrawFan(const TDrawEntry& entry, IPainter* painter);
    void DrawVent(const TDrawEntry& entry, IPainter* painter);
    void DrawSpecial(const TDrawEntry& entry, IPainter* painter);
    void DrawBoardLayers(const TDrawEntry& entry) const;
    void DrawRoomTileGrid();
    void DrawCurrentAxes();
    /// While the distance measure runs in selection mode: every reference point and every
    /// parametric object's corner as a pickable marker, the one under the cursor a sphere.
    void DrawMeasurePoints();
    CMateAnchor* GetMateAnchor() const;
    /// The mate face drawn on the entry's node: 0..5, -1 for none; `anchor` says whether it
    /// is the anchor's own.
    int GetMatedFace(const CNodeObj* node, bool& anchor) const;
    bool IsMateObject(const CNodeObj* node) const;
    double GetZoomScale() const;

    /// A bucket's plain faces and outlines as vertex arrays, made on first use after a
    /// rebuild, so that a run of entries drawn alike is one call.
    struct TBucketArrays
    {
        int rebuild = -1;
        std::vector<float> faces; // x y z nx ny nz per vertex, triangles
        std::vector<float> edges; // x y z per vertex, lines
    };
    /// Entries next to each other in one bucket's arrays waiting to be drawn together.
    struct TArrayRun
    {
        const TBucketArrays* arrays = nullptr;
        int kind = -1;
        int first = 0;
        int count = 0;
    };
    const TBucketArrays& GetBucketArrays(int kind, int geometry);
    /// Whether the solid routine may draw the entry from its bucket's face array: the kind's
    /// own colour on every face and nothing drawn over it.
    bool DrawsFromArray(const TDrawEntry& entry, ERoutine routine, int kind) const;
    void AddToRun(TArrayRun& run, const TBucketArrays& arrays, int kind, int first, int count,
                  bool faces);
    /// The entry's faces or outline from the bucket's arrays: joined to the run, or in
    /// selection drawn at once under the entry's name.
    void DrawFromArray(TArrayRun& run, const TBucketArrays& arrays, int kind,
                       const TDrawEntry& entry, bool faces);
    void FlushFaceRun(TArrayRun& run);
    void FlushEdgeRun(TArrayRun& run);

    C3DViewBase& m_view;
    CSorvikDoc* m_pDocument = nullptr;
    const CPreprocModelData* m_pData = nullptr;
    int m_nDataCounter = 0;
    CNodeObj* m_pRoot = nullptr;
    int m_nRebuilds = 0;

    TBox3D m_modelBox;
    bool m_bPackage = false;

    CNodeObj* m_pCurrent = nullptr;
    CTransform m_currentTransform;
    TBox3D m_currentBox;

    std::array<std::vector<TDrawEntry*>, kKindCount * kGeomCount> m_buckets;
    std::array<TBucketArrays, kKindCount * kGeomCount> m_bucketArrays;
    /// An entry's box in window coordinates, widened by a margin; infinite when the box
    /// cannot stand for the entry or reaches to or behind the eye.
    struct TWindowRect
    {
        float x0, y0, x1, y1;
    };
    /// Beside each bucket, its entries' window rectangles.
    std::array<std::vector<TWindowRect>, kKindCount * kGeomCount> m_bucketWindows;
    /// What the window rectangles were taken with: modelview, projection, viewport.
    std::array<double, 36> m_windowCamera{};
    int m_nWindowRebuild = -1;
    bool m_bPickRegion = false;
    bool m_bCulling = false;
    double m_pickRegion[4] = {0, 0, 0, 0};
    double m_pickProjection[16] = {};
    int m_pickViewport[4] = {0, 0, 0, 0};
    std::vector<TDrawEntry*> m_passEntries;
    int m_nCulled = 0;
    std::vector<std::unique_ptr<TDrawEntry>> m_entries;
    std::vector<TMeasurePoint> m_measurePoints;

    TGLDisplayLists m_colorLists;
    /// The context of the last OnGLCreate, in which the font and the fan symbol are built on
    /// first use; 0 before it and after OnGLDestroy.
    std::uintptr_t m_glContext = 0;
    TGLDisplayLists m_fontLists;
    /// Set when building the font failed, so that each frame does not try again.
    bool m_bFontFailed = false;
    double m_dFontAdvance = 0.0;
    double m_dFontHeight = 0.0;
    TGLFanGadget m_fanGadget;
    TGLVentGadget m_ventGadget;

    CSolidBoxFacePainter m_solidPainter;
    CFacedBoxFacePainter m_facedPainter;
    CBoxFaceHitTester m_hitTester;

    // The current draw.
    int m_bSecondaryEdges = 0;
    int m_bFacePick = 0;
    CNodeObj* m_pHighlight = nullptr;
    int m_nHighlightFace = -1;
    std::uint32_t m_nFaceMask = 0x3F;
    bool m_bHighlighting = false;
    bool m_bSelectMode = false;
    bool m_bKindColorSet = false;
    float m_edgeColor[3] = {0, 0, 0};
    float m_highlightColor[3] = {1, 1, 1};
    float m_selectionColor[3] = {1, 1, 1};
    float m_gridColors[2][3] = {{0, 0, 0}, {0, 0, 0}};
    int m_nTileLines = 0;
    /// Scratch for the outline segments of one entry, kept to spare an allocation per entry.
    std::vector<TPoint3D> m_segments;
    /// The edge states other than 0 that the last state-0 edge pass met.
    std::vector<std::uint32_t> m_edgeStates;
    const void* m_pMeasureDetail = nullptr;
    GLUquadric* m_pQuadric = nullptr;
    int m_nMeasureIndex = -1;
};
