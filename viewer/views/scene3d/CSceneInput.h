// CSceneInput: the mouse and the keyboard of the 3-D view. The mode and the buttons choose a
// drag tool; a press in select mode picks the object to make current; the wheel zooms about
// the pointer; the context menu offers the recently hidden objects; keys drive the tools and
// walk the tree. Every finished camera change becomes an entry of the view's history and an
// undo step. The measure mode picks the snap point under the pointer; mark-ups go in at the
// menu's point. The view's window messages come here.
#pragma once

#include "platform/CString.h"
#include "platform/paint/GdiTypes.h"
#include "platform/window/WinTypes.h"

#include <vector>

class CObjManLabel;
class CPlot3DViewScene;
class CWnd;
class TDragValue;
struct TCursorDragLine;
struct TGLMatrices;

class CSceneInput
{
public:
    explicit CSceneInput(CPlot3DViewScene& view) : m_view(view) {}
    CSceneInput(const CSceneInput&) = delete;
    CSceneInput& operator=(const CSceneInput&) = delete;

    CObjManLabel* InsertMarkup(int kind);
    void SetMeasureMode(bool on);
    bool UpdateHoverVertex(CPoint point);
    void SetMode(int mode);
    /// The tool a drag with the mouse flags would use (none for a key: the mode's); null when
    /// the mode drags nothing.
    TDragValue* GetDragTool(UINT keyFlags) const;
    void StopDrag(const CPoint* point);
    /// The mode's cursor; false when the mode has none.
    bool SetModeCursor();
    bool GetPressedCursorHandle(TCursorDragLine& line) const;
    void UpdateDragTargets();
    std::vector<CString> GetRecentlyHiddenItems() const;
    bool CaptureDragMatrices(TGLMatrices& matrices);
    float ReadDepth(int x, int row);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    LRESULT OnMButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMButtonUpMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnCancelMode();
    void OnHScroll(UINT code, UINT position, CWnd* bar);
    void OnVScroll(UINT code, UINT position, CWnd* bar);
    int GetNewScrollPos(int bar, UINT code);
    void OnUnhideRecent(UINT id);
    bool IsCameraTool(const TDragValue* tool) const;
    /// A scroll bar's code moves the pan; a move that is not the thumb's tracking goes into the
    /// view's history as one step.
    void OnScrollBar(int bar, UINT code);
    /// The drag part of a mouse move: the area tracker, the tool under way, or the start of a
    /// drag.
    void MoveWithButton(UINT flags, CPoint point);

private:
    CPlot3DViewScene& m_view;
};
