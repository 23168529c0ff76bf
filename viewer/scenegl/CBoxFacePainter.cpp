// CBoxFacePainter: texture coordinates through the node's orientation, per-face looks, and the
// choice of painter for a custom look.
#include "viewer/scenegl/CBoxFacePainter.h"

#include "viewer/fields/TMatrix4x4.h"

#include "common/textures/CTexture.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace quenvale
{
namespace
{
void Colour(COLORREF c)
{
    glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

// The look is kept as a bare pointer and must outlive the painter, while the six box numbers are
// copied, so the caller may pass a local array.
CSolidBoxFacePainter::CSolidBoxFacePainter(double textureScale, const double box[6],
                                           const CVisualPropsSolid* look,
                                           const TAxesOrientation& orientation)
    : m_pLook(look), m_textureScale(textureScale), m_orientation(orientation)
{
    std::copy(box, box + 6, m_box);
}

// Box faces are numbered 2 * axis + side, with side 1 the upper one. The axis picks the
// orientation entry, whose negative sign swaps the sides: face 3 with entry 1 = (axis 2, sign -1)
// gives axis 2, side 1 ^ 1 = 0.
void CSolidBoxFacePainter::MapFace(int face, int& axis, int& side) const
{
    const TAxesOrientation::TEntry& entry = m_orientation.entry[face / 2];
    axis = entry.axis;
    side = (face % 2) ^ (entry.sign < 0 ? 1 : 0);
}

void CSolidBoxFacePainter::SetTexCoord(int face, const TPoint3D& corner) const
{
    int axis = 0, side = 0;
    MapFace(face, axis, side);
    // GetTexture and GetTextureMode are virtual, so a derived painter gets its own face's texture
    // and turns here. With no CTexture behind the face, the current texture coordinate stays as it
    // was.
    auto* texture = dynamic_cast<CTexture*>(GetTexture(axis, side));
    if (!texture)
        return;
    const int m = GetTextureMode(axis, side);
    const double point[3] = {corner.x, corner.y, corner.z};
    float coordinates[2] = {};
    for (int k = 0; k < 2; ++k)
    {
        const int sign = k == 0 ? CTexture::GetBoxFaceTexUSign(axis, side, m)
                                : CTexture::GetBoxFaceTexVSign(axis, side, m);
        const int boxAxis = k == 0 ? CTexture::GetBoxFaceTexUAxis(axis, side, m)
                                   : CTexture::GetBoxFaceTexVAxis(axis, side, m);
        // The texture axis belongs to the look, whereas the box and the corner are in scene axes.
        // This is the reverse of MapFace's lookup, and a negative result gives up before any
        // coordinate is sent.
        const int i = m_orientation.GetLocalAxis(boxAxis);
        if (i < 0)
            return;
        // The two signs multiply, so an axis the orientation reverses also reverses the texture
        // direction along it: 1 * -1 passes -1.
        coordinates[k] =
            texture->GetTexCoord(static_cast<float>(m_box[i]), static_cast<float>(m_box[i + 3]),
                                 static_cast<float>(point[i]), sign * m_orientation.entry[i].sign,
                                 static_cast<float>(m_textureScale),
                                 k == 0 ? texture->GetWidth() : texture->GetHeight());
    }
    glTexCoord2f(coordinates[0], coordinates[1]);
}

void CSolidBoxFacePainter::Vertex(int face, const TPoint3D& corner)
{
    SetTexCoord(face, corner);
}

void CSolidBoxFacePainter::Begin()
{
    if (auto* texture = dynamic_cast<CTexture*>(m_pLook ? m_pLook->GetTexture() : nullptr))
        texture->Bind();
    // White leaves the texels their own colours when the texture environment modulates.
    glColor3ub(255, 255, 255);
    glEnable(GL_TEXTURE_2D);
}

void CSolidBoxFacePainter::End()
{
    glDisable(GL_TEXTURE_2D);
}

int CSolidBoxFacePainter::GetTextureMode(int, int) const
{
    // The mask keeps the turns within 0 to 3, so a stored 5 counts as 1.
    return m_pLook ? m_pLook->GetTextureMode() & 3 : 0;
}

ITexture* CSolidBoxFacePainter::GetTexture(int, int) const
{
    return m_pLook ? m_pLook->GetTexture() : nullptr;
}

// The same look goes to the base as a solid look and is kept here with its per-face type, which
// the overrides below query.
CFacedBoxFacePainter::CFacedBoxFacePainter(double textureScale, const double box[6],
                                           const CVisualPropsFaced* look,
                                           const TAxesOrientation& orientation)
    : CSolidBoxFacePainter(textureScale, box, look, orientation), m_pFaced(look)
{
}

// Takes the look's axis and side, so callers run MapFace first. A face marked as textured but
// without a texture counts as plain.
bool CFacedBoxFacePainter::IsFaceTextured(int axis, int side) const
{
    return m_pFaced && m_pFaced->IsFaceTextured(axis, side) &&
           m_pFaced->GetFaceTexture(axis, side) != nullptr;
}

void CFacedBoxFacePainter::BeginFace(int face)
{
    if (!m_pFaced)
        return;
    int axis = 0, side = 0;
    MapFace(face, axis, side);
    if (!IsFaceTextured(axis, side))
    {
        Colour(m_pFaced->GetFaceColor(axis, side));
        return;
    }
    ITexture* texture = m_pFaced->GetFaceTexture(axis, side);
    // Neighbouring faces that share a texture skip the bind. This relies on nothing else binding a
    // 2-D texture between Begin and the last face.
    if (texture != m_pBound)
    {
        if (auto* real = dynamic_cast<CTexture*>(texture))
            real->Bind();
        ++m_nBinds;
        m_pBound = texture;
    }
    // Set again even when the bind was skipped, because a plain face in between leaves its own
    // colour current.
    glColor3ub(255, 255, 255);
    glEnable(GL_TEXTURE_2D);
}

// Runs after plain faces too, where it changes nothing; after a textured face it keeps the texture
// off the next plain one.
void CFacedBoxFacePainter::EndFace(int)
{
    glDisable(GL_TEXTURE_2D);
}

void CFacedBoxFacePainter::Vertex(int face, const TPoint3D& corner)
{
    int axis = 0, side = 0;
    MapFace(face, axis, side);
    if (IsFaceTextured(axis, side))
        SetTexCoord(face, corner);
}

// Sets no GL state, since texturing is switched face by face.
void CFacedBoxFacePainter::Begin()
{
    m_pBound = nullptr;
    m_nBinds = 0;
}

int CFacedBoxFacePainter::GetTextureMode(int axis, int side) const
{
    return m_pFaced ? m_pFaced->GetFaceTextureMode(axis, side) & 3 : 0;
}

ITexture* CFacedBoxFacePainter::GetTexture(int axis, int side) const
{
    return m_pFaced ? m_pFaced->GetFaceTexture(axis, side) : nullptr;
}

std::unique_ptr<CBoxFacePainter> CreateFacePainter(const TFacePainterSource& source)
{
    if (!source.nodeBox || !source.sceneMatrix || !source.sceneBox)
    {
        glColor4ub(0, 0, 0, 255);
        return nullptr;
    }
    double a[3], b[3], box[6];
    source.sceneMatrix->TransformPoint(source.nodeBox, a);
    source.sceneMatrix->TransformPoint(source.nodeBox + 3, b);
    // The matrix may reverse an axis, so the transformed corners are sorted again: 5 and 2 become
    // minimum 2 and maximum 5.
    for (int k = 0; k < 3; ++k)
    {
        box[k] = std::min(a[k], b[k]);
        box[k + 3] = std::max(a[k], b[k]);
    }
    double scale = 0;
    for (int a = 0; a < 3; ++a)
        scale = std::max(scale, std::abs(source.sceneBox[a + 3] - source.sceneBox[a]));

    std::unique_ptr<CBoxFacePainter> painter;
    const CVisualProps* look = source.look;
    // The per-face look is tried first, so solidCylinder holds back only the single-texture
    // painter.
    if (const CVisualPropsFaced* faced = look ? look->AsPerFace() : nullptr)
        painter = std::make_unique<CFacedBoxFacePainter>(scale, box, faced, source.orientation);
    else if (const CVisualPropsSolid* textured = look ? look->AsTextured() : nullptr;
             textured && !source.solidCylinder)
        painter = std::make_unique<CSolidBoxFacePainter>(scale, box, textured, source.orientation);
    if (!painter)
    {
        // Without a look the current colour is left untouched.
        if (look)
            Colour(look->GetColor());
        return nullptr;
    }
    painter->Begin();
    return painter;
}
} // namespace quenvale
