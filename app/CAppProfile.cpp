// CAppProfile: defaults, the stored forms of the user settings and the rules for reading them.
#include "app/CAppProfile.h"

#include "app/CommandStatTable.h"

#include "foundation/CommandIds.h"
#include "foundation/ProfileArrays.h"
#include "foundation/ProfileHelpers.h"

#include "platform/CProfileStore.h"
#include "platform/paint/SysColor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

// Keeps the user settings as plain members and moves them to and from the profile store.
// SetDefaults fills every member, Load lays the stored values over what is there, and Save writes
// them all back under the same part names. LoadSettings and SaveSettings wrap these two with the
// program version, which decides whether stored blocks are read at all. Fixed-size arrays travel
// as raw memory, so their element order and size are the stored format. Menu choices and command
// counts are stored by position, through the slot table and the statistics table.
static_assert(std::endian::native == std::endian::little,
              "the stored blocks are little-endian memory images");

namespace
{
constexpr const char* kVersionSection = "CurrentVersion";
constexpr const char* kVersionEntry = "VersionNumber";
constexpr const char* kInstallationEntry = "InstallationPath";
constexpr const char* kSettingsSection = "Settings";

constexpr std::time_t kUpdateCheckAge = 1209600; // 14 days

constexpr COLORREF kViewColorDefaults[CAppProfile::kViewColors] = {
    RGB(255, 255, 255), RGB(0, 0, 0),     RGB(0, 0, 0),       RGB(255, 0, 0),   RGB(0, 0, 255),
    RGB(255, 255, 0),   RGB(0, 0, 0),     RGB(128, 128, 128), RGB(255, 0, 255), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(64, 64, 255), RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 0, 0)};

constexpr COLORREF kCustomColorDefaults[CAppProfile::kCustomColors] = {
    RGB(96, 96, 96),   RGB(0, 96, 96),     RGB(160, 160, 128), RGB(112, 160, 192),
    RGB(39, 194, 233), RGB(190, 109, 228), RGB(9, 219, 162),   RGB(85, 175, 69),
    RGB(200, 111, 72), RGB(231, 193, 46),  RGB(247, 248, 199), RGB(206, 174, 242),
    RGB(91, 145, 130), RGB(193, 251, 106), RGB(219, 240, 251), RGB(240, 240, 224)};

/// The int of each menu in the shortcut-menus block: menus 0 to 7 first, menu 8 last; the
/// three ints between are reserved.
constexpr int kMenuSlot[CAppProfile::kShortcutMenus] = {0, 1, 2, 3, 4, 5, 6, 7, 11};

// Indexed by menu, not by slot. ValidateShortcutMenus writes these values without testing them
// again, so each should be a command that IsAllowedMenuChoice accepts for the same menu.
constexpr int kMenuDefaults[CAppProfile::kShortcutMenus] = {
    33004, // STL import: Optimize for Speed
    static_cast<int>(ID_INSERT_POBJ_HEAT_SINK_PLATE),
    static_cast<int>(ID_INSERT_POBJ_HEAT_SINK_PLATE),
    static_cast<int>(ID_INSERT_FAN),
    static_cast<int>(ID_INSERT_SBL_PRI),
    static_cast<int>(ID_INSERT_GRIDBLOCK_TYPE1),
    static_cast<int>(ID_INSERT_PLT_BAF),
    33022, // IC package: Resistor Model
    static_cast<int>(ID_EDIT_DIST_MEASURE)};

