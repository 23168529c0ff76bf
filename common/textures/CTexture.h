// CTexture: a named image of a textures library that model surfaces are painted with. It keeps
// one decoded copy of its image, scaled to power-of-two sides, and one OpenGL texture object
// per rendering context it was drawn in. A texture whose library is closed, or that was deleted
// while in use, stays as a placeholder ("missing") that draws the container's placeholder
// image, until the library returns and the same object becomes the real texture again.
#pragma once

#include "common/looks/ITexture.h"

#include "foundation/ObjRefCounterImpl.h"

#include "platform/CString.h"
#include "platform/image/TDibImage.h"

#include <cstdint>
#include <map>
#include <memory>

class CTexturesFolder;
class CTexturesLib;
class CTexturesLibsContainer;

class CTexture : public ObjRefCounterImpl<CObject>, public ITexture
{
    DECLARE_SERIAL(CTexture)

public:
    /// Stretched, scale 1, no folder.
    CTexture();
    /// As the default, in `folder` (see SetFolder); the folder does not list it yet.
    explicit CTexture(CTexturesFolder* folder);
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    int AddRef() override { return ObjRefCounterImpl::AddRef(); }
    int Release() override { return ObjRefCounterImpl::Release(); }
    using ObjRefCounterImpl::GetRefCount;

    /// The folder's path, "/" and the name: "Standard/Electronic Components/PCB 1".
    void GetFullName(CString& fullName) const override;
    CString GetFullName() const;
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }

    bool IsStretched() const { return m_bStretch; }
    double GetScale() const { return m_dScale; }
    /// Stores both; false (nothing changed) for a scale outside [0.01, 100] or when both are
    /// the current values.
    [[nodiscard]] bool SetMapping(bool stretch, double scale);

    /// Where the encoded image lies in the library's storage: [start, end).
    int GetImageStart() const { return m_nImageStart; }
    int GetImageEnd() const { return m_nImageEnd; }
    void SetImageRange(int start, int end)
    {
        m_nImageStart = start;
        m_nImageEnd = end;
    }

    bool IsMissing() const { return m_bMissing; }
    CTexturesFolder* GetFolder() const { return m_pFolder; }
    CTexturesLib* GetLibrary() const { return m_pLibrary; }
    CTexturesLibsContainer* GetContainer() const { return m_pContainer; }
    /// Folder, library and container from `folder` (all null for null).
    void SetFolder(CTexturesFolder* folder);

    /// Sides of the image drawn (the placeholder's for a missing texture or an image that
    /// cannot be read), decoding it first when needed.
    int GetWidth();
    int GetHeight();
    /// Binds the texture's object of the current rendering context, uploading it first.
    void Bind();
    /// Makes the texture's object in the current rendering context (none current: only
    /// decodes the image).
    void Upload();
    /// Decodes and scales the image unless that was done.
    void PrepareImage();
    /// The image as decoded; null when there is none (no library, unreadable bytes).
    virtual std::unique_ptr<TDibImage> CreateBitmap();

    /// The texture coordinate at x on an edge from lo to hi (see the file's comment in the
    /// source for the four cases).
    float GetTexCoord(float lo, float hi, float x, int dir, float factor, int imageSize) const;

    /// Becomes a placeholder: frees its image and GL objects, takes the placeholder's mapping.
    void MarkMissing();
    /// Frees the image and the GL objects (decoded again on the next use); nothing when missing.
    void FreeImage();
    /// Deletes the object of the current rendering context.
    void DeleteContextTexture();
    /// Deletes the objects of every rendering context, making each current in turn.
    void DeleteAllContextTextures();
    /// Takes every field of `other` (a freshly imported or read texture without image or GL
    /// objects): how a placeholder becomes the real texture while its users keep holding it.
    void TakeOver(CTexture& other);

    void Serialize(CArchive& ar) override;

    /// The u direction on a box face perpendicular to `axis` (0 x, 1 y, 2 z) on `side` (0, 1)
    /// for the quarter turn r (0..3): a sign (+1, -1) and an axis; v is u of (r + 3) mod 4.
    static int GetBoxFaceTexUSign(int axis, int side, int r);
    static int GetBoxFaceTexUAxis(int axis, int side, int r);
    static int GetBoxFaceTexVSign(int axis, int side, int r);
    static int GetBoxFaceTexVAxis(int axis, int side, int r);

    // What was decoded and uploaded, for the views' checks and the tests.
    int GetImageWidth() const { return m_nImageWidth; }
    int GetImageHeight() const { return m_nImageHeight; }
    int GetTextureWidth() const { return m_nTexWidth; }
    int GetTextureHeight() const { return m_nTexHeight; }
    bool HasPixels() const { return !m_pixels.empty(); }
    const std::vector<std::uint8_t>& GetPixels() const { return m_pixels; }
    std::size_t GetContextCount() const { return m_contexts.size(); }
    /// The object name of the current rendering context; 0 when it has none.
    unsigned GetContextTextureName() const;
    /// The texture whose image this one draws: itself, or the placeholder when missing or
    /// when its own image cannot be produced.
    CTexture* GetDrawnTexture();

protected:
    /// Deletes the GL objects; a placeholder nobody holds leaves its folder.
    ~CTexture() override;

private:
    struct TContextEntry;

    /// Deletes the GL objects and frees the pixels.
    void ReleaseImage();

    CString m_strName;
    bool m_bStretch = true;
    double m_dScale = 1.0;
    int m_nImageStart = 0;
    int m_nImageEnd = 0;
    bool m_bMissing = false;
    CTexturesFolder* m_pFolder = nullptr;
    CTexturesLib* m_pLibrary = nullptr;
    CTexturesLibsContainer* m_pContainer = nullptr;
    /// Texture width by height pixels, blue-green-red, rows padded to 4 bytes, bottom row first.
    std::vector<std::uint8_t> m_pixels;
    int m_nTexWidth = 0;
    int m_nTexHeight = 0;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    /// Set when CreateBitmap gave nothing, so that drawing does not decode again every frame;
    /// cleared with the image.
    bool m_bImageFailed = false;
    std::map<std::uintptr_t, std::unique_ptr<TContextEntry>> m_contexts;
};
