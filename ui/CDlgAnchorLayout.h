// CDlgAnchorLayout: keeps the children of a resizable dialog at fixed distances from chosen
// edges of the dialog. Each child's anchor flags pick, per edge, whether it keeps its distance
// from the parent's near or far edge; an edge with neither keeps its place.
#pragma once

#include "platform/window/CWnd.h"

#include <vector>

// Anchor flags: which parent edge each child edge keeps its distance from.
inline constexpr int ANCHOR_LEFT_LEFT = 0x01;
inline constexpr int ANCHOR_LEFT_RIGHT = 0x02;
inline constexpr int ANCHOR_RIGHT_LEFT = 0x04;
inline constexpr int ANCHOR_RIGHT_RIGHT = 0x08;
inline constexpr int ANCHOR_TOP_TOP = 0x10;
inline constexpr int ANCHOR_TOP_BOTTOM = 0x20;
inline constexpr int ANCHOR_BOTTOM_TOP = 0x40;
inline constexpr int ANCHOR_BOTTOM_BOTTOM = 0x80;

class CDlgAnchorLayout
{
public:
    /// One child: its window, flags and the distances its flags keep. Distances from the
    /// right or bottom edge are positive (parent edge minus child edge).
    struct TChild
    {
        HWND hWnd = nullptr;
        int flags = 0;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    /// A control id and its flags; a table of them ends with id -1.
    struct TAnchor
    {
        int id;
        int flags;
    };

    /// An empty layout.
    void Init();
    /// Forgets every child and the parent.
    void Reset();
    /// Takes the run of controls from `firstId` (-1: the parent's first) on, `count` of them
    /// (-1: all), with the same flags, and captures their distances; FALSE when the run is
    /// empty.
    BOOL AttachRange(CWnd* parent, int firstId, int count, int flags);
    /// Takes the listed controls and captures their distances; a control the parent does not
    /// have stays an empty entry, skipped from then on.
    BOOL AttachTable(CWnd* parent, const TAnchor* table);
    /// Stores, for each set flag, the child's distance from that parent edge; FALSE without
    /// parent or children.
    BOOL CaptureOffsets();
    /// Moves every child to the edges its flags give from the parent's client rectangle as it
    /// is now, without changing the z-order; FALSE without parent or children.
    BOOL Apply();

    /// The rectangle a child gets inside a parent client rectangle: each anchored edge at its
    /// distance, moved by the shift; the other edges as in `current`.
    static CRect AnchoredRect(const TChild& child, const CRect& current, const CRect& parent,
                              CPoint shift);
    /// Stores the distances of `current` from `parent` for the child's flags.
    static void CaptureChild(TChild& child, const CRect& current, const CRect& parent);

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    const TChild& GetChild(int index) const { return m_children.at(static_cast<size_t>(index)); }
    /// Added to every anchored edge (for parents whose client area is scrolled).
    void SetShift(int x, int y)
    {
        m_shiftX = x;
        m_shiftY = y;
    }

private:
    /// The child's rectangle in the parent's client coordinates.
    bool ChildRect(HWND child, CRect& rect) const;

    HWND m_hParent = nullptr;
    std::vector<TChild> m_children;
    int m_shiftX = 0;
    int m_shiftY = 0;
};
