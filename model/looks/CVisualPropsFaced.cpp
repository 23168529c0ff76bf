// The look with separately painted faces: splitting and merging the faces, and the archive and
// JSON forms of the face records.
#include "model/looks/CVisualPropsFaced.h"

#include "foundation/JsonHelpers.h"

#include "platform/CArchive.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>

// Adds six face records to the solid look, with m_bPerFace deciding whether they or the inherited
// uniform look are painted. Setting a face first calls SplitFaces, which seeds the records from
// the uniform look; MergeFaces goes back once the six agree, and setting a whole-object colour or
// texture goes back at once. While the look is uniform the records may hold leftovers, so they are
// stored and compared only in the per-face state.
IMPLEMENT_SERIAL(CVisualPropsFaced, CVisualPropsSolid, 0)

namespace
{
bool SameLook(const TFaceLook& a, const TFaceLook& b)
{
    if (a.bTextured != b.bTextured)
        return false;
    // A textured face's colour is left out of the comparison: with the same texture and mode,
    // faces with colours 255 and 0 still count as alike.
    if (a.bTextured)
        return a.texture == b.texture && a.nTextureMode == b.nTextureMode;
    return a.color == b.color;
}

void FaceFromJson(const nlohmann::json& value, TFaceLook& face)
{
    // A member the JSON lacks keeps the value already in the record, which is why the flag starts
    // from it.
    bool textured = face.bTextured != 0;
    JsonGetBool(value, "Textured", textured);
    face.bTextured = textured ? 1 : 0;
    int color = 0;
    if (JsonGetInt(value, "Color", color))
        face.color = static_cast<COLORREF>(color);
    JsonGetInt(value, "TextureMode", face.nTextureMode);
    CString name;
    if (!face.bTextured)
        face.texture.Clear();
    else if (JsonGetString(value, "Texture", name))
        face.texture.Resolve(name);
}

nlohmann::json FaceToJson(const TFaceLook& face)
{
    nlohmann::json value = nlohmann::json::object();
    value["Textured"] = face.bTextured != 0;
    value["Color"] = static_cast<std::uint32_t>(face.color);
    value["TextureMode"] = face.nTextureMode;
    if (face.bTextured)
        value["Texture"] = face.texture.GetFullName().str();
    return value;
}
} // namespace

CVisualPropsFaced::CVisualPropsFaced() = default;

CVisualPropsFaced::CVisualPropsFaced(const IColorLookupTable& colors) : CVisualPropsSolid(colors)
{
}

int CVisualPropsFaced::FaceIndex(int axis, int side)
{
    // Axis and side are checked separately because a bad pair can still give an index inside the
    // array: axis 0 with side 3 would give 3, the slot of axis 1, side 1.
    if (axis < 0 || axis > 2 || side < 0 || side > 1)
        throw std::out_of_range("face of a look: axis must be 0 to 2 and side 0 or 1");
    return 2 * axis + side;
}

void CVisualPropsFaced::Serialize(CArchive& ar)
{
    // The solid part goes first; on load the face loop takes GetColor() from it.
    CVisualPropsSolid::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_bPerFace);
        if (!m_bPerFace)
            return;
        for (TFaceLook& face : m_faces)
        {
            ar << static_cast<std::int32_t>(face.bTextured);
            if (face.bTextured)
            {
                SerializeTextureRef(ar, face.texture);
                ar << static_cast<std::int32_t>(face.nTextureMode);
            }
            else
            {
                ar << static_cast<std::uint32_t>(face.color);
            }
        }
        return;
    }

    std::int32_t perFace = 0;
    ar >> perFace;
    m_bPerFace = perFace != 0 ? 1 : 0;
    if (!m_bPerFace)
        return;
    for (TFaceLook& face : m_faces)
    {
        std::int32_t textured = 0;
        ar >> textured;
        face.bTextured = textured != 0 ? 1 : 0;
        if (face.bTextured)
        {
            SerializeTextureRef(ar, face.texture);
            std::int32_t mode = 0;
            ar >> mode;
            face.nTextureMode = mode;
            // A textured face's colour is not stored; should its texture be missing, the face
            // is painted in the look's colour rather than in whatever it held.
            face.color = GetColor();
        }
        else
        {
            std::uint32_t color = 0;
            ar >> color;
            face.color = color;
            face.texture.Clear();
        }
    }
}

CVisualPropsFaced* CVisualPropsFaced::Clone() const
{
    return new CVisualPropsFaced(*this);
}

void CVisualPropsFaced::CopyFrom(const CVisualProps& other)
{
    CVisualPropsSolid::CopyFrom(other);
    if (const auto* faced = DynamicDowncast<CVisualPropsFaced>(&other))
    {
        m_bPerFace = faced->m_bPerFace;
        // Assigning the array copies every record with its own texture references, in place
        // (a rebuild copies the looks of thousands of parts); a look copied into itself is
        // left as it is.
        if (faced != this)
            m_faces = faced->m_faces;
        return;
    }
    m_bPerFace = 0;
    for (TFaceLook& face : m_faces)
    {
        face.bTextured = 0;
        face.texture.Clear();
        face.nTextureMode = 0;
    }
}

// Of the three queries exactly one answers non-null for this class: the per-face state silences
// the two inherited ones, which otherwise divide on whether a texture is at hand.
const CVisualProps* CVisualPropsFaced::AsPlainColor() const
{
    return m_bPerFace ? nullptr : CVisualPropsSolid::AsPlainColor();
}

