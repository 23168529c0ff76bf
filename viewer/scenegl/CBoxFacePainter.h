// CBoxFacePainter and its two kinds: how the 3-D results view paints a component's box face by
// face in its custom look: one texture over the whole box (CSolidBoxFacePainter), or each face
// in its own colour or texture (CFacedBoxFacePainter). Texture directions follow the node's
// orientation, so a texture stays on its face of the part however the part is turned. The
// modeller has painters of the same names; the viewer's live in namespace quenvale.
#pragma once

#include "common/gl/IBoxFacePainter.h"

#include "foundation/TAxesOrientation.h"

#include <memory>

class CVisualProps;
class CVisualPropsFaced;
class CVisualPropsSolid;
class ITexture;
struct TMatrix4x4;

namespace quenvale
{
class CBoxFacePainter : public IBoxFacePainter
{
public:
    CBoxFacePainter() = default;
    CBoxFacePainter(const CBoxFacePainter&) = delete;
    CBoxFacePainter& operator=(const CBoxFacePainter&) = delete;
    /// Before the box is drawn.
    virtual void Begin() = 0;
    /// After it.
    virtual void End() = 0;
    virtual ~CBoxFacePainter() = default;
    /// Quarter turns (0 to 3) of the texture on the look's face (axis, side).
    virtual int GetTextureMode(int axis, int side) const = 0;
    virtual ITexture* GetTexture(int axis, int side) const = 0;
};

class CSolidBoxFacePainter : public CBoxFacePainter
{
public:
    /// The box (min x, y, z, max x, y, z) in scene coordinates over which texture coordinates
    /// are measured, the look (not owned), the texture scale (the largest extent of the
    /// view's scene box) and the node's orientation.
    CSolidBoxFacePainter(double textureScale, const double box[6], const CVisualPropsSolid* look,
                         const TAxesOrientation& orientation);

    void BeginFace(int) override {}
    void EndFace(int) override {}
    /// The corner's texture coordinates.
    void Vertex(int face, const TPoint3D& corner) override;
    /// Binds the look's texture; white; 2-D texturing on.
    void Begin() override;
    /// 2-D texturing off.
    void End() override;
    int GetTextureMode(int axis, int side) const override;
    ITexture* GetTexture(int axis, int side) const override;

    /// The look's face (axis, side) that the box face lies on, through the orientation.
    void MapFace(int face, int& axis, int& side) const;

protected:
    void SetTexCoord(int face, const TPoint3D& corner) const;

private:
    double m_box[6];
    const CVisualPropsSolid* m_pLook;
    double m_textureScale;
    TAxesOrientation m_orientation;
};

class CFacedBoxFacePainter : public CSolidBoxFacePainter
{
public:
    CFacedBoxFacePainter(double textureScale, const double box[6], const CVisualPropsFaced* look,
                         const TAxesOrientation& orientation);

    /// A textured face binds its texture (unless it was bound last), white, texturing on; a
    /// plain face sets its colour.
    void BeginFace(int face) override;
    /// 2-D texturing off.
    void EndFace(int face) override;
    /// Texture coordinates for a textured face only.
    void Vertex(int face, const TPoint3D& corner) override;
    /// Forgets the texture bound last.
    void Begin() override;
    void End() override {}
    int GetTextureMode(int axis, int side) const override;
    ITexture* GetTexture(int axis, int side) const override;

    /// Textures bound since Begin (what the sharing saves shows here).
    int GetBindCount() const { return m_nBinds; }

private:
    bool IsFaceTextured(int axis, int side) const;

    const CVisualPropsFaced* m_pFaced;
    ITexture* m_pBound = nullptr;
    int m_nBinds = 0;
};

/// What a scene component's custom look is painted from.
struct TFacePainterSource
{
    /// The node's bounding box in model coordinates; null when it has none.
    const double* nodeBox = nullptr;
    /// The view's scene matrix and its scene box (scene coordinates).
    const TMatrix4x4* sceneMatrix = nullptr;
    const double* sceneBox = nullptr;
    const CVisualProps* look = nullptr;
    TAxesOrientation orientation;
    /// A solid cylinder draws its textured look in the look's plain colour.
    bool solidCylinder = false;
};

/// The painter of a component's custom look, its Begin called; none where the look is one
/// colour (that colour is then current) or the node has no box (black is then current).
std::unique_ptr<CBoxFacePainter> CreateFacePainter(const TFacePainterSource& source);
} // namespace quenvale
