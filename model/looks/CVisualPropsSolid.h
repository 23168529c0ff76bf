// CVisualPropsSolid: a look that paints the whole object with one colour or one texture with a
// mapping mode. Textures are stored by their full name and found again in the textures library
// when a look is read; a name the library does not know is kept and written back unchanged, and
// the object is painted with its colour until the texture is there again.
#pragma once

#include "common/looks/ITexture.h"
#include "model/looks/CVisualProps.h"

#include "foundation/TObjRef.h"

#include "platform/CString.h"

/// A look's reference to a texture: the texture itself, or, when the textures library had no
/// texture of the name read from a file, that name alone (the look then holds no texture).
class TTextureRef
{
public:
    TTextureRef() = default;
    /// Holds a reference to `texture` (may be null).
    explicit TTextureRef(ITexture* texture) : m_texture(texture) {}

    ITexture* Get() const { return m_texture.Get(); }
    /// The full name of a texture that was not found; empty otherwise.
    const CString& GetMissingName() const { return m_strMissingName; }
    /// The name that is stored: the texture's full name, else the missing name.
    CString GetFullName() const;

    /// Holds `texture` (a reference added, the old one given back) and forgets a missing name.
    void Set(ITexture* texture);
    /// Looks the full name up in the registered textures library: holds the texture found, or
    /// no texture and the name.
    void Resolve(const CString& fullName);
    /// Holds nothing.
    void Clear();

    /// The same texture object, or the same missing name.
    bool operator==(const TTextureRef& other) const;

private:
    TObjRef<ITexture> m_texture;
    CString m_strMissingName;
};

/// Stores the texture's full name as an archive string, or loads such a name and resolves it
/// (TTextureRef::Resolve).
void SerializeTextureRef(CArchive& ar, TTextureRef& texture);

class CVisualPropsSolid : public CVisualProps
{
    DECLARE_SERIAL(CVisualPropsSolid)

public:
    /// Black and untextured: the look that the archive and JSON readers fill.
    CVisualPropsSolid();
    /// The colour of new objects from the application's colour table, untextured.
    explicit CVisualPropsSolid(const IColorLookupTable& colors);
    /// The same values; the texture gets a reference of the copy's own.
    CVisualPropsSolid(const CVisualPropsSolid& other) = default;
    ~CVisualPropsSolid() override = default;

    /// The colour; textured (32 bits); when textured the texture's full name and the mode.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CVisualPropsSolid* Clone() const override;
    /// From a solid or faced look: colour, textured, texture and mode. From a plain look: its
    /// colour, untextured, no texture, mode 0.
    void CopyFrom(const CVisualProps& other) override;

    using CVisualProps::AsPerFace;
    using CVisualProps::AsPlainColor;
    using CVisualProps::AsTextured;
    /// Itself unless textured with a texture at hand (a missing texture paints the colour).
    const CVisualProps* AsPlainColor() const override;
    /// Itself when textured with a texture at hand.
    const CVisualPropsSolid* AsTextured() const override;

    /// The colour; untextured, the texture given back (the mode stays).
    void SetColor(COLORREF color) override;
    /// Runs the visual-properties dialog (IVisualPropsEditor) on this look.
    bool EditDialog(IModelDocument* document, CWnd* parent, CNodeObj* node) override;

    /// Whether the look is meant to be textured; it stays set while the texture is missing.
    virtual bool IsTextured() const;
    /// Textured with `texture` (a reference added, the old one given back; null is taken as a
    /// texture not at hand) and the mapping mode; the colour stays.
    virtual void SetTexture(ITexture* texture, int mode);
    /// The texture; null when untextured or when the texture is missing.
    virtual ITexture* GetTexture() const;
    /// The texture mapping mode (quarter turns), kept for the renderer.
    virtual int GetTextureMode() const;
    /// The full name of a texture that the library did not have when the look was read.
    const CString& GetMissingTextureName() const { return m_texture.GetMissingName(); }

    /// "Textured", "TextureMode" and, when textured, "Texture" (the full name) after "Color".
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

protected:
    const TTextureRef& GetTextureRef() const { return m_texture; }
    /// Textured with the texture (or its missing name) and the mode; the colour stays.
    void AssignTexture(const TTextureRef& texture, int mode);

private:
    int m_bTextured = 0;
    TTextureRef m_texture;
    int m_nTextureMode = 0;
};
