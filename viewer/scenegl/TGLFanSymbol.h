// TGLFanSymbol: the fan drawn inside the box of a fan component in the 3-D results view: hub,
// blades, shroud and housing, solid or as outlines, compiled once per rendering context. One
// process-wide instance (GetFanSymbol).
#pragma once

#include "common/gl/TGLDisplayLists.h"

struct TGLFanSymbolParams;

class TGLFanSymbol
{
public:
    /// List layout: + 0 the solid fan, + 1 one blade, + 2 the hub, + 3 the shroud, + 4 the
    /// housing; + 5 to + 9 the same as outlines (+ 9 is empty).
    static constexpr int kListCount = 10;

    explicit TGLFanSymbol(const TGLFanSymbolParams& params);
    ~TGLFanSymbol();
    TGLFanSymbol(const TGLFanSymbol&) = delete;
    TGLFanSymbol& operator=(const TGLFanSymbol&) = delete;

    /// Compiles the ten lists in the current context (nothing when GL gives no names).
    void Build();
    void FreeLists();
    const TGLDisplayLists& GetLists() const { return m_lists; }

    /// The fan in the box (x0, y0, z0, x1, y1, z1): a round fan of the smaller half side
    /// centred across x and y, its axis along z from z0; solid fills the strips of the longer
    /// side left beside it, flat at z0.
    void Draw(const double box[6], bool solid) const;
    /// The same without the lists, every part drawn as it is compiled (for checking the
    /// geometry: GL's feedback mode does not report what lists draw).
    void DrawImmediate(const double box[6], bool solid) const;
    /// What list `index` holds, drawn directly.
    void DrawList(int index) const;

private:
    /// The strips and the placement; `symbol` draws the fan in its unit frame.
    template <class Symbol> void Place(const double box[6], bool solid, Symbol symbol) const;

    const TGLFanSymbolParams& m_params;
    TGLDisplayLists m_lists;
};

/// The process's fan symbol, with the built-in parameters.
TGLFanSymbol& GetFanSymbol();
