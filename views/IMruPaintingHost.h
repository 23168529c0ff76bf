// IMruPaintingHost: what the recently used paintings need of the application above the views:
// the two parallel lists of the user's profile that keep them between runs, the textures of the
// open libraries, the change notice to every window, and the list of update listeners.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <vector>

class CTexture;
class IUpdateListener;

class IMruPaintingHost
{
public:
    /// The profile's texture names, one per painting (empty for a colour).
    virtual std::vector<CString>& GetPaintingTextures() = 0;
    /// The profile's colours, one per painting (0 for a texture).
    virtual std::vector<int>& GetPaintingColors() = 0;
    /// The texture of that full name in an open library, lent; null when none has it.
    virtual CTexture* FindLibraryTexture(const CString& fullName) = 0;
    /// Sends the hint to the document and to every update listener.
    virtual void UpdateAll(std::uint64_t hint) = 0;
    virtual bool AddUpdateListener(IUpdateListener* listener) = 0;
    virtual bool RemoveUpdateListener(IUpdateListener* listener) = 0;

protected:
    IMruPaintingHost() = default;
    IMruPaintingHost(const IMruPaintingHost&) = default;
    IMruPaintingHost& operator=(const IMruPaintingHost&) = default;
    ~IMruPaintingHost() = default;
};
