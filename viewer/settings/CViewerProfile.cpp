// Reading and writing the viewer's profile.
#include "viewer/settings/CViewerProfile.h"

#include "foundation/ProfileHelpers.h"

#include "platform/CProfileStore.h"

#include <cstdio>
#include <string>

namespace
{
// Moves the viewer's settings between TViewerSettings and the profile store. Loading starts from
// defaults, checks the version stamp and only then lays the stored values over them, so that an
// absent entry keeps its default. Saving writes the stamp and all values, carrying on after a
// failure and returning the combined result. Both directions share these names and
// ForEachSettingsObject, which keeps them in step.
constexpr const char* kVersionSection = "CurrentVersion";
constexpr const char* kVersionEntry = "VersionNumber";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kLayoutSection = "Layout";
constexpr const char* kImageSizeEntry = "ImageSize";
constexpr const char* kFrameEntry = "Layout-Frame";
constexpr const char* kScreenSizeEntry = "Layout-ScreenSize";
constexpr const char* kXyTableEntry = "Layout-View-XyTable";
constexpr const char* kCustomColorsEntry = "Settings-Colors-Custom";
constexpr const char* kAreaCopiedNoticeEntry = "Notice-AreaCopied";

std::string SettingsEntry(const char* suffix)
{
    return std::string("Settings") + suffix;
}

/// Reads the object stored under the entry in place of `current` when it is of the class.
template <class T>
void ReadProfileObject(const CProfileStore& store, const char* section, const std::string& entry,
                       std::unique_ptr<T>& current)
{
    CObject* read = GetProfileObject(store, section, entry.c_str(), T::GetThisClass());
    // The static cast relies on the class passed to GetProfileObject. The old object is deleted
    // and the one read is owned from here on; on null the current object stays.
    if (read)
        current.reset(static_cast<T*>(read));
}

/// Each settings object of the profile with its value-name suffix, in the stored order.
template <class Fn> void ForEachSettingsObject(quenvale::CAppProfile& profile, Fn&& fn)
{
    // The callback gets the smart pointer itself, so loading can replace the object while saving
    // only looks at it. A suffix is part of a stored name such as "Settings-Misc": changing it
    // loses what earlier runs saved.
    fn("-ModelView", profile.m_pModelView);
    fn("-SectionView", profile.m_pSectionView);
    fn("-XyPlotView", profile.m_pXyPlotView);
    fn("-Misc", profile.m_pMisc);
    fn("-Textures", profile.m_pTextures);
    fn("-Streamtrace", profile.m_pStreamtrace);
    fn("-Reports", profile.m_pReports);
}

// Each colour is four bytes, lowest first, as SaveSettings writes them: 40 80 FF 00 in hex gives
// 0x00FF8040. The loop takes whole groups only, so 10 bytes set two colours and the last two bytes
// are dropped.
void LoadCustomColors(const CProfileStore& store, quenvale::CAppProfile& profile)
{
    std::vector<std::uint8_t> bytes;
    // An absent value, or one with more bytes than the colour table can take, brings back the
    // default colours.
    if (!store.GetProfileBinary(kSettingsSection, kCustomColorsEntry, bytes) ||
        bytes.size() > profile.m_customColors.size() * 4)
    {
        profile.m_customColors = quenvale::CAppProfile::DefaultCustomColors();
        return;
    }
    // A shorter value replaces the colours it holds whole and keeps the others.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        profile.m_customColors[i / 4] = std::uint32_t(bytes[i]) | std::uint32_t(bytes[i + 1]) << 8 |
                                        std::uint32_t(bytes[i + 2]) << 16 |
                                        std::uint32_t(bytes[i + 3]) << 24;
}

// Tries the archived object first and the text second, then validates the result of either way, so
// that an unusable size ends as the default one.
void LoadImageSize(const CProfileStore& store, TViewerSettings& settings)
{
    CObject* read =
        GetProfileObject(store, kSettingsSection, kImageSizeEntry, RUNTIME_CLASS(CImageSize));
    if (read)
        settings.imageSize.reset(static_cast<CImageSize*>(read));
    else
    {
        // Older viewers kept the size as the text "width height".
        const CString text = store.GetProfileString(kSettingsSection, kImageSizeEntry, "1024 1280");
        int values[2] = {0, 0};
        // Both numbers must be read, or the size is reset. An absent entry yields the fallback
        // text and so width 1024 and height 1280.
        if (ReadProfileInts(text, values) == 2)
        {
            settings.imageSize->m_width = values[0];
            settings.imageSize->m_height = values[1];
        }
        else
            settings.imageSize->Reset();
    }
    if (!settings.imageSize->IsValid())
        settings.imageSize->Reset();
}
} // namespace

