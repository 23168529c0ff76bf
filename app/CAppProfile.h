// CAppProfile: the user's settings for the whole run, kept in the profile store's "Settings"
// section as values named "Settings" plus a part name: binary blocks of fixed size, strings,
// int and string arrays in their archive form, the default document settings as an archived
// object, and the command usage counts. Every value has its default; a value that is missing,
// too large for its member or does not decode leaves the member as it was.
#pragma once

#include "app/CDefaultDocSettings.h"
#include "app/frame/TMiscSettings.h"

#include "platform/CString.h"
#include "platform/Version.h"
#include "platform/paint/GdiTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

class CProfileStore;

class CAppProfile
{
public:
    static constexpr int kViewColors = 15;
    static constexpr int kMonitorColors = 8;
    static constexpr int kCustomColors = 16;
    static constexpr int kShortcutMenuInts = 12;
    /// Menus 0 to 8 have a remembered choice.
    static constexpr int kShortcutMenus = 9;

    /// Profile versions (major << 24 | minor << 16 | build) below which a part is not read.
    static constexpr std::uint32_t kFirstReadableSettings = MakePackedVersion(5, 55, 500);
    static constexpr std::uint32_t kObjectsManagerNoticeReset = MakePackedVersion(17, 5, 0);

    CAppProfile();

    /// Every default; the current time is read once for the last update check.
    void SetDefaults();

    /// Reads every value from the section, each named `prefix` + its part name.
    void Load(const CProfileStore& store, const char* section, const char* prefix);
    /// Writes every value; false when one could not be written.
    [[nodiscard]] bool Save(CProfileStore& store, const char* section, const char* prefix);

    /// Start-up: reads "CurrentVersion"/"VersionNumber" (0 when missing). A profile older
    /// than 5.55.0500 or newer than `ownVersion` is not read: the defaults stand. Otherwise
    /// the "Settings" section is read, and a profile older than 17.05.0000 gets the
    /// objects-manager notice back. Returns whether the settings were read.
    bool LoadSettings(const CProfileStore& store, std::uint32_t ownVersion);
    /// End of the run: the own version, the installation folder (without a final "bin64" or
    /// "bin" folder) and the "Settings" section.
    [[nodiscard]] bool SaveSettings(CProfileStore& store, std::uint32_t ownVersion,
                                    const CString& programFolder);

    /// The remembered command of a drop-down menu (0 to 8); -1 for any other index.
    int GetLastMenuChoice(int menu) const;
    /// Remembers the choice; other indexes are ignored.
    void SetLastMenuChoice(int menu, int commandId);
    /// Puts the default back for each remembered choice outside its menu's commands.
    void ValidateShortcutMenus();

    /// Counts one use of a command; ids outside the statistics table are counted but never
    /// saved.
    void CountCommandUse(int commandId);
    int GetCommandCount(int commandId) const;
    std::map<int, int>& GetCommandCounts() { return m_commandCounts; }
    const std::map<int, int>& GetCommandCounts() const { return m_commandCounts; }

    /// The open texture libraries with their read-only flags (as many as both arrays hold).
    std::vector<std::pair<CString, bool>> GetTextureLibraries() const;
    void SetTextureLibraries(const std::vector<std::pair<CString, bool>>& libraries);

    /// The default of the last announced version, from the companion library's version
    /// (major << 8 | minor), or -1 when it has none; used by SetDefaults.
    void SetAnnouncedVersionDefault(int version) { m_nAnnouncedVersionDefault = version; }

    TMiscSettings m_misc;
    std::array<COLORREF, kViewColors> m_viewColors{};
    std::array<COLORREF, kMonitorColors> m_monitorColors{};
    std::array<COLORREF, kCustomColors> m_customColors{};
    CString m_strObjectsLibrary;
    CString m_strPcbComponentsLibrary;
    CString m_strMaterialsLibrary;
    CString m_strLastStlImportFile;
    CString m_strLastDxfImportFile;
    std::vector<CString> m_lastImportedIdfFiles;
    std::array<double, 3> m_lastEnclosureSize{1.0, 1.0, 1.0};
    std::vector<CString> m_lastPaintingTextures;
    std::vector<int> m_lastPaintingColors;
    std::vector<CString> m_texturesLibraries;
    std::vector<int> m_texturesLibrariesReadOnly;
    std::vector<CString> m_icPackagesLibraries;
    std::vector<CString> m_dcLibraries;
    CDefaultDocSettings m_defaults;
    std::vector<CString> m_domainExcluded;
    std::vector<CString> m_externalIncluded;
    std::array<int, kShortcutMenuInts> m_shortcutMenus{};

private:
    std::map<int, int> m_commandCounts;
    int m_nAnnouncedVersionDefault = -1;
};
