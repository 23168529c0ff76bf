// The texture: its image, its GL objects per context, its mapping and its stored record.
//
// Texture coordinates along an edge lo..hi for the coordinate x: stretched, the image spans
// the edge once (0 at the start end, 1 at the other, the start chosen by dir); tiled, it repeats
// every imageSize * factor * scale / 200 model units from the start end.
#include "common/textures/CTexture.h"

#include "common/textures/CTexturesFolder.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"
#include "common/textures/GLContextSwitch.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CException.h"
#include "platform/image/BmpFile.h"
#include "platform/image/ImageImport.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CTexture, CObject, VERSIONABLE_SCHEMA | 0)

namespace
{
constexpr double kMinScale = 0.01;
constexpr double kMaxScale = 100.0;

struct TDirection
{
    int sign;
    int axis;
};

// [axis * 8 + side * 4 + r]: the u direction on the face for the quarter turn r.
constexpr TDirection BoxFaceTexDirections[24] = {
    // x, side 0: +z -y -z +y
    {+1, 2}, {-1, 1}, {-1, 2}, {+1, 1},
    // x, side 1: -z -y +z +y
    {-1, 2}, {-1, 1}, {+1, 2}, {+1, 1},
    // y, side 0: +x -z -x +z
    {+1, 0}, {-1, 2}, {-1, 0}, {+1, 2},
    // y, side 1: +x +z -x -z
    {+1, 0}, {+1, 2}, {-1, 0}, {-1, 2},
    // z, side 0: -x -y +x +y
    {-1, 0}, {-1, 1}, {+1, 0}, {+1, 1},
    // z, side 1: +x -y -x +y
    {+1, 0}, {-1, 1}, {-1, 0}, {+1, 1},
};

const TDirection& Direction(int axis, int side, int r)
{
    static constexpr TDirection kNone{0, 0};
    if (axis < 0 || axis > 2 || side < 0 || side > 1 || r < 0 || r > 3)
        return kNone;
    return BoxFaceTexDirections[axis * 8 + side * 4 + r];
}
} // namespace

struct CTexture::TContextEntry
{
    GLuint name = 0;
    TGLContextHandle context;
};

CTexture::CTexture() = default;

CTexture::CTexture(CTexturesFolder* folder)
{
    SetFolder(folder);
}

CTexture::~CTexture()
{
    DeleteAllContextTextures();
    // A placeholder is listed by its missing folder without a reference: it leaves it now.
    if (m_bMissing && m_pFolder)
        m_pFolder->OnTextureGone(this);
}

void CTexture::SetFolder(CTexturesFolder* folder)
{
    m_pFolder = folder;
    m_pLibrary = folder ? folder->GetLibrary() : nullptr;
    m_pContainer = folder ? folder->GetContainer() : nullptr;
}

void CTexture::GetFullName(CString& fullName) const
{
    fullName = GetFullName();
}

CString CTexture::GetFullName() const
{
    const CString path = m_pFolder ? m_pFolder->GetPath() : CString();
    return path.IsEmpty() ? m_strName : path + "/" + m_strName;
}

bool CTexture::SetMapping(bool stretch, double scale)
{
    if (!(scale >= kMinScale && scale <= kMaxScale))
        return false;
    if (stretch == m_bStretch && scale == m_dScale)
        return false;
    m_bStretch = stretch;
    m_dScale = scale;
    return true;
}

CTexture* CTexture::GetDrawnTexture()
{
    CTexture* const placeholder = m_pContainer ? m_pContainer->GetPlaceholderTexture() : nullptr;
    if (m_bMissing && placeholder && placeholder != this)
        return placeholder->GetDrawnTexture();
    PrepareImage();
    // An image that cannot be read draws as a missing texture does.
    if (m_pixels.empty() && placeholder && placeholder != this)
        return placeholder->GetDrawnTexture();
    return this;
}

int CTexture::GetWidth()
{
    return GetDrawnTexture()->m_nImageWidth;
}

int CTexture::GetHeight()
{
    return GetDrawnTexture()->m_nImageHeight;
}

void CTexture::PrepareImage()
{
    if (!m_pixels.empty() || m_bImageFailed || m_bMissing)
        return;
    const std::unique_ptr<TDibImage> image = CreateBitmap();
    if (!image || image->IsEmpty())
    {
        m_bImageFailed = true;
        return;
    }
    m_nImageWidth = image->width;
    m_nImageHeight = image->height;
    m_nTexWidth = PowerOfTwoAtLeast(image->width);
    m_nTexHeight = PowerOfTwoAtLeast(image->height);
    m_pixels = ScaleBox(*image, m_nTexWidth, m_nTexHeight).bits;
}

std::unique_ptr<TDibImage> CTexture::CreateBitmap()
{
    if (!m_pLibrary)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    try
    {
        if (!m_pLibrary->ReadImageBytes(m_nImageStart, m_nImageEnd, bytes))
            return nullptr;
    }
    catch (const CException&)
    {
        // A file error while drawing: the texture draws as the placeholder rather than
        // taking the window down.
        return nullptr;
    }
    auto image = std::make_unique<TDibImage>();
    if (!ReadBmp(bytes.data(), bytes.size(), *image))
        return nullptr;
    return image;
}

void CTexture::Upload()
{
    CTexture* const drawn = GetDrawnTexture();
    if (drawn->m_pixels.empty())
        return;
    const TGLContextHandle context = GetCurrentGLContext();
    if (context.IsNull() || drawn->m_contexts.count(context.GetId()))
        return;
    auto entry = std::make_unique<TContextEntry>();
    entry->context = context;
    glGenTextures(1, &entry->name);
    glBindTexture(GL_TEXTURE_2D, entry->name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, drawn->m_nTexWidth, drawn->m_nTexHeight, 0, GL_BGR,
                 GL_UNSIGNED_BYTE, drawn->m_pixels.data());
    drawn->m_contexts.emplace(context.GetId(), std::move(entry));
}

