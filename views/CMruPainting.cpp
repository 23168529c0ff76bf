// The recently used paintings: order, duplicates, capacity and the profile's two lists.
#include "views/CMruPainting.h"

#include "views/IMruPaintingHost.h"

#include <algorithm>
#include <utility>

// Keeps a short list of paintings without duplicates, newest first, and mirrors it in the host's
// two parallel lists. Load, AddColor and AddTexture go through Add, which sets the order, removes
// the duplicate and applies the capacity; changes made by the user or by a removed texture end in
// Save, which rewrites both lists and notifies the listeners. The object is registered with the
// host from construction to destruction, so the host must outlive it.
CMruPainting::CMruPainting(IMruPaintingHost& host) : m_host(host)
{
    m_host.AddUpdateListener(this);
}

CMruPainting::~CMruPainting()
{
    m_host.RemoveUpdateListener(this);
}

void CMruPainting::Load()
{
    const std::vector<CString>& names = m_host.GetPaintingTextures();
    const std::vector<int>& colors = m_host.GetPaintingColors();
    // The lists are read in pairs, so surplus items in the longer one are ignored.
    const std::size_t count = std::min(names.size(), colors.size());
    // From the last stored item to the first, so that the first ends at the front; Add drops
    // duplicates and what lies beyond the capacity as it goes.
    for (std::size_t i = count; i-- > 0;)
    {
        TEntry entry;
        // An empty name marks a colour; Save writes the entries by the same rule.
        if (names[i].IsEmpty())
        {
            entry.color = static_cast<std::uint32_t>(colors[i]);
        }
        else
        {
            CTexture* const texture = m_host.FindLibraryTexture(names[i]);
            if (!texture)
                continue;
            entry.isTexture = true;
            entry.texture = texture;
        }
        // Saving must wait until the loop ends: names and colors refer to the host's own lists,
        // which Save overwrites.
        Add(std::move(entry), false);
    }
    Save();
}

void CMruPainting::AddColor(std::uint32_t color)
{
    TEntry entry;
    entry.color = color;
    Add(std::move(entry), true);
}

void CMruPainting::AddTexture(CTexture* texture)
{
    // Save asks each texture entry for its full name, so a null must not enter the list.
    if (!texture)
        return;
    TEntry entry;
    entry.isTexture = true;
    entry.texture = texture;
    Add(std::move(entry), true);
}

void CMruPainting::Add(TEntry entry, bool save)
{
    // The early return also spares a save and its notice.
    if (!m_entries.empty() && m_entries.front() == entry)
        return;
    m_entries.insert(m_entries.begin(), std::move(entry));
    const TEntry& first = m_entries.front();
    // The search starts behind the new entry, which would otherwise match itself. Erasing behind
    // it leaves the reference to it valid. Adding C to A, B, C gives C, A, B.
    m_entries.erase(std::remove_if(m_entries.begin() + 1, m_entries.end(),
                                   [&first](const TEntry& other) { return other == first; }),
                    m_entries.end());
    if (m_entries.size() > static_cast<std::size_t>(kCapacity))
        m_entries.resize(static_cast<std::size_t>(kCapacity));
    if (save)
        Save();
}

void CMruPainting::MoveToFront(int index)
{
    if (index <= 0 || index >= GetCount())
        return;
    // Moves one entry and keeps the order of the others: index 2 of A, B, C, D gives C, A, B, D.
    std::rotate(m_entries.begin(), m_entries.begin() + index, m_entries.begin() + index + 1);
    Save();
}

bool CMruPainting::IsTexture(int index) const
{
    return index >= 0 && index < GetCount() && m_entries[static_cast<std::size_t>(index)].isTexture;
}

std::uint32_t CMruPainting::GetColor(int index) const
{
    return index >= 0 && index < GetCount() ? m_entries[static_cast<std::size_t>(index)].color : 0;
}

CTexture* CMruPainting::GetTexture(int index) const
{
    // The list's reference keeps the texture alive, so a caller that needs it after the entry
    // leaves must hold its own.
    return index >= 0 && index < GetCount()
               ? m_entries[static_cast<std::size_t>(index)].texture.Get()
               : nullptr;
}

void CMruPainting::OnUpdate(const void* /*sender*/, std::uint64_t hints, CObject* /*object*/)
{
    if (!(hints & kHintTexturesRemoved))
        return;
    const auto missing = [](const TEntry& entry)
    { return entry.isTexture && entry.texture && entry.texture->IsMissing(); };
    const std::size_t before = m_entries.size();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), missing), m_entries.end());
    // Saved only when an entry left: an unchanged list would only send every window a second,
    // nested notice ahead of the one being delivered.
    if (m_entries.size() != before)
        Save();
}

void CMruPainting::Save()
{
    std::vector<CString>& names = m_host.GetPaintingTextures();
    std::vector<int>& colors = m_host.GetPaintingColors();
    // Clears both lists to the new length first, so colour entries keep an empty name and texture
    // entries a colour of 0.
    names.assign(m_entries.size(), CString());
    colors.assign(m_entries.size(), 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        const TEntry& entry = m_entries[i];
        if (entry.isTexture)
            entry.texture->GetFullName(names[i]);
        else
            colors[i] = static_cast<int>(entry.color);
    }
    // Comes last, so that a listener reading the lists finds both complete.
    m_host.UpdateAll(kHintPaintingsChanged);
}
