// CViewModeState: the project's interaction mode and its temporary-mode bookkeeping.
#include "document/CViewModeState.h"

#include "document/CSorvikDoc.h"

#include "foundation/UpdateHints.h"

CViewModeState::CViewModeState(CSorvikDoc& document) : m_document(document)
{
}

void CViewModeState::Notify()
{
    m_document.NotifyUpdate(nullptr, kHintViewMode, nullptr);
}

void CViewModeState::SetMode(int mode)
{
    if (mode == m_nMode)
        return;
    // A mode chosen while a temporary one is held wins: with nothing kept, the RestoreMode that
    // follows the release does nothing.
    m_nSavedMode = -1;
    m_nMode = mode;
    Notify();
}

void CViewModeState::SetTemporaryMode(int mode)
{
    if (mode == m_nMode)
        return;
    // Only the first temporary mode stores the way back: from 0 through 2 to 1 the kept mode stays
    // 0, and RestoreMode returns there, not to 2.
    if (m_nSavedMode == -1)
        m_nSavedMode = m_nMode;
    m_nMode = mode;
    Notify();
}

void CViewModeState::RestoreMode()
{
    if (m_nSavedMode == -1 || m_nSavedMode == m_nMode)
        return;
    m_nMode = m_nSavedMode;
    // Cleared so that the next temporary mode stores its own starting point.
    m_nSavedMode = -1;
    Notify();
}

void CViewModeState::SetActiveView(void* view)
{
    if (view == m_pActiveView)
        return;
    m_pActiveView = view;
    Notify();
}

void CViewModeState::SetApplyToFace(int flag)
{
    if (flag == m_bApplyToFace)
        return;
    m_bApplyToFace = flag;
    Notify();
}

void CViewModeState::SetGridMode(int mode)
{
    if (mode == m_nGridMode)
        return;
    m_nGridMode = mode;
    Notify();
}
