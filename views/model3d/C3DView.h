// C3DView: the model's perspective view. It draws the document's model through the 3-D draw
// list (or the solver grid cells in grid mode) with the solar and measure markers, the
// reference-point lines and the corner gadgets; picks objects and faces by GL selection; gives
// the editing modes (select, paint, texture rotation, colour picking, mate) their handlers;
// renders off-screen for printing and project pictures; and keeps its camera in the view undo
// queue.
#pragma once

#include "views/model3d/C3DViewBase.h"

#include "common/gl/IGLResListener.h"

#include "model/tree/CNodeObj.h"

#include "foundation/ObjRefHolder.h"

#include "platform/image/TDibImage.h"

#include <memory>
#include <vector>

class C3DDrawList;
class CCmdUI;
class CDocManipulator;
class TGLAxesTriadSW;
class TGLDirVector;
class TSelectBuffer;

class C3DView : public C3DViewBase, public IGLResListener
{
public:
    /// Neither selection buffer grows past this many entries.
    static constexpr int kMaxSelectEntries = 32768;
    static constexpr int kPickBufferStart = 64;
    static constexpr int kRectBufferStart = 1024;
    /// Side of the tiles a large rubber band is tested in, pixels.
    static constexpr int kRectTile = 40;
    /// Largest off-screen picture, bytes of 24-bit pixels.
    static constexpr long long kMaxOffscreenBytes = 7680000;
    /// The picture of a project: pixels a side, and the white border.
    static constexpr int kPictureSize = 250;
    static constexpr int kPictureBorder = 10;

    /// What a pick found: the object, the face code (2 x axis + side, -1 none) or measure
    /// point index, and the detail that carries the measure point.
    struct TPick
    {
        CNodeObj* node = nullptr;
        int face = -1;
        TPickTarget detail;
    };

    C3DView();
    ~C3DView() override;

    // ---- IGLResListener --------------------------------------------------------------------
    void OnGLCreate() override;
    void OnGLDestroy() override;

    // ---- Drawing and picking ---------------------------------------------------------------
    /// One frame into the current context.
    void DrawFrame();
    /// The node of a pick name; null for a name the frame did not hand out.
    CNodeObj* GetPickNode(unsigned int name) const;
    /// The object under the client point (3 x 3 pixels).
    TPick PickObject(int x, int y);
    /// The objects whose pictures meet the client rectangle; the enclosure never. A node may
    /// appear more than once.
    std::vector<CNodeObj*> PickObjectsInRect(const CRect& rect);
    /// The regions a rubber band is tested in: one for a small band, else 40-pixel tiles.
    static std::vector<CRect> SplitPickRect(const CRect& rect);
    /// The selection buffers' sizes now (they keep their size for the program run).
    static int GetPickBufferSize();
    static int GetRectBufferSize();
    /// Back to the starting sizes.
    static void ResetSelectBuffers();

    C3DDrawList& GetDrawList() { return *m_pDrawList; }
    CNodeObj* GetSolarMarkerNode() const;
    CNodeObj* GetHoverObject() const { return m_pHoverObject; }
    int GetHoverFace() const { return m_nHoverFace; }
    CNodeObj* GetHighlightObject() const { return m_pHighlight; }
    bool IsOffscreen() const { return m_bOffscreen != 0; }

    // ---- Operations of the project view -------------------------------------------------
    std::vector<CMenuItemInfo> GetContextMenu(CPoint point) override;
    CString GetToolTipText(CPoint point) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    void RenderToDC(CDC& dc, const CRect& rect, double mmPerPixelX, double mmPerPixelY) override;
    void RestoreViewState(const CViewUndoState& state) override;
    void SaveViewState(CViewUndoState& state) override;
    void OnRubberBandDone() override;
    bool IsDistanceMeasureActive() const override;
    const TViewModeRow& ChooseModeRow() const override;