// The range tests include both ends and accept every id numbered between them, so renumbering the
// commands changes which stored choices survive a load.
bool IsAllowedMenuChoice(int menu, int id)
{
    auto is = [id](UINT command) { return id == static_cast<int>(command); };
    auto inRange = [id](UINT first, UINT last)
    { return id >= static_cast<int>(first) && id <= static_cast<int>(last); };
    switch (menu)
    {
    case 0:
        return inRange(ID_STL_OPTIMIZE_SPEED, ID_STL_OPTIMIZE_OTHER);
    case 1:
        return inRange(ID_INSERT_POBJ_HEAT_SINK_PLATE, ID_INSERT_POBJ_HEAT_SINK_RADIAL);
    case 2:
        // Any id passes here, even 0, so validation never puts this menu's default back; only
        // SetDefaults sets it.
        return true;
    case 3:
        return is(ID_INSERT_FAN) || is(ID_INSERT_FSR) || is(ID_INSERT_POBJ_CROSSFLOWFAN) ||
               is(ID_INSERT_POBJ_BLOWER);
    case 4:
        return is(ID_INSERT_SBL_CAP) || inRange(ID_INSERT_SBL_PRI, ID_INSERT_SBL_TET) ||
               is(ID_INSERT_SBL_IBLOCK);
    case 5:
        return is(ID_INSERT_GRIDBLOCK_TYPE1);
    case 6:
        return is(ID_INSERT_PLT_BAF) || is(ID_INSERT_PRISMS_BAFFLE);
    case 7:
        return inRange(ID_INSERT_CHIP_RM, ID_INSERT_CHIP_QFP);
    case 8:
        return is(ID_EDIT_OBJPLACEMENT) || is(ID_EDIT_REFPOINT) || is(ID_EDIT_DIST_MEASURE);
    default:
        return false;
    }
}

/// The stored bytes of an array of plain values.
template <class T, std::size_t N>
std::array<std::uint8_t, sizeof(T) * N> ToBytes(const std::array<T, N>& values)
{
    std::array<std::uint8_t, sizeof(T) * N> bytes{};
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// The parameter types tie the byte count to sizeof(T) * N, so a block of the wrong size does not
// compile. T has to be trivially copyable for the raw copy.
template <class T, std::size_t N>
void FromBytes(const std::array<std::uint8_t, sizeof(T) * N>& bytes, std::array<T, N>& values)
{
    std::memcpy(values.data(), bytes.data(), bytes.size());
}

/// Copies a stored fixed-size block over the member: a shorter value replaces its first
/// bytes only, a larger or missing one changes nothing.
template <class T, std::size_t N>
void LoadBlock(const CProfileStore& store, const char* section, const CString& entry,
               std::array<T, N>& values)
{
    // The buffer starts as the current values, so bytes the store does not supply go back
    // unchanged. With 15 four-byte colors, a stored value of 40 bytes replaces the first 10 and
    // keeps the last 5.
    auto bytes = ToBytes(values);
    if (GetProfileBinaryTo(store, section, entry, bytes))
        FromBytes(bytes, values);
}

template <std::size_t N>
bool SaveBlock(CProfileStore& store, const char* section, const CString& entry,
               const std::array<std::uint8_t, N>& bytes)
{
    return store.WriteProfileBinary(section, entry, bytes);
}

/// A present array value replaces the member with what decodes of it.
void LoadStrings(const CProfileStore& store, const char* section, const CString& entry,
                 std::vector<CString>& values)
{
    std::vector<std::uint8_t> bytes;
    if (!store.GetProfileBinary(section, entry, bytes))
        return;
    // Cleared only after the value was found, so a missing entry keeps the old list. The decoder's
    // result is ignored: whatever it appended before failing stays.
    values.clear();
    (void)DecodeStringArray(bytes, values);
}

void LoadInts(const CProfileStore& store, const char* section, const CString& entry,
              std::vector<int>& values)
{
    std::vector<std::uint8_t> bytes;
    if (!store.GetProfileBinary(section, entry, bytes))
        return;
    // As for the strings, clearing waits until the entry is known to exist.
    values.clear();
    (void)DecodeIntArray(bytes, values);
}

bool EndsWithFolder(const CString& path, const char* folder)
{
    // "/bin/" or "\bin\" in any case: the folder name between two separators at the end.
    const int length = static_cast<int>(std::strlen(folder));
    // Guarantees that the tail has length + 2 characters, so both separator positions below exist.
    // It also turns away a path shorter than the folder name with its separators.
    if (path.GetLength() < length + 2)
        return false;
    const CString tail = path.Right(length + 2);
    auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    // For "bin64" the tail is 7 characters, with separators at 0 and 6 and the name at 1 to 5. A
    // path without a final separator does not match.
    return isSeparator(tail[0]) && isSeparator(tail[length + 1]) &&
           tail.Mid(1, length).CompareNoCase(folder) == 0;
}
} // namespace

