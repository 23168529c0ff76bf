// CFloatingFrameList: the main frame's two lists of floating frames, the z-order list (most
// recently activated first) and the creation list (creation order), with the cycle index that
// Ctrl+Tab moves, and what the Window menu and its commands make of them. Frames are not owned.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"
#include "viewer/commands/ViewerCommandIds.h"

#include <vector>

class CFloatingFrame;

/// One entry of the Window menu's window list.
struct TWindowMenuItem
{
    UINT id;
    CString text;
    bool operator==(const TWindowMenuItem&) const = default;
};

class CFloatingFrameList
{
public:
    const std::vector<CFloatingFrame*>& GetZOrder() const { return m_zOrder; }
    const std::vector<CFloatingFrame*>& GetCreationOrder() const { return m_created; }
    int GetCycleIndex() const { return m_cycleIndex; }
    /// The position of the frame in the creation list; -1 when it is not listed.
    int IndexOf(const CFloatingFrame* frame) const;

    /// A new frame: first in the z-order, last in the creation list.
    void Add(CFloatingFrame* frame);
    /// Takes the frame out of both lists; false when it was in neither. The cycle index keeps
    /// to the frame it was on. Returns through `wasCycled` whether the frame was the one the
    /// cycle index had reached (the main frame is then activated).
    bool Remove(const CFloatingFrame* frame, bool* wasCycled = nullptr);

    /// A floating frame was activated: the cycle index goes to it, it goes first in the z-order.
    void OnFrameActivated(CFloatingFrame* frame);
    /// Puts the z-order back as it was before windows were raised one by one (the frames
    /// listed, in that order; frames not in it keep their place after them).
    void RestoreZOrder(const std::vector<CFloatingFrame*>& order);
    /// The main frame was activated.
    void OnMainFrameActivated() { m_cycleIndex = -1; }

    /// Ctrl+Tab (forward) or Ctrl+Shift+Tab: the frame to activate, null for the main frame.
    CFloatingFrame* Cycle(bool forward);

    /// The Window menu's window list: the main frame as "&0 title \tAlt+0", then the frames
    /// that have a window as "&j title" (their window's) with j their place in the creation
    /// list plus one.
    /// Frames past the eleventh are reached through a "More Windows..." entry.
    std::vector<TWindowMenuItem> BuildWindowMenu(const CString& mainTitle) const;
    /// The frames that the window list does not number, in creation order.
    std::vector<CFloatingFrame*> GetMoreWindows() const;
    /// Whether `id` is one of the window list's, and then its frame (null for the main frame
    /// and for a frame that is gone: `isMainFrame` tells them apart).
    bool FindWindowCommand(UINT id, CFloatingFrame*& frame, bool& isMainFrame) const;

    /// Minimize All is offered while a frame with a window is not minimised; Restore All while
    /// one is.
    bool CanMinimizeAll() const;
    bool CanRestoreAll() const;

private:
    std::vector<CFloatingFrame*> m_zOrder;
    std::vector<CFloatingFrame*> m_created;
    int m_cycleIndex = -1;
};
