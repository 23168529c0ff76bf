// BoxFacePainters: texture coordinates in the object's own axes, per-face looks and face names.
#include "views/model3d/BoxFacePainters.h"

#include "views/model3d/TDrawEntry.h"

#include "common/textures/CTexture.h"

#include "check/CPreprocObj.h"

#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/tree/CCompObj.h"

#include <GL/gl.h>

namespace
{
// Supplies texture coordinates, colours and selection names to OpenGL while a box is drawn face by
// face. Prepare comes first, since it stores the box, placement and look that the other calls
// read; Begin and End enclose the drawing, and BeginFace, Vertex and EndFace handle a single face.
// A face number is twice its axis plus its side, and GetLocalFace turns it into the object's own
// axes before the look is asked, so textures turn with the object. The solid painter binds its one
// texture in Begin, the faced painter binds per face, and the hit tester only pushes face numbers.
constexpr int kBoxGeometry = 12;

/// The global axis that the placement maps local axis `local` onto, and that mapping's sign.
int GlobalAxisOf(const CTransform& placement, int local, int& sign)
{
    // The entries are indexed by global axis and hold the local one, so going from local to global
    // takes a search.
    const TAxesOrientation& orientation = placement.GetOrientation();
    for (int g = 0; g < 3; ++g)
        if (orientation.entry[g].axis == local)
        {
            sign = orientation.entry[g].sign;
            return g;
        }
    sign = 1;
    return local;
}

double Coordinate(const TPoint3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

/// The look, box and placement the painters take from an entry.
void EntryParts(const TDrawEntry& entry, TBox3D& box, CTransform& placement,
                const CVisualProps*& look)
{
    const CPreprocObj* object = entry.object;
    const CCompObj* component = object ? object->GetComponent() : nullptr;
    look = component ? component->GetVisualProps() : nullptr;
    // A box component is described by its own size in its own axes, so the placement is the
    // identity and faces need no turning. Other objects use their stored box and transform.
    if (object && object->m_nGeomCode == kBoxGeometry && component)
    {
        box = TBox3D(TPoint3D{0, 0, 0}, component->GetSize());
        placement.SetIdentity();
    }
    else if (object)
    {
        box = object->m_box;
        placement = object->m_transform;
    }
}
} // namespace

// Both arguments are read and overwritten. With an entry of axis 1 and sign -1 at index 0, axis 0
// side 1 becomes axis 1 side 0: a reversed axis swaps the two sides.
void GetLocalFace(const CTransform& placement, int& axis, int& side)
{
    const TAxesOrientation::TEntry& entry = placement.GetOrientation().entry[axis];
    side ^= entry.sign < 0 ? 1 : 0;
    axis = entry.axis;
}

// ---- Solid --------------------------------------------------------------------------------

void CSolidBoxFacePainter::Prepare(const TDrawEntry& entry)
{
    TBox3D box;
    CTransform placement;
    const CVisualProps* look = nullptr;
    EntryParts(entry, box, placement, look);
    // A look of another class becomes null here, and the painter then works without a texture.
    Prepare(box, placement, dynamic_cast<const CVisualPropsSolid*>(look));
}

void CSolidBoxFacePainter::Prepare(const TBox3D& box, const CTransform& placement,
                                   const CVisualPropsSolid* look)
{
    m_box = box;
    m_placement = placement;
    m_pLook = look;
}

void CSolidBoxFacePainter::BeginFace(int) {}
void CSolidBoxFacePainter::EndFace(int) {}

void CSolidBoxFacePainter::Vertex(int face, const TPoint3D& corner)
{
    SetTexCoord(face, corner);
}

void CSolidBoxFacePainter::SetTexCoord(int face, const TPoint3D& corner) const
{
    int axis = face / 2;
    int side = face % 2;
    GetLocalFace(m_placement, axis, side);
    auto* texture = dynamic_cast<CTexture*>(GetTexture(axis, side));
    // Without a usable texture no coordinate is sent for the corner.
    if (!texture)
        return;
    const int r = GetTextureMode(axis, side);
    int uSign = 1, vSign = 1;
    // The texture's u and v axes are chosen in the object's axes, while the box and the corner are
    // in global ones, so each is mapped back before a coordinate is read.
    const int gu = GlobalAxisOf(m_placement, CTexture::GetBoxFaceTexUAxis(axis, side, r), uSign);
    const int gv = GlobalAxisOf(m_placement, CTexture::GetBoxFaceTexVAxis(axis, side, r), vSign);
    // The placement's sign and the texture's own direction multiply, so two reversals cancel.
    uSign *= CTexture::GetBoxFaceTexUSign(axis, side, r);
    vSign *= CTexture::GetBoxFaceTexVSign(axis, side, r);
    const auto factor = static_cast<float>(m_dModelSize);
    const float u = texture->GetTexCoord(
        static_cast<float>(Coordinate(m_box.min, gu)), static_cast<float>(Coordinate(m_box.max, gu)),
        static_cast<float>(Coordinate(corner, gu)), uSign, factor, texture->GetWidth());
    const float v = texture->GetTexCoord(
        static_cast<float>(Coordinate(m_box.min, gv)), static_cast<float>(Coordinate(m_box.max, gv)),
        static_cast<float>(Coordinate(corner, gv)), vSign, factor, texture->GetHeight());
    glTexCoord2f(u, v);
}

void CSolidBoxFacePainter::Begin()
{
    if (auto* texture = dynamic_cast<CTexture*>(m_pLook ? m_pLook->GetTexture() : nullptr))
        texture->Bind();
    // In OpenGL's default modulate mode the texture is multiplied by the current colour, so white
    // shows it unchanged.
    glColor3ub(255, 255, 255);
    glEnable(GL_TEXTURE_2D);
}

void CSolidBoxFacePainter::End()
{
    glDisable(GL_TEXTURE_2D);
}

int CSolidBoxFacePainter::GetTextureMode(int, int) const
{
    return m_pLook ? m_pLook->GetTextureMode() : 0;
}

ITexture* CSolidBoxFacePainter::GetTexture(int, int) const
{
    return m_pLook ? m_pLook->GetTexture() : nullptr;
}

// ---- Faced --------------------------------------------------------------------------------

void CFacedBoxFacePainter::Prepare(const TDrawEntry& entry)
{
    TBox3D box;
    CTransform placement;
    const CVisualProps* look = nullptr;
    EntryParts(entry, box, placement, look);
    Prepare(box, placement, dynamic_cast<const CVisualPropsFaced*>(look));
}

void CFacedBoxFacePainter::Prepare(const TBox3D& box, const CTransform& placement,
                                   const CVisualPropsFaced* look)
{
    // The base keeps the same look under its solid type, and m_pFaced gives access to the settings
    // of single faces.
    CSolidBoxFacePainter::Prepare(box, placement, look);
    m_pFaced = look;
}

// Expects the axis and side in the object's own axes, after GetLocalFace. A face marked as
// textured but lacking a texture counts as plain and gets its colour.
bool CFacedBoxFacePainter::IsFaceTextured(int axis, int side) const
{
    return m_pFaced && m_pFaced->IsFaceTextured(axis, side) &&
           m_pFaced->GetFaceTexture(axis, side) != nullptr;
}

void CFacedBoxFacePainter::BeginFace(int face)
{
    if (!m_pFaced)
        return;
    int axis = face / 2;
    int side = face % 2;
    GetLocalFace(m_placement, axis, side);
    if (IsFaceTextured(axis, side))
    {
        ITexture* texture = m_pFaced->GetFaceTexture(axis, side);
        // Neighbouring faces often share a texture, so it is bound only when it differs from the
        // last one.
        if (texture != m_pBound)
        {
            if (auto* real = dynamic_cast<CTexture*>(texture))
                real->Bind();
            ++m_nBinds;
            m_pBound = texture;
        }
        glColor3ub(255, 255, 255);
        glEnable(GL_TEXTURE_2D);
    }
    else
    {
        const COLORREF color = m_pFaced->GetFaceColor(axis, side);
        // A COLORREF holds red in its lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
        glColor3ub(static_cast<GLubyte>(color & 0xFF), static_cast<GLubyte>((color >> 8) & 0xFF),
                   static_cast<GLubyte>((color >> 16) & 0xFF));
    }
}

void CFacedBoxFacePainter::EndFace(int)
{
    // Switched off after plain faces as well, so that the next face starts untextured whatever
    // came before.
    glDisable(GL_TEXTURE_2D);
}

void CFacedBoxFacePainter::Vertex(int face, const TPoint3D& corner)
{
    int axis = face / 2;
    int side = face % 2;
    GetLocalFace(m_placement, axis, side);
    if (IsFaceTextured(axis, side))
        SetTexCoord(face, corner);
}

void CFacedBoxFacePainter::Begin()
{
    // Forgets the last texture, because other drawing may have bound a different one since; the
    // first textured face then binds again.
    m_pBound = nullptr;
}

int CFacedBoxFacePainter::GetTextureMode(int axis, int side) const
{
    return m_pFaced ? m_pFaced->GetFaceTextureMode(axis, side) : 0;
}

ITexture* CFacedBoxFacePainter::GetTexture(int axis, int side) const
{
    return m_pFaced ? m_pFaced->GetFaceTexture(axis, side) : nullptr;
}

// ---- Hit tester ---------------------------------------------------------------------------

void CBoxFaceHitTester::BeginFace(int face)
{
    // In OpenGL's selection mode the name on the stack goes into the hit record and tells which
    // face was hit. EndFace must pop it, or the names of later faces would pile up.
    glPushName(static_cast<GLuint>(face));
}

void CBoxFaceHitTester::EndFace(int)
{
    glPopName();
}