const CVisualPropsSolid* CVisualPropsFaced::AsTextured() const
{
    return m_bPerFace ? nullptr : CVisualPropsSolid::AsTextured();
}

const CVisualPropsFaced* CVisualPropsFaced::AsPerFace() const
{
    return m_bPerFace ? this : nullptr;
}

void CVisualPropsFaced::MakeUniform()
{
    // Flags, colours and modes stay in the records; the next SplitFaces overwrites them all.
    for (TFaceLook& face : m_faces)
        face.texture.Clear();
    m_bPerFace = 0;
}

void CVisualPropsFaced::SetColor(COLORREF color)
{
    MakeUniform();
    CVisualPropsSolid::SetColor(color);
}

void CVisualPropsFaced::SetTexture(ITexture* texture, int mode)
{
    // Held across MakeUniform, which may give back the last other reference to it.
    const TTextureRef held(texture);
    MakeUniform();
    AssignTexture(held, mode);
}

bool CVisualPropsFaced::IsFaceTextured(int axis, int side) const
{
    // The record is read without looking at m_bPerFace, so in a uniform look this can be a
    // leftover value.
    return Face(axis, side).bTextured != 0;
}

COLORREF CVisualPropsFaced::GetFaceColor(int axis, int side) const
{
    return Face(axis, side).color;
}

ITexture* CVisualPropsFaced::GetFaceTexture(int axis, int side) const
{
    return Face(axis, side).texture.Get();
}

int CVisualPropsFaced::GetFaceTextureMode(int axis, int side) const
{
    return Face(axis, side).nTextureMode;
}

const CString& CVisualPropsFaced::GetFaceMissingTextureName(int axis, int side) const
{
    return Face(axis, side).texture.GetMissingName();
}

void CVisualPropsFaced::SetFaceColor(int axis, int side, COLORREF color)
{
    // Looked up before the split, so a bad axis or side throws with the look unchanged; the
    // reference stays good because SplitFaces fills the array in place.
    TFaceLook& face = Face(axis, side);
    SplitFaces();
    face.bTextured = 0;
    face.texture.Clear();
    face.color = color;
}

void CVisualPropsFaced::SetFaceTexture(int axis, int side, ITexture* texture, int mode)
{
    TFaceLook& face = Face(axis, side);
    SplitFaces();
    face.bTextured = 1;
    face.texture.Set(texture);
    face.nTextureMode = mode;
}

void CVisualPropsFaced::SplitFaces()
{
    if (m_bPerFace)
        return;
    TFaceLook uniform;
    // IsTextured rather than AsTextured, so a look whose texture is missing passes on its textured
    // flag and, through the texture reference, the missing name to all six faces.
    uniform.bTextured = IsTextured() ? 1 : 0;
    uniform.color = GetColor();
    uniform.nTextureMode = GetTextureMode();
    uniform.texture = GetTextureRef();
    m_faces.fill(uniform);
    m_bPerFace = 1;
}

void CVisualPropsFaced::MergeFaces()
{
    if (!m_bPerFace)
        return;
    // A copy, since MakeUniform clears the texture of m_faces[0] before AssignTexture can take it;
    // a reference would hand over an empty one.
    const TFaceLook first = m_faces[0];
    for (int i = 1; i < kFaceCount; ++i)
    {
        // One differing face is enough to keep the split: five red faces and one blue leave
        // everything as it is.
        if (!SameLook(m_faces[i], first))
            return;
    }
    if (first.bTextured)
    {
        MakeUniform();
        AssignTexture(first.texture, first.nTextureMode);
    }
    else
    {
        SetColor(first.color);
    }
}

void CVisualPropsFaced::ReleaseFaceTextures()
{
    if (!m_bPerFace)
        return;
    // The textured flags, modes and per-face state stay; missing names are forgotten along with
    // the textures.
    for (TFaceLook& face : m_faces)
        face.texture.Clear();
}

bool CVisualPropsFaced::FromJson(const nlohmann::json& value)
{
    // Read first because SplitFaces copies the uniform look from these values.
    const bool result = CVisualPropsSolid::FromJson(value);
    bool perFace = m_bPerFace != 0;
    JsonGetBool(value, "PerFace", perFace);
    if (!perFace)
    {
        m_bPerFace = 0;
        return result;
    }
    // Faces that the JSON leaves out take the uniform look instead of stale records.
    SplitFaces();
    const nlohmann::json& faces = JsonGetMember(value, "Faces");
    if (faces.is_array())
    {
        // Bounded by both sizes: with eight entries the last two are ignored, with four the last
        // two faces keep what they held, and an entry that is no object skips its own face only.
        for (std::size_t i = 0; i < faces.size() && i < m_faces.size(); ++i)
        {
            if (faces[i].is_object())
                FaceFromJson(faces[i], m_faces[i]);
        }
    }
    return result;
}

void CVisualPropsFaced::ToJson(nlohmann::json& value) const
{
    CVisualPropsSolid::ToJson(value);
    value["PerFace"] = m_bPerFace != 0;
    if (!m_bPerFace)
        return;
    nlohmann::json faces = nlohmann::json::array();
    for (const TFaceLook& face : m_faces)
        faces.push_back(FaceToJson(face));
    value["Faces"] = std::move(faces);
}
