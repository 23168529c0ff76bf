// CTexturesSettings: the texture libraries open at the end of the last run, each with the flag
// the textures container keeps for it; the container reads and writes them through its
// settings storage.
#pragma once

#include "common/textures/ITexturesLibsContainerSettingsStorage.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <vector>

// The modeller's application has a textures-settings class of the same name: the viewer's
// lives in its namespace (the archived class name stays "CTexturesSettings").
namespace quenvale
{
class CTexturesSettings : public CObject, public ITexturesLibsContainerSettingsStorage
{
    DECLARE_SERIAL(CTexturesSettings)

public:
    static constexpr unsigned int kSchema = 1;

    CTexturesSettings() = default;
    ~CTexturesSettings() override = default;
    CTexturesSettings(const CTexturesSettings&) = default;
    CTexturesSettings& operator=(const CTexturesSettings&) = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CTexturesSettings& other) { *this = other; }

    /// The first n pairs, n the shorter of the two lists.
    std::vector<TTexturesLibEntry> GetLibraries() override;
    void SetLibraries(const std::vector<TTexturesLibEntry>& libraries) override;

    std::vector<CString> m_paths;
    std::vector<int> m_flags;
};
} // namespace quenvale
