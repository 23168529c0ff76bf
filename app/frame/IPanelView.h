// IPanelView: what the multi-panel client window needs of the view in one of its panels: the
// view's kind (its panel type) and its window, which the client window places, shows, hides,
// focuses and destroys. The project views implement it; until they do, a panel shows a plain
// window with its caption.
#pragma once

class CViewUndoState;
class CWnd;

class IPanelView
{
public:
    virtual ~IPanelView() = default;
    /// The panel type the view shows (0..5 the 2-D sides, 6 the perspective).
    virtual int GetViewKind() const = 0;
    /// The view's window, a child of the client window.
    virtual CWnd& GetPanelWnd() = 0;
    /// The view's own undo queue of view changes (zoom, pan, rotation); a view without one
    /// can neither go back nor forward.
    virtual bool CanUndoView() const { return false; }
    virtual bool CanRedoView() const { return false; }
    virtual void UndoViewChange() {}
    virtual void RedoViewChange() {}
    /// Fills a state with the view's camera (the panels' record in a configuration file);
    /// false for a view without one, whose state stays empty.
    virtual bool SaveViewState(CViewUndoState& state)
    {
        (void)state;
        return false;
    }
    /// Applies a camera saved from a view of the same kind.
    virtual void RestoreViewState(const CViewUndoState& state) { (void)state; }
};