void LoadSettings(const CProfileStore& store, std::uint32_t programVersion,
                  TViewerSettings& settings)
{
    // An absent stamp reads as 0, which is below the oldest accepted version, so an empty store
    // ends in the defaults branch.
    const std::uint32_t version = store.GetProfileInt(kVersionSection, kVersionEntry, 0);
    settings.profile->ResetDefaults();
    settings.imageSize->Reset();
    settings.recentFiles = CRecentFileList(kRecentFileCount);
    settings.showAreaCopiedNotice = 1;
    // The version is packed so that plain integer comparison orders it: 0x023C00BE is 2, 0x3C = 60
    // and 0x00BE = 190.
    if (version < kOldestTrustedProfileVersion || version > programVersion)
    {
        // The resets above do not cover the two layouts, so they are replaced here before leaving.
        settings.frameLayout = std::make_unique<CFrameLayout>();
        settings.viewLayout = std::make_unique<CViewLayout>();
        return;
    }
    settings.recentFiles.Load(store);
    ForEachSettingsObject(
        *settings.profile, [&store](const char* suffix, auto& object)
        { ReadProfileObject(store, kSettingsSection, SettingsEntry(suffix), object); });
    LoadCustomColors(store, *settings.profile);
    // Any nonzero number counts as 1, which keeps the flag at 0 or 1.
    settings.showAreaCopiedNotice =
        store.GetProfileInt(kSettingsSection, kAreaCopiedNoticeEntry, 1) != 0 ? 1 : 0;

    // Stays null when no layout can be read; SetXyTableLayout then puts in an empty one, so that
    // values from before the call do not linger.
    std::unique_ptr<CXyPlotViewTableLayout> table;
    ReadProfileObject(store, kLayoutSection, kXyTableEntry, table);
    settings.viewLayout->SetXyTableLayout(std::move(table));

    LoadImageSize(store, settings);

    // Replaced before reading, so that a failed read leaves the default frame and not the previous
    // one.
    settings.frameLayout = std::make_unique<CFrameLayout>();
    ReadProfileObject(store, kLayoutSection, kFrameEntry, settings.frameLayout);
}

bool SaveSettings(CProfileStore& store, std::uint32_t programVersion,
                  const TViewerSettings& settings, int screenWidth, int screenHeight)
{
    // LoadSettings compares this stamp with its own program version, so an older program will
    // ignore the profile written here.
    bool ok =
        store.WriteProfileInt(kVersionSection, kVersionEntry, static_cast<int>(programVersion));
    ForEachSettingsObject(*settings.profile,
                          [&](const char* suffix, const auto& object)
                          {
                              // The write stands left of && so that it runs even after an earlier
                              // failure; with `ok` first, one failure would skip all the values
                              // after it.
                              ok =
                                  WriteProfileObject(store, kSettingsSection,
                                                     SettingsEntry(suffix).c_str(), object.get()) &&
                                  ok;
                          });
    std::vector<std::uint8_t> colors;
    for (const std::uint32_t color : settings.profile->m_customColors)
        for (int shift = 0; shift < 32; shift += 8)
            colors.push_back(static_cast<std::uint8_t>(color >> shift));
    ok = store.WriteProfileBinary(kSettingsSection, kCustomColorsEntry, colors) && ok;
    ok = store.WriteProfileInt(kSettingsSection, kAreaCopiedNoticeEntry,
                               settings.showAreaCopiedNotice) &&
         ok;
    ok = WriteProfileObject(store, kLayoutSection, kXyTableEntry,
                            &settings.viewLayout->GetXyTableLayout()) &&
         ok;
    ok = WriteProfileObject(store, kSettingsSection, kImageSizeEntry, settings.imageSize.get()) &&
         ok;
    ok = WriteProfileObject(store, kLayoutSection, kFrameEntry, settings.frameLayout.get()) && ok;
    // Two 32-bit numbers of up to 11 characters, a space and the terminating zero take 24 bytes,
    // so the text fits.
    char screen[32];
    std::snprintf(screen, sizeof screen, "%d %d", screenWidth, screenHeight);
    ok = store.WriteProfileString(kLayoutSection, kScreenSizeEntry, screen) && ok;
    ok = settings.recentFiles.Save(store) && ok;
    return ok;
}