// Gives a later Load a full set of values to lay the stored ones over.
CAppProfile::CAppProfile()
{
    SetDefaults();
}

void CAppProfile::SetDefaults()
{
    // The whole block is reset first; the time and the announced version would be lost if they
    // were set before it.
    m_misc = TMiscSettings{};
    // Dates the last check 14 days back: at a current time of 1700000000 it becomes 1698790400.
    m_misc.tLastUpdateCheck = static_cast<std::int64_t>(std::time(nullptr)) - kUpdateCheckAge;
    // During construction this is still -1. A version given to SetAnnouncedVersionDefault later
    // reaches the settings only through another SetDefaults.
    m_misc.nLastAnnouncedVersion = m_nAnnouncedVersionDefault;
    std::copy(std::begin(kViewColorDefaults), std::end(kViewColorDefaults), m_viewColors.begin());
    // The first three are the system colors at the time of this call; the other five are fixed.
    m_monitorColors = {GetSysColor(COLOR_BTNFACE),
                       GetSysColor(COLOR_WINDOWTEXT),
                       GetSysColor(COLOR_WINDOWTEXT),
                       RGB(0, 255, 0),
                       RGB(128, 64, 0),
                       RGB(0, 0, 255),
                       RGB(0, 255, 255),
                       RGB(255, 0, 0)};
    std::copy(std::begin(kCustomColorDefaults), std::end(kCustomColorDefaults),
              m_customColors.begin());
    m_strObjectsLibrary.Empty();
    m_strPcbComponentsLibrary.Empty();
    m_strMaterialsLibrary.Empty();
    m_strLastStlImportFile.Empty();
    m_strLastDxfImportFile.Empty();
    m_lastImportedIdfFiles.clear();
    m_lastEnclosureSize = {1.0, 1.0, 1.0};
    m_lastPaintingTextures.clear();
    m_lastPaintingColors.clear();
    m_texturesLibraries.clear();
    m_texturesLibrariesReadOnly.clear();
    m_icPackagesLibraries.clear();
    m_dcLibraries.clear();
    m_defaults = CDefaultDocSettings();
    m_domainExcluded.clear();
    m_externalIncluded.clear();
    // Clears the reserved slots 8 to 10 as well, which the loop below never touches.
    m_shortcutMenus.fill(0);
    for (int menu = 0; menu < kShortcutMenus; ++menu)
        m_shortcutMenus[kMenuSlot[menu]] = kMenuDefaults[menu];
    // Also drops the counts of ids outside the table; each real command in the table then starts
    // with an entry of 0.
    m_commandCounts.clear();
    for (const TCommandStatRow& row : GetCommandStatTable())
    {
        if (row.id != kNoCommand)
            m_commandCounts[row.id] = 0;
    }
}

