// CViewModeState: the interaction mode shared by every view of a project (select, zoom,
// pan/rotate, the paint modes, mate), the temporary mode held with the Space bar or the
// middle button, the paint target and the grid sub-mode. Each effective change tells the
// document's listeners with the view-mode hint, so every view repaints and picks its mode row.
#pragma once

class CSorvikDoc;

class CViewModeState
{
public:
    enum EMode
    {
        kSelect = 0,
        kZoom = 1,
        kPanRotate = 2,
        kPaint = 3,
        kRotateTexture = 4,
        kPickPaint = 5,
        kMate = 6,
    };

    explicit CViewModeState(CSorvikDoc& document);

    /// Sets a mode chosen for good: a temporary mode held now is forgotten, unless the mode
    /// is the current one (then nothing changes at all).
    void SetMode(int mode);
    /// Sets a mode for as long as a key or button is held; the mode it replaces is kept for
    /// RestoreMode unless one is kept already.
    void SetTemporaryMode(int mode);
    /// Returns to the kept mode when there is one that differs from the current one.
    void RestoreMode();

    /// The view that last got the focus (the views' own object; the document never uses it).
    void SetActiveView(void* view);
    void SetApplyToFace(int flag);
    void SetGridMode(int mode);

    int GetMode() const { return m_nMode; }
    /// The mode RestoreMode returns to; -1 when none is kept.
    int GetSavedMode() const { return m_nSavedMode; }
    void* GetActiveView() const { return m_pActiveView; }
    int GetApplyToFace() const { return m_bApplyToFace; }
    int GetGridMode() const { return m_nGridMode; }

private:
    void Notify();

    CSorvikDoc& m_document;
    void* m_pActiveView = nullptr;
    int m_nMode = kSelect;
    int m_bApplyToFace = 1;
    int m_nSavedMode = -1;
    int m_nGridMode = 0;
};
