// The textured look, the texture reference with its missing-name keeping, and their archive
// and JSON forms.
#include "model/looks/CVisualPropsSolid.h"

#include "common/looks/ITextureLookup.h"
#include "model/looks/IVisualPropsEditor.h"

#include "foundation/JsonHelpers.h"

#include "platform/CArchive.h"

#include <nlohmann/json.hpp>

#include <cstdint>

// Extends the one-colour look with a textured flag, a texture reference and a mapping mode.
// Textures are stored by name; loading passes the name through TTextureRef::Resolve, which keeps
// either the texture found or the bare name. The flag records intent and survives a failed lookup,
// so AsTextured and AsPlainColor also check for the texture itself, while the storing code goes by
// the flag alone and writes the kept name back.
IMPLEMENT_SERIAL(CVisualPropsSolid, CVisualProps, 0)

// ---- TTextureRef ----------------------------------------------------------------------------

CString TTextureRef::GetFullName() const
{
    if (!m_texture)
        return m_strMissingName;
    CString name;
    m_texture->GetFullName(name);
    return name;
}

void TTextureRef::Set(ITexture* texture)
{
    m_texture = texture;
    m_strMissingName.Empty();
}

void TTextureRef::Resolve(const CString& fullName)
{
    ITexture* const texture = TRegistry<ITextureLookup>::Get().FindTexture(fullName);
    // Set empties the missing name, so the name is stored only afterwards; the other order would
    // lose it.
    Set(texture);
    if (!texture)
        m_strMissingName = fullName;
}

void TTextureRef::Clear()
{
    Set(nullptr);
}

bool TTextureRef::operator==(const TTextureRef& other) const
{
    // Both parts must match: two references without a texture but with different missing names
    // differ, while two empty ones are equal.
    return m_texture.Get() == other.m_texture.Get() && m_strMissingName == other.m_strMissingName;
}

void SerializeTextureRef(CArchive& ar, TTextureRef& texture)
{
    if (ar.IsStoring())
    {
        ar << texture.GetFullName();
    }
    else
    {
        CString name;
        ar >> name;
        texture.Resolve(name);
    }
}

// ---- CVisualPropsSolid ----------------------------------------------------------------------

CVisualPropsSolid::CVisualPropsSolid() = default;

CVisualPropsSolid::CVisualPropsSolid(const IColorLookupTable& colors) : CVisualProps(colors)
{
}

void CVisualPropsSolid::Serialize(CArchive& ar)
{
    CVisualProps::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_bTextured);
        if (m_bTextured)
        {
            SerializeTextureRef(ar, m_texture);
            ar << static_cast<std::int32_t>(m_nTextureMode);
        }
    }
    else
    {
        std::int32_t textured = 0;
        ar >> textured;
        // Any nonzero value becomes 1, so a stored 7 loads as textured and is written back as 1.
        m_bTextured = textured != 0 ? 1 : 0;
        if (m_bTextured)
        {
            SerializeTextureRef(ar, m_texture);
            std::int32_t mode = 0;
            ar >> mode;
            m_nTextureMode = mode;
        }
        else
        {
            // Loading into a look that held a texture must release it; the mode is not stored in
            // this case and keeps its value.
            m_texture.Clear();
        }
    }
}

CVisualPropsSolid* CVisualPropsSolid::Clone() const
{
    return new CVisualPropsSolid(*this);
}

void CVisualPropsSolid::CopyFrom(const CVisualProps& other)
{
    CVisualProps::CopyFrom(other);
    if (const auto* solid = DynamicDowncast<CVisualPropsSolid>(&other))
    {
        // Copying through a local keeps a look copied into itself intact.
        const TTextureRef texture = solid->m_texture;
        m_bTextured = solid->m_bTextured;
        m_texture = texture;
        m_nTextureMode = solid->m_nTextureMode;
    }
    else
    {
        m_bTextured = 0;
        m_texture.Clear();
        m_nTextureMode = 0;
    }
}

const CVisualProps* CVisualPropsSolid::AsPlainColor() const
{
    // Textured with a missing texture falls back to the colour, so exactly one of this and
    // AsTextured answers non-null.
    return m_bTextured && m_texture.Get() ? nullptr : this;
}

const CVisualPropsSolid* CVisualPropsSolid::AsTextured() const
{
    return m_bTextured && m_texture.Get() ? this : nullptr;
}

void CVisualPropsSolid::SetColor(COLORREF color)
{
    CVisualProps::SetColor(color);
    m_bTextured = 0;
    m_texture.Clear();
}

bool CVisualPropsSolid::EditDialog(IModelDocument* document, CWnd* parent, CNodeObj* node)
{
    return TRegistry<IVisualPropsEditor>::Get().RunVisualPropsDialog(*this, document, parent, node);
}

bool CVisualPropsSolid::IsTextured() const
{
    return m_bTextured != 0;
}

void CVisualPropsSolid::SetTexture(ITexture* texture, int mode)
{
    // The temporary carries the texture and no missing name; a null texture still sets the
    // textured flag, giving a look that is painted in its colour.
    AssignTexture(TTextureRef(texture), mode);
}

ITexture* CVisualPropsSolid::GetTexture() const
{
    return m_texture.Get();
}

int CVisualPropsSolid::GetTextureMode() const
{
    return m_nTextureMode;
}

void CVisualPropsSolid::AssignTexture(const TTextureRef& texture, int mode)
{
    m_texture = texture;
    m_nTextureMode = mode;
    m_bTextured = 1;
}

bool CVisualPropsSolid::FromJson(const nlohmann::json& value)
{
    const bool result = CVisualProps::FromJson(value);
    bool textured = m_bTextured != 0;
    JsonGetBool(value, "Textured", textured);
    m_bTextured = textured ? 1 : 0;
    JsonGetInt(value, "TextureMode", m_nTextureMode);
    CString name;
    // An untextured look drops its reference even if a name is given. With the flag set and no
    // name to read, the present reference stays.
    if (!m_bTextured)
        m_texture.Clear();
    else if (JsonGetString(value, "Texture", name))
        m_texture.Resolve(name);
    return result;
}

void CVisualPropsSolid::ToJson(nlohmann::json& value) const
{
    CVisualProps::ToJson(value);
    value["Textured"] = m_bTextured != 0;
    value["TextureMode"] = m_nTextureMode;
    // A missing texture gives its kept name here, so writing the look out does not lose it.
    if (m_bTextured)
        value["Texture"] = m_texture.GetFullName().str();
}
