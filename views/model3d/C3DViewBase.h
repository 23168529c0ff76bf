// C3DViewBase: a project view drawn with OpenGL. It owns the view's rendering context, sets up
// the fixed-function state and the light, holds the camera (rotation, zoom, pan through the
// scroll bars, look-at centre and model size), lays out the main viewport and the corner
// gadgets in millimetres, and gives the zoom and pan/rotate rows their handlers. The model's
// 3-D view and the import window's preview derive from it.
#pragma once

#include "views/base/CProjView.h"

#include "common/gl/TGLDeviceMetrics.h"
#include "common/gl/TGLDrawable.h"
#include "common/gl/TGLViewportFit.h"

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <vector>

struct GLUquadric;
struct TDrawEntry;

/// The fixed-function state of every 3-D picture: smooth shading, depth test, back-face
/// culling, one light with colour material, and textures that repeat and use the nearest
/// texel. Also used for pictures drawn off-screen.
void SetupGLState();

class C3DViewBase : public CProjView
{
public:
    /// One viewport of the layout, six ints as the derived views list them. kind 0: the whole
    /// window; 1: the rectangle with corners (a, b) and (c, d) in millimetres; 2: a rectangle
    /// c wide and d high in millimetres anchored at a corner (1 bottom-left, 2 top-left,
    /// 3 bottom-right, 4 top-right; window y grows upward).
    struct TLayoutEntry
    {
        int kind;
        int corner;
        int a;
        int b;
        int c;
        int d;
    };

    /// View kind 6; one viewport per layout entry.
    C3DViewBase(int layoutCount, const TLayoutEntry* layout, bool preview);
    ~C3DViewBase() override;

