// CTextureResource: a built-in texture whose picture is the program's own: the placeholder
// that missing textures draw (8 x 8) and the overheated look of the viewer's parts (50 x 50).
// Never stored.
#pragma once

#include "common/textures/CTexture.h"

class CTextureResource : public CTexture
{
public:
    /// The placeholder of missing textures.
    static constexpr unsigned kPlaceholderId = 4718;
    static constexpr unsigned kSecondId = 4723;

    explicit CTextureResource(unsigned resourceId);

    unsigned GetResourceId() const { return m_nResourceId; }
    /// The picture drawn for the id (empty for an unknown id).
    static TDibImage MakeImage(unsigned resourceId);

    std::unique_ptr<TDibImage> CreateBitmap() override;

private:
    unsigned m_nResourceId;
};