    /// Draws the view into a 250 x 250 picture (white border of 10 pixels, no frame) and
    /// writes it as a PCX file; false when nothing could be drawn or written.
    bool SavePicture(const CString& path);
    /// The project picture: the picture camera, the picture saved, then the camera the view
    /// had; false when nothing could be written.
    bool WritePicture(const CString& path);
    /// The same picture as pixels (24-bit, bottom row first); false when it could not be
    /// drawn.
    bool RenderPicture(TDibImage& image);
    /// The divisor of an off-screen picture of width x height pixels: the least c with
    /// 3 x width x height / c^2 within the byte cap.
    static int GetOffscreenDivisor(long long width, long long height);
    /// Pixels of the last picture RenderToDC drew off-screen.
    long long GetLastOffscreenPixels() const { return m_nLastOffscreenPixels; }

    // ---- IUpdateListener, IIdleListener ----------------------------------------------------
    void OnUpdate(const void* sender, std::uint64_t hint, CObject* object) override;
    /// The hover pick asked for since the last idle pass, at the pointer's latest place.
    void OnIdle() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Row entries of the editing modes ------------------------------------------------
    void SelectAtPoint(CPoint point);
    void OpenAtPoint(CPoint point);
    bool BeginMoveObject(UINT flags, CPoint press);
    void MoveObject(UINT flags, CPoint point);
    void EndMoveObject(int commit);
    /// The hover entry: asks for a hover pick on the next idle pass; the pointer leaving
    /// evaluates at once.
    void HoverEntry(CPoint point);
    /// The hover evaluation of the current mode at the cursor's place.
    void UpdateHover();
    void PaintAtHover(CPoint point);
    void PickPaintAtHover(CPoint point);
    void RotateTextureAtHover(CPoint point);
    void MateAtHover(CPoint point);
    /// Sets the hover as a hover evaluation would (tests and the idle pass).
    void SetHover(CNodeObj* node, int face);

protected:
    void OnContextCreated() override;
    void OnContextDestroying() override;

private:
    void OnPaint();
    void OnShowGridCells();
    void OnUpdateShowGridCells(CCmdUI* ui);
    void DrawSolarMarker();
    void DrawReferenceLines();
    void DrawMeasureMarkers();
    void DrawGadgets();
    /// One selection pass of the frame through a pick matrix over the rectangle (centre
    /// and size in GL window coordinates).
    std::vector<struct THitRecord> SelectPass(TSelectBuffer& buffer, double x, double y,
                                              double width, double height);
    /// Draws a frame of width x height pixels into a framebuffer of the view's context.
    bool RenderOffscreen(int width, int height, double mmPerPixelX, double mmPerPixelY,
                         TDibImage& image);
    /// The picture camera of the project pictures.
    void SetPictureCamera();
    /// Clears the hover, measure hover and highlight fields.
    void ClearHover();
    /// The point at window depth 0 under the client point, with the frame's matrices.
    bool Unproject(CPoint point, int clientHeight, double out[3]) const;
    /// The pointer's place in client coordinates; false when it is outside the client area.
    bool GetCursorInClient(CPoint& point) const;

    std::unique_ptr<C3DDrawList> m_pDrawList;
    std::unique_ptr<TGLAxesTriadSW> m_pAxes;
    std::unique_ptr<TGLDirVector> m_pGravity;
    ObjRefHolder<CNodeObj> m_pSolarNode;
    GLUquadric* m_pQuadric = nullptr;

    int m_bFacePick = 0;
    int m_bOffscreen = 0;
    int m_bPicture = 0;
    int m_bPicking = 0;
    CNodeObj* m_pHoverObject = nullptr;
    int m_nHoverFace = -1;
    TPickTarget m_measureHover;
    int m_nMeasureHoverFace = -1;
    CNodeObj* m_pHighlight = nullptr;

    CNodeObj* m_pMovingObject = nullptr;
    double m_moveStart[3] = {0, 0, 0};
    int m_nMoveClientHeight = 0;
    CDocManipulator* m_pManipulator = nullptr;

    /// A hover evaluation waits for the next idle pass.
    bool m_bHoverPending = false;
    long long m_nLastOffscreenPixels = 0;

    DECLARE_MESSAGE_MAP()
};