    /// Makes the window on the registered GL surface factory's window, then its context (the
    /// message "Unable to initialize OpenGL" when there is none; the window stays).
    BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                const CRect& rect, CWnd* pParentWnd, UINT nID) override;

    [[nodiscard]] bool MakeCurrent() { return m_drawable.MakeCurrent(); }
    void RealizePalette() {}
    void SwapBuffers() { m_drawable.SwapBuffers(); }
    TGLDrawable& GetDrawable() { return m_drawable; }
    /// Whether the window got a rendering context.
    bool HasContext() const { return m_drawable.GetSurface() != nullptr; }

    // ---- Frame ------------------------------------------------------------------------
    /// Pushes name 0, clears to the background colour, places the light and loads the
    /// camera's modelview.
    void BeginFrame();
    /// Ends a frame: the rotation-centre marker when shown, then pops the frame's name.
    void DrawRotationCentre();
    /// The rubber band over the picture as a black dotted line, in window pixels with the
    /// depth test off; nothing while there is none.
    void DrawRubberBand();
    void LayoutViewports(const TGLDeviceMetrics& metrics);
    void UpdateProjection(const TGLDeviceMetrics& metrics);
    void SetupProjection();
    void SetupGadgetViewport(int index);
    /// Multiplies the current matrix by the rotation; without its translation when asked.
    void ApplyRotation(bool dropTranslation);

    // ---- Camera handlers of the mode rows -------------------------------------------------
    bool RotateBeginDrag(UINT flags, CPoint press);
    bool RotateDrag(UINT flags, CPoint point);
    void RotateEndDrag(int commit);
    bool RotateKey(UINT key);
    bool ZoomBeginDrag(UINT flags, CPoint press);
    bool ZoomDrag(UINT flags, CPoint point);
    void ZoomEndDrag(int commit);
    bool ZoomKey(UINT key);
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    void OnScrollPosChanged(int axis, double position) override;
    const TViewModeRow& ChooseModeRow() const override;

    /// Turns the camera by `angle` radians about the eye-space axis ((1, 0, 0) across the
    /// screen, (0, 0, 1) the viewing axis) through the rotation centre.
    void RotateCamera(const double axis[3], double angle, bool repaint);
    /// Zooms so that the rectangle (client pixels) fills the view.
    void ZoomToRect(const CRect& rect, const CRect& client);
    void ResetCamera();
    void SetRotationCentre(const double point[3]);

    // ---- Accessors -------------------------------------------------------------------------
    const double* GetZoomMatrix() const { return m_zoomMatrix; }
    void SetZoomMatrix(const double matrix[16]);
    int GetZoomMatrixFlag() const { return m_bZoomMatrix; }
    void SetZoomMatrixFlag(int flag) { m_bZoomMatrix = flag; }
    const double* GetRotationMatrix() const { return m_rotation; }
    void SetRotationMatrix(const double matrix[16]);
    static const double* GetHomeRotation();
    /// flag 1: the zoom window box; 0: the full box. (x0, y0, x1, y1).
    const double* GetWindowBox(int zoomBox) const { return zoomBox ? m_zoomBox : m_fullBox; }
    void SetWindowBox(int zoomBox, const double box[4]);
    /// The viewport's rectangle (x, y, width, height); zeros when the index names none.
    void GetViewportRect(int index, int rect[4]) const;
    const TGLViewportFit* GetViewport(int index) const;
    const double* GetCentre() const { return m_centre; }
    void SetCentre(const double centre[3]);
    double GetModelSize() const { return m_dModelSize; }
    void SetModelSize(double size) { m_dModelSize = size; }
    /// The zoom factor: 1 in the home framing, below 1 zoomed in, above 1 zoomed out.
    double GetZoomScale() const { return m_dZoomFactor; }
    void SetZoomScale(double factor) { m_dZoomFactor = factor; }
    const double* GetRotationCentre() const { return m_rotationCentre; }
    CPoint GetMarkerPosition() const { return m_ptMarker; }
    bool IsCentreMarkerShown() const { return m_bShowCentre != 0; }
    int GetRotationKind() const { return m_nRotationKind; }
    /// The last frame's matrices and main viewport, for unprojecting points.
    const double* GetFrameModelview() const { return m_frameModelview; }
    const double* GetFrameProjection() const { return m_frameProjection; }
    const int* GetFrameViewport() const { return m_frameViewport; }
    int GetMarkerWidth() const { return m_nMarkerWidth; }
    int GetMarkerHeight() const { return m_nMarkerHeight; }
    /// Whether the marker picture was decoded (or found missing): that waits until the
    /// rotation centre is first shown, as most runs of the program never rotate the view.
    bool IsMarkerDecoded() const { return m_bMarkerDecoded; }
    /// Forgets the marker image, so the sphere stands in for it.
    void DropMarkerImage();
    /// The profile's option that reverses the wheel's zoom direction (not 0), as the
    /// application hands it to its views.
    int GetReverseWheel() const { return m_nReverseWheel; }
    void SetReverseWheel(int reverse) { m_nReverseWheel = reverse; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- Pick names ----------------------------------------------------------------------
    /// What a selection name stands for: a node, a draw entry, or neither (name 0).
    struct TPickTarget
    {
        CNodeObj* node = nullptr;
        const TDrawEntry* entry = nullptr;
        bool operator==(const TPickTarget& other) const = default;
    };
    struct TPickTargetHash
    {
        std::size_t operator()(const TPickTarget& target) const;
    };
    /// The selection name of the node or entry, the same for the same pair until the table
    /// is reset; 0 for neither.
    unsigned int AddPickName(CNodeObj* node, const TDrawEntry* entry = nullptr);
    /// Neither for a name the table does not hold.
    TPickTarget GetPickTarget(unsigned int name) const;
    void ResetPickNames();

    // ---- Row entries ---------------------------------------------------------------------
    void RowZoomDrag(UINT flags, CPoint point) { ZoomDrag(flags, point); }
    void RowZoomEnd(int commit);
    void RowZoomKey(UINT key, UINT repeat, UINT flags);
    void RowRotateDrag(UINT flags, CPoint point) { RotateDrag(flags, point); }
    void RowRotateEnd(int commit);
    void RowRotateKey(UINT key, UINT repeat, UINT flags);
    void RowPreviewZoomEnd(int commit);
    void RowPreviewZoomKey(UINT key, UINT, UINT) { ZoomKey(key); }
    void RowPreviewRotateKey(UINT key, UINT, UINT) { RotateKey(key); }

protected:
    const TGLDeviceMetrics& GetMetrics() const { return m_metrics; }
    /// Called with the context current once it exists, and before it goes away.
    virtual void OnContextCreated() {}
    virtual void OnContextDestroying() {}

private:
    void OnSize(int width, int height);
    void OnDestroyContext();
    /// Decodes the marker picture unless that was done or it was dropped.
    void DecodeMarkerOnce();
    /// The rectangle around (cx, cy) scaled by f towards the client's edges.
    static CRect ScaledRect(const CRect& client, int cx, int cy, double f);
    void ZoomStep(const CRect& rect, const CRect& client, double f);
    bool PointInCube(const double p[3]) const;
    void PanDrag(CPoint point);
    void Repaint();

    std::vector<TLayoutEntry> m_layout;
    std::vector<TGLViewportFit> m_viewports;
    TGLDeviceMetrics m_metrics;
    TGLDrawable m_drawable;
    bool m_bCreatingWindow = false;

    double m_dZoomFactor = 1.0;
    int m_nReverseWheel = 0;
    double m_zoomMatrix[16];
    int m_bZoomMatrix = 0;
    double m_fullBox[4] = {-1, -1, 1, 1};
    double m_zoomBox[4] = {-1, -1, 1, 1};
    double m_rotation[16];
    double m_savedRotation[16];
    double m_rotationCentre[3] = {0, 0, 0};
    CPoint m_ptMarker;
    int m_nRotationKind = 0;
    int m_bShowCentre = 0;
    std::vector<std::uint8_t> m_marker;
    int m_nMarkerWidth = 0;
    int m_nMarkerHeight = 0;
    bool m_bMarkerDecoded = false;
    GLUquadric* m_pQuadric = nullptr;

    // The zoom drag's saved state.
    double m_savedFullBox[4] = {-1, -1, 1, 1};
    double m_savedZoomBox[4] = {-1, -1, 1, 1};
    int m_bSavedZoomMatrix = 0;
    double m_savedZoomMatrix[16];
    CRect m_rcSavedClient;
    CPoint m_ptSavedCentre;
    CPoint m_ptLastZoom;

    CPoint m_ptRotatePress;
    CPoint m_ptLastPan;

    std::vector<TPickTarget> m_pickTargets;
    std::unordered_map<TPickTarget, unsigned int, TPickTargetHash> m_pickNames;

    double m_centre[3] = {0, 0, 0};
    double m_dModelSize = 2.0;
    double m_frameModelview[16];
    double m_frameProjection[16];
    int m_frameViewport[4] = {0, 0, 0, 0};
};
