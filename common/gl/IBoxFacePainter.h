// IBoxFacePainter: called by the box routines around each face they draw and before each of
// its corners, so that a painter can bind a face's texture or colour, give texture
// coordinates, or push a pick name per face.
#pragma once

#include "foundation/TPoint3D.h"

class IBoxFacePainter
{
public:
    /// Before the face's vertices.
    virtual void BeginFace(int face) = 0;
    /// After the face.
    virtual void EndFace(int face) = 0;
    /// Before the corner is sent.
    virtual void Vertex(int face, const TPoint3D& corner) = 0;

protected:
    IBoxFacePainter() = default;
    IBoxFacePainter(const IBoxFacePainter&) = default;
    IBoxFacePainter& operator=(const IBoxFacePainter&) = default;
    ~IBoxFacePainter() = default;
};
