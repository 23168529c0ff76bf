// The running image on the toolbar buttons of the run commands.
#include "document/CDocRunState.h"

#include "document/IDocumentHost.h"

#include "platform/window/WinTypes.h"

// The slot keeps the command and the button's own image; RestoreRunButtonImage puts that image
// back and resets both to -1. A repeated call for the same command returns early, since reading
// the button again would save the running image as its own.
void CDocRunState::SetRunButtonImage(int commandId, int slot)
{
    const std::size_t s = Slot(slot);
    if (m_nSwapCmd[s] == commandId)
        return;
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    if (!host.HasMainToolBar())
        return;
    m_nSwapCmd[s] = commandId;
    int image = -1;
    if (!host.GetMainToolBarImage(static_cast<UINT>(commandId), image))
        return;
    m_nSwapSavedImage[s] = image;
    host.SetMainToolBarImage(static_cast<UINT>(commandId), m_nSwapImage[s]);
}

void CDocRunState::RestoreRunButtonImage(int slot)
{
    const std::size_t s = Slot(slot);
    // -1 means no image was saved for this slot, so there is nothing to put back.
    if (m_nSwapSavedImage[s] == -1)
        return;
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    int image = -1;
    if (!host.GetMainToolBarImage(static_cast<UINT>(m_nSwapCmd[s]), image))
        return;
    host.SetMainToolBarImage(static_cast<UINT>(m_nSwapCmd[s]), m_nSwapSavedImage[s]);
    m_nSwapCmd[s] = -1;
    m_nSwapSavedImage[s] = -1;
}
