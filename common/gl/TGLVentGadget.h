// TGLVentGadget: the grille pattern of vents and perforated plates (slats) and of perforated
// floor tiles (a grid of holes), drawn in immediate mode on a face.
#pragma once

#include "common/gl/IGLResListener.h"

class TBox3D;

class TGLVentGadget : public IGLResListener
{
public:
    /// No lists: nothing to build or free.
    void OnGLCreate() override {}
    void OnGLDestroy() override {}
    /// Draws nothing unless solid. A tile draws its two faces (at z0 and z1) and its holes;
    /// a vent or plate draws slats on the face at z0.
    void Draw(const TBox3D& face, bool solid, bool tile) const;

    /// The slats along the longer side (not owned; the built-in 15).
    const int* slatCount = &kBuiltInSlatCount;
    static constexpr int kBuiltInSlatCount = 15;
    /// The colour of the holes of a tile.
    static constexpr unsigned char kHoleGrey = 32;
};