// Does not reset anything first: blocks and arrays missing from the store keep their present
// values, so the defaults have to be in place before the call.
void CAppProfile::Load(const CProfileStore& store, const char* section, const char* prefix)
{
    const CString p(prefix);
    // Encoding the current settings first lets a shorter stored block replace only its leading
    // bytes, as in LoadBlock.
    auto misc = m_misc.Encode();
    if (GetProfileBinaryTo(store, section, p + "-Miscellaneous", misc))
        m_misc.Decode(misc);
    LoadBlock(store, section, p + "-Colors-View", m_viewColors);
    LoadBlock(store, section, p + "-Colors-Monitor", m_monitorColors);
    LoadBlock(store, section, p + "-Colors-Custom", m_customColors);
    LoadBlock(store, section, p + "-LastEnclosureSize", m_lastEnclosureSize);
    // A size that is no size (damaged bytes) would give every new enclosure a broken box.
    if (!std::all_of(m_lastEnclosureSize.begin(), m_lastEnclosureSize.end(),
                     [](double v) { return std::isfinite(v) && v > 0.0; }))
        m_lastEnclosureSize = {1.0, 1.0, 1.0};
    LoadStrings(store, section, p + "-LastImportedIdfFiles", m_lastImportedIdfFiles);
    m_strObjectsLibrary = store.GetProfileString(section, p + "-ObjectsLibrary");
    m_strPcbComponentsLibrary = store.GetProfileString(section, p + "-PcbComponentsLibrary");
    m_strMaterialsLibrary = store.GetProfileString(section, p + "-MaterialsLibrary");
    LoadStrings(store, section, p + "-LastPaintingTextures", m_lastPaintingTextures);
    LoadInts(store, section, p + "-LastPaintingColors", m_lastPaintingColors);
    LoadStrings(store, section, p + "-TexturesLibraries", m_texturesLibraries);
    LoadInts(store, section, p + "-TexturesLibrariesReadOnly", m_texturesLibrariesReadOnly);
    LoadStrings(store, section, p + "-ICPackagesLibraries", m_icPackagesLibraries);
    LoadStrings(store, section, p + "-DCLibraries", m_dcLibraries);

    TProfileBlob defaults;
    if (GetProfileBlob(store, section, p + "-InitDefaults", defaults))
    {
        // The size alone tells the two stored forms apart: exactly kRawSize bytes are taken as the
        // raw form, any other size as an archived object. Save writes only the archived form.
        if (defaults.GetSize() == CDefaultDocSettings::kRawSize)
        {
            (void)m_defaults.ReadRawForm(defaults.bytes);
        }
        else
        {
            CObject* object = nullptr;
            if (ReadObjectFromBlob(defaults, object))
            {
                // Takes over the object the reader created, so it is deleted even when it is of
                // another class. The settings are copied out before that, and another class leaves
                // m_defaults alone.
                const std::unique_ptr<CObject> owned(object);
                if (auto* read = DynamicDowncast<CDefaultDocSettings>(object))
                    m_defaults = *read;
            }
        }
    }

    LoadStrings(store, section, p + "-Network-DomainExcluded", m_domainExcluded);
    LoadStrings(store, section, p + "-Network-ExternalIncluded", m_externalIncluded);
    m_strLastStlImportFile = store.GetProfileString(section, p + "-LastStlImportFile");
    m_strLastDxfImportFile = store.GetProfileString(section, p + "-LastDxfImportFile");
    LoadBlock(store, section, p + "-ShortcutMenus", m_shortcutMenus);

    // An older table stored fewer counts: the rest stay 0.
    std::array<std::int32_t, kCommandStatCount> counts{};
    // The counts start at 0 rather than at the current ones, so a missing block sets every table
    // command back to 0.
    LoadBlock(store, section, p + "-CommandStat", counts);
    // Counts belong to row positions, not ids: row 3 is bytes 12 to 15 of the block. A row
    // inserted in the middle of the table would shift the stored counts of all rows after it.
    const auto table = GetCommandStatTable();
    for (int i = 0; i < kCommandStatCount; ++i)
    {
        if (table[i].id != kNoCommand)
            m_commandCounts[table[i].id] = counts[i];
    }
    // Must follow the reading of the shortcut block, which may hold ids that are no longer offered
    // by their menu.
    ValidateShortcutMenus();
}

