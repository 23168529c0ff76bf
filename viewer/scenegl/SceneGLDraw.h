// SceneGLDraw: the viewer's own box drawing: the selection frame around a box, box faces
// chosen by two masks for the two windings, and the small cubes of the cursor's handles.
// Immediate mode; the caller sets colour and lighting.
#pragma once

/// For each face a closed quad strip of five vertex pairs joining the face's corners on the box
/// to the same corners of the box grown by w on every side, with the face's outward normal:
/// a frame of width w standing round the box. Coordinates are sent in single precision.
void GLDrawBoxFrame(const double boxMin[3], const double boxMax[3], double w);

/// Quads with each face's outward normal: faces whose bit is set in maskA (-x 1, +x 2, -y 4,
/// +y 8, -z 16, +z 32) wound counter-clockwise seen from outside; faces whose bit is set in
/// maskB (the pairs swapped: -x 2, +x 1, -y 8, +y 4, -z 32, +z 16) wound the other way, so
/// that they face into the box. 63 names all faces, 15 the four faces along x and y.
void GLDrawBoxFacesMasked(unsigned maskA, unsigned maskB, const double boxMin[3],
                          const double boxMax[3]);

/// A cube of half side h about p, lit, without a painter: a handle of the 3-D cursor.
void GLDrawHandleCube(const double p[3], double h);