void CTexture::Bind()
{
    CTexture* const drawn = GetDrawnTexture();
    const TGLContextHandle context = GetCurrentGLContext();
    if (context.IsNull())
        return;
    const auto found = drawn->m_contexts.find(context.GetId());
    if (found != drawn->m_contexts.end())
        glBindTexture(GL_TEXTURE_2D, found->second->name);
    else
        drawn->Upload();
}

unsigned CTexture::GetContextTextureName() const
{
    const auto found = m_contexts.find(GetCurrentGLContext().GetId());
    return found != m_contexts.end() ? found->second->name : 0;
}

float CTexture::GetTexCoord(float lo, float hi, float x, int dir, float factor,
                            int imageSize) const
{
    if (m_bStretch)
    {
        if (dir > 0)
        {
            if (x == lo)
                return 0.0f;
            if (x == hi)
                return 1.0f;
            return (x - lo) / (hi - lo);
        }
        if (x == lo)
            return 1.0f;
        if (x == hi)
            return 0.0f;
        return (hi - x) / (hi - lo);
    }
    const float period = static_cast<float>(imageSize) * factor * static_cast<float>(m_dScale);
    if (dir > 0)
        return x == lo ? 0.0f : (x - lo) * 200.0f / period;
    return x == hi ? 0.0f : (hi - x) * 200.0f / period;
}

void CTexture::ReleaseImage()
{
    DeleteAllContextTextures();
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_bImageFailed = false;
}

void CTexture::MarkMissing()
{
    if (m_bMissing)
        return;
    ReleaseImage();
    m_bMissing = true;
    if (m_pContainer)
    {
        if (const CTexture* placeholder = m_pContainer->GetPlaceholderTexture())
        {
            m_bStretch = placeholder->m_bStretch;
            m_dScale = placeholder->m_dScale;
        }
    }
}

void CTexture::FreeImage()
{
    if (!m_bMissing)
        ReleaseImage();
}

void CTexture::DeleteContextTexture()
{
    const auto found = m_contexts.find(GetCurrentGLContext().GetId());
    if (found == m_contexts.end())
        return;
    glDeleteTextures(1, &found->second->name);
    m_contexts.erase(found);
}

void CTexture::DeleteAllContextTextures()
{
    if (m_contexts.empty())
        return;
    const TGLContextHandle previous = GetCurrentGLContext();
    bool switched = false;
    for (const auto& [id, entry] : m_contexts)
    {
        if (GetCurrentGLContext().GetId() != id)
        {
            switched = true;
            // A context that cannot be made current any more took its objects with it.
            if (!MakeGLContextCurrent(entry->context))
                continue;
        }
        glDeleteTextures(1, &entry->name);
    }
    if (switched)
        (void)MakeGLContextCurrent(previous);
    m_contexts.clear();
}

void CTexture::TakeOver(CTexture& other)
{
    DeleteAllContextTextures();
    m_strName = other.m_strName;
    m_bStretch = other.m_bStretch;
    m_dScale = other.m_dScale;
    m_nImageStart = other.m_nImageStart;
    m_nImageEnd = other.m_nImageEnd;
    m_bMissing = other.m_bMissing;
    m_pFolder = other.m_pFolder;
    m_pLibrary = other.m_pLibrary;
    m_pContainer = other.m_pContainer;
    m_pixels = std::move(other.m_pixels);
    other.m_pixels.clear();
    m_nTexWidth = other.m_nTexWidth;
    m_nTexHeight = other.m_nTexHeight;
    m_nImageWidth = other.m_nImageWidth;
    m_nImageHeight = other.m_nImageHeight;
    m_bImageFailed = other.m_bImageFailed;
    m_contexts = std::move(other.m_contexts);
    other.m_contexts.clear();
}

void CTexture::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        const std::int64_t shift = m_pLibrary ? m_pLibrary->GetStoreShift() : 0;
        ar.WriteObject(m_pFolder);
        ar.WriteCString(m_strName);
        ar << static_cast<std::int32_t>(m_bStretch ? 1 : 0) << m_dScale
           << static_cast<std::int32_t>(m_nImageStart + shift)
           << static_cast<std::int32_t>(m_nImageEnd + shift);
        return;
    }
    auto* const folder = static_cast<CTexturesFolder*>(
        ar.ReadReferenceBack(RUNTIME_CLASS(CTexturesFolder)));
    if (!folder)
        throw CArchiveException(CArchiveException::genericException);
    SetFolder(folder);
    ar.ReadCString(m_strName);
    std::int32_t stretch = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
    ar >> stretch >> m_dScale >> start >> end;
    m_bStretch = stretch != 0;
    // The mapping dialog keeps the scale in range; a damaged value would divide by zero.
    if (!std::isfinite(m_dScale))
        m_dScale = 1.0;
    m_dScale = std::clamp(m_dScale, kMinScale, kMaxScale);
    m_nImageStart = start;
    m_nImageEnd = end;
}

int CTexture::GetBoxFaceTexUSign(int axis, int side, int r)
{
    return Direction(axis, side, r).sign;
}

int CTexture::GetBoxFaceTexUAxis(int axis, int side, int r)
{
    return Direction(axis, side, r).axis;
}

int CTexture::GetBoxFaceTexVSign(int axis, int side, int r)
{
    return Direction(axis, side, (r + 3) % 4).sign;
}

int CTexture::GetBoxFaceTexVAxis(int axis, int side, int r)
{
    return Direction(axis, side, (r + 3) % 4).axis;
}
