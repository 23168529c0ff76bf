// C2DDrawList: the picture of the preprocessed model in one 2-D side view. It keeps one
// projected item per component (one per piece for shapes other than boxes and rectangles),
// sorted back to front, and paints them through the view's drawing context: filled boxes in
// the kinds' colours or the components' own looks, the kinds' symbols and special shapes,
// textures, selection and hover outlines, object-grid frames and the room's floor-tile grid.
// The same items answer the view's hit tests and the distance measure's vertex snapping.
#pragma once

#include "views/model2d/C2DDrawItem.h"

#include "model/tree/INodeProcessor.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/CObject.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CPen.h"
#include "platform/paint/GdiTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDrawContext2D;
class CGroupObj;
class CNodeObj;
class CPreprocModelData;
class CProjView;
class CSorvikDoc;

class C2DDrawList : public CObject, public INodeProcessor
{
public:
    static constexpr int kKindCount = 29;
    /// Device pixels per millimetre of the screen the views draw on (96 dots per inch).
    static constexpr int kPixelsPerMm = static_cast<int>(96 / 25.4);

    /// The view supplies the document, the side shown and the repaints.
    explicit C2DDrawList(CProjView* view);
    ~C2DDrawList() override;
    C2DDrawList(const C2DDrawList&) = delete;
    C2DDrawList& operator=(const C2DDrawList&) = delete;

    /// Model to view coordinates for a view whose horizontal axis shows model axis hAxis
    /// (hSign +1: pointing right) and whose vertical axis shows vAxis; the depth axis points
    /// toward the viewer.
    static CTransform MakeViewTransform(int hAxis, int hSign, int vAxis, int vSign);

    /// Rebuild, then the current object and the simplified mode.
    void Refresh();
    /// Refresh, then the items (and in the package tree the object-grid frames).
    /// `dim` moves every colour three quarters of the way to the background;
    /// `transparentOnly` paints only wireframe components.
    void Draw(CDrawContext2D& ctx, bool noHighlight, bool dim, bool transparentOnly);
    /// Builds the items anew when the preprocessed data or its change stamp changed.
    void Rebuild();
    /// Releases every item.
    void Clear();
    /// Forgets the shown data, the boxes and the hover and snap state.
    void Reset();
    /// The large-model rendering preference: pieces as outlined rectangles, no outline.
    void SetLargeModelRendering(bool on) { m_bLargeModel = on; }

    // ---- Picking and snapping ----------------------------------------------------------
    /// The object under the device point; updates the hover and snap state and repaints
    /// the view when they change.
    CNodeObj* HitTest(CDrawContext2D& ctx, CPoint point);
    /// The nodes whose items meet the device rectangle, nearest first.
    void CollectInRect(CDrawContext2D& ctx, const CRect& rect, std::vector<CNodeObj*>& out);
    /// Chooses among the snap candidates the one under the pick box, nearest the viewer.
    bool PickSnapPoint();
    /// The walk over parametric objects: mode 1 tests their corners, mode 0 collects the
    /// hovered one's corner.
    int Process(const NodeTraversal& record) override;
    /// Blue dots at the snapped vertex while the distance measure runs.
    void DrawSnapMarkers();

    // ---- Painting shared with the objects that paint themselves -----------------------------
    /// The item's texture into its box: stretched when its mapping says so and `shape` is 0
    /// (a rectangle), else tiled; shape 1 fills the inscribed ellipse.
    void DrawTexture(const C2DDrawItem& item, int shape);
    /// The item's texture tiled into a polygon of device points.
    void DrawTexturePolygon(const C2DDrawItem& item, const CPoint* points, int n);

    // ---- State -------------------------------------------------------------------------
    const std::vector<std::unique_ptr<C2DDrawItem>>& GetItems() const { return m_items; }
    const TBox3D& GetModelBox() const { return m_modelBox; }
    bool IsPackageRoot() const { return m_bRootIsPackage; }
    bool IsSimplified() const { return m_bSimplified; }
    double GetArrowLength() const { return m_dArrowLength; }
    const CTransform& GetViewTransform() const { return m_viewTransform; }
    const TBox3D& GetCurrentBox() const { return m_currentBox; }
    /// The current object's own coordinates to view coordinates.
    const CTransform& GetCurrentToView() const { return m_currentToView; }
    CNodeObj* GetHoverNode() const { return m_pHoverNode; }
    int GetHoverVertex() const { return m_nHoverVertex; }
    const TPoint3D& GetSnapPoint() const { return m_snapPoint; }
    CNodeObj* GetHighlightNode() const { return m_pHighlightNode; }
    /// How many times the items were built anew.
    int GetRebuildCount() const { return m_nRebuilds; }
    /// Lines of the room's floor-tile grid drawn by the last paint.
    int GetTileLineCount() const { return m_nTileLines; }
    /// Snap markers drawn by the last paint.
    int GetSnapMarkerCount() const { return m_nSnapMarkers; }

private:
    struct TPaint;
    void UpdateViewTransform();
    void UpdateCurrentObject();
    void BuildBoxItem(C2DDrawItem& item) const;
    void CreatePaintObjects(bool dim);
    void DeletePaintObjects();
    void ResolveLook(C2DDrawItem& item, bool dim) const;
    void DrawItems(bool transparentOnly);
    void DrawItem(C2DDrawItem& item);
    void DrawRectangle(const C2DDrawItem& item);
    void DrawPieces(const C2DDrawItem& item);
    void DrawObjectGridFrames();
    void DrawRoomTileGrid();
    bool IsRoomFloorOrCeiling(const CNodeObj* node) const;
    bool LooksAlongModelY() const { return m_nDepthAxis == 1; }
    COLORREF Dimmed(COLORREF color) const;

