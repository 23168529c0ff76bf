// CPaintBoxWnd: the small OpenGL window of the look editor. It shows one box (the bounding box
// of the object being painted) with its faces in the owner's colours and textures, black edges
// and an axes triad in the lower left corner. The mouse turns the box; in the pick mode the
// face under the pointer (or the whole box) is highlighted and a click reports it to the owner.
// Everything about what a face shows and what a click does belongs to the owner.
#pragma once

#include "common/gl/TGLDeviceMetrics.h"
#include "common/gl/TGLViewportFit.h"

#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/window/CWnd.h"

#include <memory>

class IBoxFacePainter;
class IPaintBoxListener;
class TGLAxesTriadSW;
class TGLDrawable;

class CPaintBoxWnd : public CWnd
{
public:
    /// Mouse travel in pixels that turns the box by half a turn.
    static constexpr double kHalfTurnPixels = 300.0;
    /// A press that moves no further than this (pixels, in x and in y) is a click.
    static constexpr int kClickSlop = 2;

    CPaintBoxWnd();
    ~CPaintBoxWnd() override;

    /// The box to show (model units), the owner's face painter and listener (not owned).
    /// Called before the window is made.
    void SetBox(const TBox3D& box, IBoxFacePainter* painter, IPaintBoxListener* listener);
    /// Makes the window and sets up OpenGL on it. When OpenGL cannot be had, the user is told
    /// once and the window stays, drawing nothing. FALSE only when no window can be made.
    BOOL Create(const CRect& rect, CWnd* pParentWnd, UINT nID);
    /// Rotate mode: the left button turns the box too. Pick mode: faces (or the whole box,
    /// without apply to face) light up under the pointer and a click picks them.
    void SetPaintMode(bool rotate, bool applyToFace);
    /// Shows the listener's cursor when the point (the pointer's place when none) lies in
    /// the client area.
    void UpdateCursor(const CPoint* point = nullptr);

    /// Draws the scene (no buffer swap); nothing without OpenGL.
    void Render();
    /// The picture drawn last, as 0xAABBGGRR words, top row first; empty without OpenGL.
    std::vector<std::uint32_t> ReadPixels();
    bool HasGL() const { return m_bGLReady; }

    bool IsRotating() const { return m_bRotating; }
    bool IsHovering() const { return m_bHover; }
    int GetHoverFace() const { return m_nHoverFace; }
    double GetRotationAngle() const { return m_dRotAngle; }
    const TPoint3D& GetRotationAxis() const { return m_rotAxis; }
    /// Half the depth of the viewing volume, in model units around the box centre.
    double GetDepthExtent() const { return m_dDepth; }

protected:
    void OnPaint();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnCancelMode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnMButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void SetUpGL();
    /// The GL state, set once the context is first current.
    void OnContextReady();
    /// Makes the context current; false while GL is not set up.
    bool MakeGLCurrent();
    void SetUpProjection();
    void UpdateModelView();
    /// The selection pass under the pointer; updates the hover and repaints on a change.
    void PickAt(CPoint point);
    void Press(CPoint point, bool middle);
    /// The press handling of a move (and of the release).
    void Drag(CPoint point);
    void Release(CPoint point);
    /// Ends the press; a running rotation goes back to where it began.
    void CancelPress();

    TPoint3D m_rotAxis{0.0, 0.0, 1.0};
    double m_dRotAngle = 0.0;
    TPoint3D m_savedAxis{0.0, 0.0, 1.0};
    double m_dSavedAngle = 0.0;
    bool m_bRotateMode = false;
    bool m_bApplyToFace = true;
    bool m_bHover = false;
    int m_nHoverFace = -1;
    std::unique_ptr<TGLDrawable> m_pDrawable;
    TGLDeviceMetrics m_metrics;
    std::unique_ptr<TGLAxesTriadSW> m_pTriad;
    TGLViewportFit m_mainViewport;
    TGLViewportFit m_triadViewport;
    bool m_bPicking = false;
    TBox3D m_box{{0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}};
    IBoxFacePainter* m_pPainter = nullptr;
    IPaintBoxListener* m_pListener = nullptr;
    CPoint m_lastPoint;
    bool m_bButtonDown = false;
    bool m_bRotating = false;
    bool m_bMiddle = false;
    CPoint m_downPoint;
    bool m_bGLReady = false;
    double m_dDepth = 3.0;
    /// The projection set up for the window, which a picking pass narrows to the pointer.
    double m_projection[16] = {};
};