// Tries every value even after a failed write, and returns true only if all of them succeeded.
bool CAppProfile::Save(CProfileStore& store, const char* section, const char* prefix)
{
    const CString p(prefix);
    bool ok = SaveBlock(store, section, p + "-Miscellaneous", m_misc.Encode());
    // The write stands to the left of && so that it runs whatever ok holds; with ok first, one
    // failure would skip all the later values.
    ok = SaveBlock(store, section, p + "-Colors-View", ToBytes(m_viewColors)) && ok;
    ok = SaveBlock(store, section, p + "-Colors-Monitor", ToBytes(m_monitorColors)) && ok;
    ok = SaveBlock(store, section, p + "-Colors-Custom", ToBytes(m_customColors)) && ok;
    ok = SaveBlock(store, section, p + "-LastEnclosureSize", ToBytes(m_lastEnclosureSize)) && ok;
    auto strings = [&](const char* part, const std::vector<CString>& values)
    { return store.WriteProfileBinary(section, p + part, EncodeStringArray(values)); };
    auto ints = [&](const char* part, const std::vector<int>& values)
    { return store.WriteProfileBinary(section, p + part, EncodeIntArray(values)); };
    auto text = [&](const char* part, const CString& value)
    { return store.WriteProfileString(section, p + part, value); };
    ok = strings("-LastImportedIdfFiles", m_lastImportedIdfFiles) && ok;
    ok = text("-ObjectsLibrary", m_strObjectsLibrary) && ok;
    ok = text("-PcbComponentsLibrary", m_strPcbComponentsLibrary) && ok;
    ok = text("-MaterialsLibrary", m_strMaterialsLibrary) && ok;
    ok = strings("-LastPaintingTextures", m_lastPaintingTextures) && ok;
    ok = ints("-LastPaintingColors", m_lastPaintingColors) && ok;
    ok = strings("-TexturesLibraries", m_texturesLibraries) && ok;
    ok = ints("-TexturesLibrariesReadOnly", m_texturesLibrariesReadOnly) && ok;
    ok = strings("-ICPackagesLibraries", m_icPackagesLibraries) && ok;
    ok = strings("-DCLibraries", m_dcLibraries) && ok;
    ok = WriteProfileObject(store, section, p + "-InitDefaults", &m_defaults) && ok;
    ok = strings("-Network-DomainExcluded", m_domainExcluded) && ok;
    ok = strings("-Network-ExternalIncluded", m_externalIncluded) && ok;
    ok = text("-LastStlImportFile", m_strLastStlImportFile) && ok;
    ok = text("-LastDxfImportFile", m_strLastDxfImportFile) && ok;
    ok = SaveBlock(store, section, p + "-ShortcutMenus", ToBytes(m_shortcutMenus)) && ok;
    // Rows without a command keep a 0 here, which holds their place so that the positions match
    // those Load reads.
    std::array<std::int32_t, kCommandStatCount> counts{};
    const auto table = GetCommandStatTable();
    for (int i = 0; i < kCommandStatCount; ++i)
    {
        // The lookup inserts a 0 for an id that is not in the map, so saving can add entries to
        // it.
        if (table[i].id != kNoCommand)
            counts[i] = m_commandCounts[table[i].id];
    }
    ok = SaveBlock(store, section, p + "-CommandStat", ToBytes(counts)) && ok;
    return ok;
}

bool CAppProfile::LoadSettings(const CProfileStore& store, std::uint32_t ownVersion)
{
    // The packed form compares as one number, major first: 5.55.500 is 0x053701F4 and 17.5.0 is
    // 0x11050000. Both limits are inclusive, so the first readable version and the program's own
    // are read.
    const std::uint32_t version = GetProfileVersion(store);
    // Blocks written by another program version may be laid out differently: too old or
    // newer, they are not read and the next save writes the current form.
    if (version < kFirstReadableSettings || version > ownVersion)
    {
        SetDefaults();
        return false;
    }
    // The section name serves as the prefix too, giving names such as "Settings-Miscellaneous".
    Load(store, kSettingsSection, kSettingsSection);
    // Has to come after Load, which would otherwise overwrite the flag with the stored one.
    if (version < kObjectsManagerNoticeReset)
        m_misc.bShowObjectsManagerNotice = 1;
    return true;
}

