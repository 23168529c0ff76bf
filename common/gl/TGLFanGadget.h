// TGLFanGadget: the fan symbol drawn on fan faces: hub, blades, ring and frame (solid or as
// outlines), the flow arrow and the swirl arc, built once into display lists.
#pragma once

#include "common/gl/IGLResListener.h"
#include "common/gl/TGLDisplayLists.h"

class TBox3D;

/// The shape of the fan symbol, lengths relative to a symbol of radius 1.
struct TGLFanSymbolParams
{
    int hubPresent;
    float hubRadius;
    float hubThickness;
    int hubSides;
    int bladesPresent;
    float unused1;
    float bladeTipRadius;
    float bladeRootHalfWidth;
    float bladeTipHalfWidth;
    float bladePitch; ///< degrees, about the blade's radial axis
    int bladeCount;
    int ringPresent;
    float ringRadius;
    float ringHeight;
    int ringSides;
    int framePresent;
    float frameHalfSide;
    float unused2;
    int frameSegments; ///< split into four quarters
    float axisArrowLength;
    float swirlArcRadius;
    float swirlArcOffset; ///< along the fan axis
};

/// The built-in symbol.
const TGLFanSymbolParams& GetBuiltInFanSymbol();

class TGLFanGadget : public IGLResListener
{
public:
    TGLFanGadget() = default;
    ~TGLFanGadget() override;
    TGLFanGadget(const TGLFanGadget&) = delete;
    TGLFanGadget& operator=(const TGLFanGadget&) = delete;

    void OnGLCreate() override;
    void OnGLDestroy() override;
    /// Whether the symbol's lists exist in the current context.
    bool HasLists() const { return m_lists.IsAllocatedHere(); }
    /// Draws the symbol on the face box (the face at its minimum z, across x and y): the flow
    /// arrow along `flow` and the swirl arc turning by the sign of `swirl`, neither for a
    /// failed fan or a zero flow; solid also fills the face outside the symbol's square.
    void Draw(const TBox3D& face, const double flow[3], int swirl, bool solid, bool failed) const;

    /// The parameters (not owned; the built-in set unless the owner points elsewhere).
    const TGLFanSymbolParams* params = &GetBuiltInFanSymbol();

private:
    TGLDisplayLists m_lists;
};