    // Symbols and special shapes (C2DDrawListSymbols.cpp).
    void DrawFan(const C2DDrawItem& item);
    void DrawFlowSource(const C2DDrawItem& item);
    void DrawHalftone(const C2DDrawItem& item, COLORREF kindColor);
    void DrawPerforated(const C2DDrawItem& item);
    void DrawPorous(const C2DDrawItem& item);
    void DrawCoolingPipe(const C2DDrawItem& item);
    void DrawCooler(const C2DDrawItem& item);
    void DrawResistor(const C2DDrawItem& item);
    void DrawPrism(const C2DDrawItem& item);
    void DrawCorners(const C2DDrawItem& item, const TPoint3D* corners, int n);
    void DrawInclinedBlock(const C2DDrawItem& item);
    void DrawCap(const C2DDrawItem& item);
    void DrawProbe(const C2DDrawItem& item);
    void DrawBoardLayers(const C2DDrawItem& item);
    void DrawVias(const C2DDrawItem& item);
    /// The arrow from (or to) a point in the component's own coordinates along a local
    /// direction scaled to the arrow length.
    void DrawLocalArrow(const C2DDrawItem& item, const TPoint3D& at, const TPoint3D& direction,
                        bool outward);
    bool IsWireframe(const C2DDrawItem& item) const;
    bool HasOwnLook(const C2DDrawItem& item) const;

    // Picking (C2DDrawListPicking.cpp).
    bool IsMeasuring() const;
    bool IsHighlighting() const;
    void RepaintIfChanged(CNodeObj* oldHover, const TPoint3D& oldSnap, CNodeObj* oldHighlight);
    /// The pick box meets the box's border: within the pick size of its outline.
    bool HitsBorder(const TBox3D& box) const;
    void WalkParametricObjects(int mode);

    CProjView* m_pView = nullptr;
    CSorvikDoc* m_pDoc = nullptr;
    const CPreprocModelData* m_pShownData = nullptr;
    int m_nShownStamp = 0;
    const CPreprocModelData* m_pData = nullptr;
    CNodeObj* m_pRoot = nullptr;
    TBox3D m_modelBox;
    bool m_bRootIsPackage = false;
    CNodeObj* m_pCurrentGroup = nullptr;
    CTransform m_currentToView;
    TBox3D m_currentBox;
    std::vector<std::unique_ptr<C2DDrawItem>> m_items;
    double m_dArrowLength = 1.0;
    int m_nRebuilds = 0;

    CTransform m_viewTransform;
    int m_nDepthAxis = 2;
    int m_nDepthSign = 1;

    // Picking and snapping.
    std::vector<TPoint3D> m_snapPoints;
    int m_nWalkMode = 0;
    TBox3D m_pickBox;
    TPoint3D m_pickSize;
    bool m_bSimplified = false;
    bool m_bLargeModel = false;
    CNodeObj* m_pHoverNode = nullptr;
    int m_nHoverVertex = -1;
    TPoint3D m_snapPoint;
    CNodeObj* m_pHighlightNode = nullptr;

    // The paint in progress.
    CDrawContext2D* m_pCtx = nullptr;
    bool m_bNoHighlight = false;
    std::array<COLORREF, kKindCount> m_kindFill{};
    std::array<std::unique_ptr<CBrush>, kKindCount> m_kindBrush;
    std::array<std::unique_ptr<CPen>, kKindCount> m_kindPen;
    CBrush m_halftoneBrush;
    /// The checkerboard shifted by one pixel: the pixels the halftone leaves alone.
    CBrush m_halftoneBrushInverse;
    CBrush m_nullBrush;
    CPen m_nullPen;
    std::unique_ptr<CPen> m_outlinePen;
    std::unique_ptr<CPen> m_gridFramePen;
    std::unique_ptr<CPen> m_gridFramePenMarked;
    std::unique_ptr<CPen> m_currentPen;
    std::unique_ptr<CPen> m_selectedPen;
    COLORREF m_background = 0;
    /// The pen chosen for the item being painted.
    CPen* m_pItemPen = nullptr;
    int m_nTileLines = 0;
    int m_nSnapMarkers = 0;
    /// Scratch for the device points of one outline chain.
    std::vector<CPoint> m_chainPoints;
};
