// TGLGrilleSymbol: the grille drawn inside the box of a vent or a planar resistance in the 3-D
// results view: tilted slats in a frame, or a perforated plate with square holes; solid or as
// outlines. One process-wide instance (GetGrilleSymbol) whose slat lists are compiled once per
// rendering context.
#pragma once

#include "common/gl/TGLDisplayLists.h"

class TGLGrilleSymbol
{
public:
    /// + 0 a solid slat, + 1 its outline.
    static constexpr int kListCount = 2;
    /// Half the width of a slat in its unit frame, and its tilt about its long axis.
    static constexpr float kSlatHalfWidth = 0.1f;
    static constexpr float kSlatTilt = 45.0f;

    TGLGrilleSymbol() = default;
    ~TGLGrilleSymbol();
    TGLGrilleSymbol(const TGLGrilleSymbol&) = delete;
    TGLGrilleSymbol& operator=(const TGLGrilleSymbol&) = delete;

    void Build();
    void FreeLists();
    const TGLDisplayLists& GetLists() const { return m_lists; }

    /// The grille in the box (x0, y0, z0, x1, y1, z1), its plane at z0: a perforated plate with
    /// a grid of square holes (solid) or its edges; else a frame with slats across the longer
    /// side every three box depths.
    void Draw(const double box[6], bool solid, bool perforated) const;
    /// The same with the slats drawn directly rather than from the lists.
    void DrawImmediate(const double box[6], bool solid, bool perforated) const;
    /// What list `index` holds, drawn directly.
    static void DrawList(int index);

private:
    template <class Slat>
    void Place(const double box[6], bool solid, bool perforated, Slat slat) const;

    TGLDisplayLists m_lists;
};

/// The process's grille symbol.
TGLGrilleSymbol& GetGrilleSymbol();
