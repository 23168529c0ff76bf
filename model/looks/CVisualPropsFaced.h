// CVisualPropsFaced: a look that paints an object either uniformly (as CVisualPropsSolid) or
// each of its six faces with a colour or texture of its own. Faces are numbered 2 x axis + side
// (axis 0, 1, 2 for the local x, y, z; side 0 at the minimum, 1 at the maximum). The 3-D view
// paints single faces and merges them back when all six agree.
#pragma once

#include "model/looks/CVisualPropsSolid.h"

#include <array>

/// The look of one face.
struct TFaceLook
{
    int bTextured = 0;
    COLORREF color = 0;
    TTextureRef texture;
    int nTextureMode = 0;
};

class CVisualPropsFaced : public CVisualPropsSolid
{
    DECLARE_SERIAL(CVisualPropsFaced)

public:
    static constexpr int kFaceCount = 6;

    /// Black, untextured and uniform: the look that the archive and JSON readers fill.
    CVisualPropsFaced();
    /// The colour of new objects from the application's colour table, untextured and uniform.
    explicit CVisualPropsFaced(const IColorLookupTable& colors);
    /// The same values; every texture gets a reference of the copy's own.
    CVisualPropsFaced(const CVisualPropsFaced& other) = default;
    ~CVisualPropsFaced() override = default;

    /// The solid form; per face (32 bits); when per face, the six faces by axis and side: the
    /// textured flag, then the texture and mode when textured, otherwise the colour.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CVisualPropsFaced* Clone() const override;
    /// From a faced look: everything. From any other: as the solid look, then uniform, every
    /// face untextured with mode 0 (the face colours stay).
    void CopyFrom(const CVisualProps& other) override;

    using CVisualProps::AsPerFace;
    using CVisualProps::AsPlainColor;
    using CVisualProps::AsTextured;
    const CVisualProps* AsPlainColor() const override;
    const CVisualPropsSolid* AsTextured() const override;
    const CVisualPropsFaced* AsPerFace() const override;

    /// Uniform and one colour; the face textures are given back.
    void SetColor(COLORREF color) override;
    /// Uniform and textured; the face textures are given back.
    void SetTexture(ITexture* texture, int mode) override;

    // The faces (axis 0-2, side 0-1, otherwise std::out_of_range), meaningful while per face.
    bool IsFaceTextured(int axis, int side) const;
    COLORREF GetFaceColor(int axis, int side) const;
    /// Null when the face is untextured or its texture is missing.
    ITexture* GetFaceTexture(int axis, int side) const;
    int GetFaceTextureMode(int axis, int side) const;
    const CString& GetFaceMissingTextureName(int axis, int side) const;

    /// Paints the faces separately (SplitFaces), then this face with the colour, untextured
    /// (its mode stays).
    void SetFaceColor(int axis, int side, COLORREF color);
    /// Paints the faces separately (SplitFaces), then this face with the texture and mode (its
    /// colour stays).
    void SetFaceTexture(int axis, int side, ITexture* texture, int mode);
    /// When uniform: every face takes the uniform look and the faces are painted separately.
    void SplitFaces();
    /// When the faces are painted separately and all six look alike (textured alike with the
    /// same texture and mode, or untextured in the same colour): uniform again in that look.
    void MergeFaces();
    /// When the faces are painted separately: every face gives its texture back.
    void ReleaseFaceTextures();

    /// "PerFace" and, when per face, "Faces" (six objects with "Textured", "Color",
    /// "TextureMode" and, when textured, "Texture") after the solid look's members.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

private:
    static int FaceIndex(int axis, int side);
    const TFaceLook& Face(int axis, int side) const { return m_faces[FaceIndex(axis, side)]; }
    TFaceLook& Face(int axis, int side) { return m_faces[FaceIndex(axis, side)]; }
    /// Every face gives its texture back; makes the look uniform.
    void MakeUniform();

    int m_bPerFace = 0;
    std::array<TFaceLook, kFaceCount> m_faces;
};
