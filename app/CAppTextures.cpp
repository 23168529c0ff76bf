// The application's textures container, its libraries in the profile and its notices.
#include "app/CAppTextures.h"

#include "app/CAppObj.h"

#include "document/CSorvikDoc.h"

#include "common/textures/CTexturesLibsContainer.h"

#include "foundation/UpdateHints.h"

// Owns the textures container and serves it in two roles, as the store of its library list and as
// the listener that turns its notices into window updates. The container lives from Create to
// Destroy, and outside that span lookups answer null.
CAppTextures::CAppTextures(CAppObj& app) : m_app(app)
{
}

// Defined here because the header only declares the container's class, and unique_ptr needs the
// full type to delete it.
CAppTextures::~CAppTextures() = default;

void CAppTextures::Create(const CString& programFolder)
{
    // The same object is passed once for each of its two interfaces; it cannot be copied or moved,
    // so these pointers stay valid.
    m_pContainer = std::make_unique<CTexturesLibsContainer>(this, this);
    m_pContainer->LoadLibraries(programFolder);
}

void CAppTextures::Destroy()
{
    m_pContainer.reset();
}

CTexture* CAppTextures::FindLibraryTexture(const CString& fullName) const
{
    return m_pContainer ? m_pContainer->FindLibraryTexture(fullName) : nullptr;
}

std::vector<TTexturesLibEntry> CAppTextures::GetLibraries()
{
    std::vector<TTexturesLibEntry> libraries;
    for (const auto& [path, readOnly] : m_app.GetProfile().GetTextureLibraries())
        libraries.push_back({path, readOnly});
    return libraries;
}

void CAppTextures::SetLibraries(const std::vector<TTexturesLibEntry>& libraries)
{
    std::vector<std::pair<CString, bool>> list;
    for (const TTexturesLibEntry& entry : libraries)
        list.emplace_back(entry.path, entry.readOnly);
    m_app.GetProfile().SetTextureLibraries(list);
}

void CAppTextures::OnTexturesResolved()
{
    m_app.UpdateAll(nullptr, kHintTextureImported, nullptr);
}

void CAppTextures::OnTexturesLost()
{
    m_app.UpdateAll(nullptr, kHintTexturesRemoved, nullptr);
}

void CAppTextures::OnTextureNamesChanged()
{
    // The project stores its textures by name: it has to be saved again.
    m_app.UpdateAll(nullptr, kHintTexturesChanged, nullptr);
    // With no project open, only the windows are told.
    if (CSorvikDoc* document = m_app.GetCurrentDocument())
        document->SetModifiedFlag(TRUE);
}

void CAppTextures::OnTextureMappingChanged()
{
    // Sends the same hint as a name change but leaves the document's modified flag alone.
    m_app.UpdateAll(nullptr, kHintTexturesChanged, nullptr);
}
