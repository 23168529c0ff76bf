// BoxFacePainters: the three painters the 3-D draw list hands to the box routines: one paints
// an object with one texture, one paints each face with its own colour or texture, and one
// names every face for picking. Texture coordinates follow the object's own axes and its whole
// box, so a texture stays put on an object however it is turned or split into pieces.
#pragma once

#include "common/gl/IBoxFacePainter.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"

class CTexture;
class CVisualPropsFaced;
class CVisualPropsSolid;
class ITexture;
struct TDrawEntry;

/// The face of the object's own box (local axis, side) that lies on the drawn face given by
/// global axis and side (face n: axis n / 2, side n mod 2).
void GetLocalFace(const CTransform& placement, int& axis, int& side);

/// What the draw list asks of a painter beyond the box routines' calls.
class I3DPainter : public IBoxFacePainter
{
public:
    /// The painter was chosen for an entry.
    virtual void Begin() = 0;
    /// The entry was drawn.
    virtual void End() = 0;
    virtual ~I3DPainter() = default;
};

class CSolidBoxFacePainter : public I3DPainter
{
public:
    /// The look (when a solid one), and the box and placement: for an object of geometry 12
    /// the node's own size at the identity, else the preprocessed box and placement.
    void Prepare(const TDrawEntry& entry);
    /// The same from its parts; the look may be null.
    void Prepare(const TBox3D& box, const CTransform& placement, const CVisualPropsSolid* look);
    void SetModelSize(double size) { m_dModelSize = size; }
    double GetModelSize() const { return m_dModelSize; }

    void BeginFace(int face) override;
    void EndFace(int face) override;
    /// glTexCoord2f of the corner on the face's texture.
    void Vertex(int face, const TPoint3D& corner) override;
    /// Binds the look's texture; white, texturing on.
    void Begin() override;
    /// Texturing off.
    void End() override;
    /// Quarter turns of the texture on the local face.
    virtual int GetTextureMode(int axis, int side) const;
    virtual ITexture* GetTexture(int axis, int side) const;

protected:
    /// Texture coordinates of the corner on drawn face n.
    void SetTexCoord(int face, const TPoint3D& corner) const;
    TBox3D m_box;
    const CVisualPropsSolid* m_pLook = nullptr;
    double m_dModelSize = 1.0;
    CTransform m_placement;
};

class CFacedBoxFacePainter : public CSolidBoxFacePainter
{
public:
    void Prepare(const TDrawEntry& entry);
    void Prepare(const TBox3D& box, const CTransform& placement, const CVisualPropsFaced* look);

    /// A textured face binds its texture unless it is the one bound last; a plain face sets
    /// its colour.
    void BeginFace(int face) override;
    void EndFace(int face) override;
    void Vertex(int face, const TPoint3D& corner) override;
    /// Forgets the texture bound last.
    void Begin() override;
    void End() override {}
    int GetTextureMode(int axis, int side) const override;
    ITexture* GetTexture(int axis, int side) const override;
    /// How many times this painter bound a texture (what sharing saves shows here).
    int GetBindCount() const { return m_nBinds; }

private:
    bool IsFaceTextured(int axis, int side) const;
    const CVisualPropsFaced* m_pFaced = nullptr;
    ITexture* m_pBound = nullptr;
    int m_nBinds = 0;
};

/// Names every face: (object name, face) on the name stack while the face is drawn.
class CBoxFaceHitTester : public I3DPainter
{
public:
    void BeginFace(int face) override;
    void EndFace(int face) override;
    void Vertex(int, const TPoint3D&) override {}
    void Begin() override {}
    void End() override {}
};
