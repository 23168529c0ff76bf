// CMruPainting: the paintings (colours and textures) the user chose last, most recent first,
// each once, at most ten. The painting modes of the 3-D view apply the first; the painting
// combo boxes offer them all. The list lives in the user's profile between runs and follows
// the textures: a texture that goes missing leaves the list.
#pragma once

#include "common/textures/CTexture.h"

#include "foundation/IUpdateListener.h"
#include "foundation/TObjRef.h"
#include "foundation/UpdateHints.h"

#include <cstdint>
#include <vector>

class IMruPaintingHost;

class CMruPainting : public IUpdateListener
{
public:
    /// The most entries the list keeps.
    static constexpr int kCapacity = 10;

    /// Registers itself as an update listener of the host.
    explicit CMruPainting(IMruPaintingHost& host);
    ~CMruPainting();
    CMruPainting(const CMruPainting&) = delete;
    CMruPainting& operator=(const CMruPainting&) = delete;

    /// Fills the list from the profile: stored names that no open library has are dropped.
    /// The profile then holds what the list holds.
    void Load();
    /// Puts the colour (0x00BBGGRR) first and saves; nothing when it is first already.
    void AddColor(std::uint32_t color);
    /// Puts the texture first, holding a reference to it, and saves; nothing when it is
    /// first already or null.
    void AddTexture(CTexture* texture);
    /// Moves entry `index` to the front and saves; nothing for 0 or an index out of range.
    void MoveToFront(int index);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsTexture(int index) const;
    /// The colour of a colour entry; 0 for a texture or an index out of range.
    std::uint32_t GetColor(int index) const;
    /// The texture of a texture entry, lent; null for a colour or an index out of range.
    CTexture* GetTexture(int index) const;

    /// Drops the textures that went missing when told so.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

private:
    struct TEntry
    {
        bool isTexture = false;
        std::uint32_t color = 0;
        TObjRef<CTexture> texture;

        bool operator==(const TEntry& other) const
        {
            return isTexture == other.isTexture &&
                   (isTexture ? texture.Get() == other.texture.Get() : color == other.color);
        }
    };

    void Add(TEntry entry, bool save);
    /// Writes the list to the profile and tells every window.
    void Save();

    IMruPaintingHost& m_host;
    std::vector<TEntry> m_entries;
};