bool CAppProfile::SaveSettings(CProfileStore& store, std::uint32_t ownVersion,
                               const CString& programFolder)
{
    CString folder = programFolder;
    // Removes the name and both separators, 5 + 2 characters for "bin64": "C:\App\bin64\" becomes
    // "C:\App". A folder ending in neither name is stored as it came, final separator included.
    if (EndsWithFolder(folder, "bin64"))
        folder = folder.Left(folder.GetLength() - 7);
    else if (EndsWithFolder(folder, "bin"))
        folder = folder.Left(folder.GetLength() - 5);
    // Marks the blocks written below with the layout they have; LoadSettings judges them by this
    // number. A failure here does not stop the other writes.
    bool ok = store.WriteProfileInt(kVersionSection, kVersionEntry, static_cast<int>(ownVersion));
    ok = store.WriteProfileString(kVersionSection, kInstallationEntry, folder) && ok;
    return Save(store, kSettingsSection, kSettingsSection) && ok;
}

int CAppProfile::GetLastMenuChoice(int menu) const
{
    if (menu < 0 || menu >= kShortcutMenus)
        return -1;
    // The index is checked first because it goes through kMenuSlot: menu 8 reads int 11, not int
    // 8.
    return m_shortcutMenus[kMenuSlot[menu]];
}

// The command is not checked against the menu here; an unsuitable one stays until
// ValidateShortcutMenus runs, as it does at the end of Load.
void CAppProfile::SetLastMenuChoice(int menu, int commandId)
{
    if (menu >= 0 && menu < kShortcutMenus)
        m_shortcutMenus[kMenuSlot[menu]] = commandId;
}

void CAppProfile::ValidateShortcutMenus()
{
    for (int menu = 0; menu < kShortcutMenus; ++menu)
    {
        // A reference into the array, so the default is written in place. A stored 0 for menu 5,
        // for example, becomes ID_INSERT_GRIDBLOCK_TYPE1.
        int& choice = m_shortcutMenus[kMenuSlot[menu]];
        if (!IsAllowedMenuChoice(menu, choice))
            choice = kMenuDefaults[menu];
    }
}

void CAppProfile::CountCommandUse(int commandId)
{
    // An id seen for the first time is inserted with 0 and then raised to 1.
    ++m_commandCounts[commandId];
}

int CAppProfile::GetCommandCount(int commandId) const
{
    // Uses find so that asking about an unknown command adds no entry.
    const auto found = m_commandCounts.find(commandId);
    return found == m_commandCounts.end() ? 0 : found->second;
}

std::vector<std::pair<CString, bool>> CAppProfile::GetTextureLibraries() const
{
    std::vector<std::pair<CString, bool>> libraries;
    // The two lists are stored as separate values and may differ in length. Three paths with two
    // flags give two libraries; the third path is left out.
    const std::size_t count =
        std::min(m_texturesLibraries.size(), m_texturesLibrariesReadOnly.size());
    for (std::size_t i = 0; i < count; ++i)
        libraries.emplace_back(m_texturesLibraries[i], m_texturesLibrariesReadOnly[i] != 0);
    return libraries;
}

// Rebuilds both lists together, so path and flag share an index and the lengths agree again.
void CAppProfile::SetTextureLibraries(const std::vector<std::pair<CString, bool>>& libraries)
{
    m_texturesLibraries.clear();
    m_texturesLibrariesReadOnly.clear();
    for (const auto& [path, readOnly] : libraries)
    {
        m_texturesLibraries.push_back(path);
        m_texturesLibrariesReadOnly.push_back(readOnly ? 1 : 0);
    }
}
