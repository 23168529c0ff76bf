// TBoxFaceMarker: the face painter of a picking pass: each face of the box carries its index
// as the selection name, so the hit records tell which face lies under the pointer.
#pragma once

#include "common/gl/IBoxFacePainter.h"

class TBoxFaceMarker final : public IBoxFacePainter
{
public:
    void BeginFace(int face) override;
    void EndFace(int face) override { (void)face; }
    void Vertex(int face, const TPoint3D& corner) override
    {
        (void)face;
        (void)corner;
    }
};
