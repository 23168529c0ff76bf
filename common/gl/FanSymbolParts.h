// FanSymbolParts: the parts of the fan symbol both programs draw on fans: a blade, the hub, the
// shroud ring and the square housing with its round opening, and their outlines, in the
// symbol's unit frame (fan axis z, fan plane z = 0, fan radius 1). Each part is immediate-mode
// geometry for a display list of its owner.
#pragma once

struct TGLFanSymbolParams;

/// One blade between the hub and the tip radius, pitched about its radial axis; its outline
/// as a line loop.
void GLDrawFanBlade(const TGLFanSymbolParams& p, bool outline);
/// The hub: its side facing outward, a top and a bottom cap.
void GLDrawFanHub(const TGLFanSymbolParams& p);
/// The shroud ring's side, seen from inside: normals towards the axis.
void GLDrawFanShroud(const TGLFanSymbolParams& p);
/// The flat square housing round the shroud's opening, its upper face facing +z and its lower
/// face -z.
void GLDrawFanHousing(const TGLFanSymbolParams& p);
/// A regular polygon of `sides` corners (at least 3) at the radius, as a line loop at z = 0.
void GLDrawPolygonLoop(int sides, double radius);
