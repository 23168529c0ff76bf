// The user profile over a profile store in a temporary folder: defaults, the stored blocks
// with their sizes and offsets, every value through a save and a reload, damaged and short
// values, the version rules and the remembered menu choices.
#include "app/CAppProfile.h"

#include "app/CommandStatTable.h"

#include "foundation/CommandIds.h"
#include "foundation/ProfileArrays.h"
#include "foundation/ProfileHelpers.h"

#include "platform/CProfileStore.h"
#include "platform/paint/SysColor.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <string>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Names the store's section. The value names begin with the same word, so the part
// "-Miscellaneous" is stored as the value "Settings-Miscellaneous" in the section "Settings".
constexpr const char* kSection = "Settings";

// Gives each test its own store in a fresh temporary folder. Tests either save a profile and look
// at the raw bytes, or put raw bytes in place and look at the profile that loads from them.
class CAppProfileTest : public ::testing::Test
{
protected:
    CProfileStore& Store() { return m_store; }
    // Returns the raw bytes of one stored value. The check is an EXPECT because an ASSERT can't be
    // used in a function that returns a value, so a missing value is reported and the test goes on
    // with whatever bytes it has. Callers that read offsets assert the size first.
    Bytes Stored(const char* part)
    {
        Bytes bytes;
        EXPECT_TRUE(m_store.GetProfileBinary(kSection, CString("Settings") + part, bytes)) << part;
        return bytes;
    }
    // An ASSERT in a helper leaves only the helper. After a failed write the calling test
    // continues, already marked as failed.
    void Put(const char* part, const Bytes& bytes)
    {
        ASSERT_TRUE(m_store.WriteProfileBinary(kSection, CString("Settings") + part, bytes));
    }
    // Loads into a newly constructed profile, so whatever the store doesn't supply shows up as the
    // constructor's default.
    CAppProfile Reloaded()
    {
        CAppProfile profile;
        profile.Load(m_store, kSection, "Settings");
        return profile;
    }

    // Must stay above m_store: members are initialized in the order of their declaration, and the
    // store's initializer asks this folder for its path. The reverse order of destruction also
    // removes the store before the folder.
    TempFolder m_folder;
    CProfileStore m_store{"Sorvik", CProfileStore::EAccess::ReadWrite, m_folder.Path()};
};

// Reads a T at a byte offset of a stored block. It copies the bytes instead of casting the
// pointer, so the offset needs no alignment. T has to be trivially copyable.
template <class T> T At(const Bytes& bytes, std::size_t offset)
{
    T value{};
    // A value that would reach past the end is not read and comes back as zero. In a block of 136
    // bytes an int can be read up to offset 132.
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

/// Every member of a profile changed from its default.
CAppProfile Changed()
{
    CAppProfile p;
    TMiscSettings& m = p.m_misc;
    // Each field gets its own number, 1000 for bShowRulers up to 1027 for bReverseMouseWheel. Two
    // fields swapped between saving and loading would therefore show, which they would not if all
    // the flags were 1.
    int next = 1000;
    for (int* field : {&m.bShowRulers,
                       &m.bShowScrollBars,
                       &m.bAutosave,
                       &m.nAutosavePeriod,
                       &m.bBackupFiles,
                       &m.nUndoDepth,
                       &m.bOpenLastProject,
                       &m.bShowSplash,
                       &m.bShowTipOfTheDay,
                       &m.nNextTip,
                       &m.bConfirmMoveSize,
                       &m.bConfirmDelete,
                       &m.bConfirmDisable,
                       &m.bSnapToAnchorLines,
                       &m.bShowAnchorLines,
                       &m.bSnapToGrid,
                       &m.bShowSnapGrid,
                       &m.bShowReferencePoint,
                       &m.bLargeModelRendering,
                       &m.bShowMonitorCopyNotice,
                       &m.nSpareOption,
                       &m.bNoRunCopy,
                       &m.nLibraryUndoDepth,
                       &m.bShowObjectsManagerNotice,
                       &m.bAutoUpdateCheck,
                       &m.nLastAnnouncedVersion,
                       &m.nReserved,
                       &m.bReverseMouseWheel})
        *field = next++;
    m.fSpare = 3.5;
    // Needs more than 32 bits, so a time cut to an int on its way through the store would no
    // longer match.
    m.tLastUpdateCheck = 0x123456789LL;
    for (auto* colors : {p.m_viewColors.data(), p.m_monitorColors.data(), p.m_customColors.data()})
        colors[0] = RGB(1, 2, 3);
    // The last element of each colour array changes as well as the first, so a block that is cut
    // short or starts in the wrong place is noticed.
    p.m_viewColors[14] = RGB(9, 9, 9);
    p.m_monitorColors[7] = RGB(8, 8, 8);
    p.m_customColors[15] = RGB(7, 7, 7);
    p.m_strObjectsLibrary = "/libs/objects.lib";
    p.m_strPcbComponentsLibrary = "/libs/pcb.lib";
    p.m_strMaterialsLibrary = "/libs/materials.lib";
    p.m_strLastStlImportFile = "/models/part.stl";
    p.m_strLastDxfImportFile = "/models/board.dxf";
    p.m_lastImportedIdfFiles = {"/idf/a.emn", "/idf/a.emp"};
    p.m_lastEnclosureSize = {0.5, 0.25, 2.0};
    p.m_lastPaintingTextures = {"wood", "steel"};
    p.m_lastPaintingColors = {0x112233, 0x445566, 7};
    p.m_texturesLibraries = {"/tex/one", "/tex/two"};
    // Runs parallel to the two paths above: the first library is read-only, the second is not.
    p.m_texturesLibrariesReadOnly = {1, 0};
    p.m_icPackagesLibraries = {"/icp/lib"};
    p.m_dcLibraries = {"/dc/lib1", "/dc/lib2", "/dc/lib3"};
    p.m_defaults.m_fAmbientTemperature = 300.0;
    p.m_defaults.m_nFlow = 0;
    p.m_defaults.m_fMinAllowedTemperature = 200.0;
    p.m_domainExcluded = {"node7"};
    p.m_externalIncluded = {"farm1", "farm2"};
    // These choices have to be commands that their menus accept, since loading replaces others
    // with the default. Menu 2 accepts any number, hence 12345. Menu 5 is not set here and keeps
    // its default.
    p.SetLastMenuChoice(0, 33005);
    p.SetLastMenuChoice(1, 32951);
    p.SetLastMenuChoice(2, 12345);
    p.SetLastMenuChoice(3, 33065);
    p.SetLastMenuChoice(4, 33016);
    p.SetLastMenuChoice(6, 33011);
    p.SetLastMenuChoice(7, 33025);
    p.SetLastMenuChoice(8, 32799);
    // The two commands sit at the two ends of the stored counts, int 0 and int 206, and get
    // different counts, 1 and 2.
    p.CountCommandUse(ID_FILE_NEW);
    p.CountCommandUse(ID_FILE_IMPORT_PWL);
    p.CountCommandUse(ID_FILE_IMPORT_PWL);
    return p;
}

/// The block without the time of the last update check, which two profiles made with their
/// defaults a moment apart may differ in.
TMiscSettings WithoutCheckTime(TMiscSettings misc)
{
    // The parameter is a copy, so the caller's profile keeps its time.
    misc.tLastUpdateCheck = 0;
    return misc;
}

// Compares with EXPECT throughout, so one run lists all the members that differ. Pass false for
// sameCheckTime when the two profiles were constructed separately; a profile and its reloaded copy
// must agree on the time too.
void ExpectSameValues(const CAppProfile& a, const CAppProfile& b, bool sameCheckTime = true)
{
    if (sameCheckTime)
        EXPECT_EQ(a.m_misc, b.m_misc);
    else
        EXPECT_EQ(WithoutCheckTime(a.m_misc), WithoutCheckTime(b.m_misc));
    EXPECT_EQ(a.m_viewColors, b.m_viewColors);
    EXPECT_EQ(a.m_monitorColors, b.m_monitorColors);
    EXPECT_EQ(a.m_customColors, b.m_customColors);
    EXPECT_EQ(a.m_strObjectsLibrary, b.m_strObjectsLibrary);
    EXPECT_EQ(a.m_strPcbComponentsLibrary, b.m_strPcbComponentsLibrary);
    EXPECT_EQ(a.m_strMaterialsLibrary, b.m_strMaterialsLibrary);
    EXPECT_EQ(a.m_strLastStlImportFile, b.m_strLastStlImportFile);
    EXPECT_EQ(a.m_strLastDxfImportFile, b.m_strLastDxfImportFile);
    EXPECT_EQ(a.m_lastImportedIdfFiles, b.m_lastImportedIdfFiles);
    EXPECT_EQ(a.m_lastEnclosureSize, b.m_lastEnclosureSize);
    EXPECT_EQ(a.m_lastPaintingTextures, b.m_lastPaintingTextures);
    EXPECT_EQ(a.m_lastPaintingColors, b.m_lastPaintingColors);
    EXPECT_EQ(a.m_texturesLibraries, b.m_texturesLibraries);
    EXPECT_EQ(a.m_texturesLibrariesReadOnly, b.m_texturesLibrariesReadOnly);
    EXPECT_EQ(a.m_icPackagesLibraries, b.m_icPackagesLibraries);
    EXPECT_EQ(a.m_dcLibraries, b.m_dcLibraries);
    EXPECT_EQ(a.m_defaults, b.m_defaults);
    EXPECT_EQ(a.m_domainExcluded, b.m_domainExcluded);
    EXPECT_EQ(a.m_externalIncluded, b.m_externalIncluded);
    EXPECT_EQ(a.m_shortcutMenus, b.m_shortcutMenus);
    EXPECT_EQ(a.GetCommandCounts(), b.GetCommandCounts());
}

TEST_F(CAppProfileTest, DefaultsAreTheListedValues)
{
    // The default check time depends on the clock, so the test takes the time before and after
    // construction and accepts the range between, less 1209600 seconds, which is 14 days.
    const std::time_t before = std::time(nullptr);
    const CAppProfile p;
    const TMiscSettings& m = p.m_misc;
    EXPECT_EQ(m.nAutosavePeriod, 600);
    EXPECT_EQ(m.nUndoDepth, 100);
    EXPECT_EQ(m.fSpare, 2.0);
    EXPECT_EQ(m.bConfirmMoveSize, 0);
    EXPECT_EQ(m.bSnapToAnchorLines, 1);
    EXPECT_EQ(m.bShowMonitorCopyNotice, 1);
    EXPECT_EQ(m.bShowObjectsManagerNotice, 1);
    EXPECT_EQ(m.nLastAnnouncedVersion, -1);
    EXPECT_GE(m.tLastUpdateCheck, before - 1209600);
    EXPECT_LE(m.tLastUpdateCheck, std::time(nullptr) - 1209600);
    EXPECT_EQ(p.m_viewColors[0], RGB(255, 255, 255));
    EXPECT_EQ(p.m_viewColors[8], RGB(255, 0, 255));
    EXPECT_EQ(p.m_viewColors[11], RGB(64, 64, 255));
    EXPECT_EQ(p.m_viewColors[14], RGB(0, 0, 0));
    EXPECT_EQ(p.m_monitorColors[0], GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(p.m_monitorColors[4], RGB(128, 64, 0));
    EXPECT_EQ(p.m_customColors[4], RGB(39, 194, 233));
    EXPECT_EQ(p.m_customColors[15], RGB(240, 240, 224));
    EXPECT_EQ(p.m_lastEnclosureSize, (std::array<double, 3>{1.0, 1.0, 1.0}));
    EXPECT_EQ(p.m_defaults, CDefaultDocSettings());
    // Indexed by the menu number, 0 to 8. Menus 1 and 2 share the same default.
    const int menus[] = {33004, 32949, 32949, 32828, 32845, 33008, 32835, 33022, 32944};
    for (int menu = 0; menu < 9; ++menu)
        EXPECT_EQ(p.GetLastMenuChoice(menu), menus[menu]) << "menu " << menu;
    // A zero count for every command of the table.
    EXPECT_EQ(p.GetCommandCounts().size(), static_cast<std::size_t>(kCommandStatCount - 1));
    EXPECT_EQ(p.GetCommandCount(ID_FILE_NEW), 0);
    // Looks for the entry itself, not only for a count that reads as 0.
    EXPECT_EQ(p.GetCommandCounts().count(ID_FILE_NEW), 1u);
}

TEST_F(CAppProfileTest, StoredBlocksHaveTheirSizesAndOffsets)
{
    CAppProfile p = Changed();
    // Small known values replace the running numbers here, so the expectations at offsets 64 and
    // 128 below can be plain constants.
    p.m_misc.bShowAnchorLines = 1;
    p.m_misc.bReverseMouseWheel = 77;
    ASSERT_TRUE(p.Save(Store(), kSection, "Settings"));
    const Bytes misc = Stored("-Miscellaneous");
    // 28 ints take 112 bytes, the double and the 64-bit time take 16, and two gaps of 4 bytes
    // bring the sum to 136. Adding, removing or moving a field changes this layout and with it the
    // meaning of blocks already stored.
    ASSERT_EQ(misc.size(), 136u);
    EXPECT_EQ(At<int>(misc, 12), p.m_misc.nAutosavePeriod);
    EXPECT_EQ(At<double>(misc, 40), 3.5);
    EXPECT_EQ(At<int>(misc, 48), p.m_misc.bConfirmMoveSize);
    EXPECT_EQ(At<int>(misc, 64), 1);
    EXPECT_EQ(At<int>(misc, 100), p.m_misc.bShowObjectsManagerNotice);
    // The ints before it end at 108, but the 64-bit time starts at a multiple of 8, at 112. The
    // gap has to be written as 0, as does the one at the end, at 132.
    EXPECT_EQ(At<int>(misc, 108), 0);
    EXPECT_EQ(At<std::int64_t>(misc, 112), 0x123456789LL);
    EXPECT_EQ(At<int>(misc, 128), 77);
    EXPECT_EQ(At<int>(misc, 132), 0);
    EXPECT_EQ(Stored("-Colors-View").size(), 60u);
    // 15 colours of 4 bytes make 60, so the last one, index 14, is at 56.
    EXPECT_EQ(At<COLORREF>(Stored("-Colors-View"), 56), RGB(9, 9, 9));
    EXPECT_EQ(Stored("-Colors-Monitor").size(), 32u);
    EXPECT_EQ(Stored("-Colors-Custom").size(), 64u);
    const Bytes size = Stored("-LastEnclosureSize");
    ASSERT_EQ(size.size(), 24u);
    // The second of three doubles.
    EXPECT_EQ(At<double>(size, 8), 0.25);
    const Bytes menus = Stored("-ShortcutMenus");
    // Twelve ints for nine menus: menus 0 to 7 use the ints of their own number, ints 8 to 10 stay
    // 0, and menu 8 is int 11, at offset 44.
    ASSERT_EQ(menus.size(), 48u);
    EXPECT_EQ(At<int>(menus, 0), 33005);
    EXPECT_EQ(At<int>(menus, 32), 0);
    EXPECT_EQ(At<int>(menus, 44), 32799);
    const Bytes counts = Stored("-CommandStat");
    // 207 ints, one for each position of the command table. A command is known only by its
    // position, so reordering the table would give stored counts to other commands.
    ASSERT_EQ(counts.size(), 828u);
    EXPECT_EQ(At<int>(counts, 0), 1);
    EXPECT_EQ(At<int>(counts, 206 * 4), 2);
    // The arrays have no fixed size, so they are compared with what the encoder makes of the same
    // values.
    EXPECT_EQ(Stored("-LastPaintingColors"), EncodeIntArray(p.m_lastPaintingColors));
    EXPECT_EQ(Stored("-DCLibraries"), EncodeStringArray(p.m_dcLibraries));
    EXPECT_EQ(Store().GetProfileString(kSection, "Settings-MaterialsLibrary"),
              "/libs/materials.lib");
}

TEST_F(CAppProfileTest, EveryValueSurvivesAStoreAndReload)
{
    CAppProfile saved = Changed();
    ASSERT_TRUE(saved.Save(Store(), kSection, "Settings"));
    // A second store over the same folder, while the first is still open: the values have to be on
    // disk by now for it to find them.
    CProfileStore reopened("Sorvik", CProfileStore::EAccess::ReadOnly, m_folder.Path());
    CAppProfile loaded;
    loaded.Load(reopened, kSection, "Settings");
    ExpectSameValues(loaded, saved);
    // And a profile of defaults survives too.
    CAppProfile defaults;
    // Saves over the changed values on purpose. If Save skipped a member that equals its default,
    // the changed value from before would come back here.
    ASSERT_TRUE(defaults.Save(Store(), kSection, "Settings"));
    ExpectSameValues(Reloaded(), defaults);
}

TEST_F(CAppProfileTest, MissingValuesKeepTheDefaults)
{
    // Nothing was stored, and the two profiles are constructed one after the other, so their check
    // times may differ by a second.
    ExpectSameValues(Reloaded(), CAppProfile(), false);
}

TEST_F(CAppProfileTest, DamagedOrShortValuesFallBack)
{
    const CAppProfile defaults;
    // Each case puts one damaged value into an otherwise empty section and checks what loads. The
    // checks hold a reference to the defaults above, which must outlive the loop.
    const struct
    {
        const char* part;
        Bytes bytes;
        std::function<void(const CAppProfile&)> check;
    } cases[] = {
        // Larger than the member: ignored, never copied past it.
        {"-Miscellaneous", Bytes(137, 0xAB),
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_misc.nAutosavePeriod, 600); }},
        {"-Colors-View", Bytes(61, 0xAB),
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_viewColors, defaults.m_viewColors); }},
        {"-Colors-Custom", Bytes(4096, 0xAB),
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_customColors, defaults.m_customColors); }},
        {"-ShortcutMenus", Bytes(52, 0),
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_shortcutMenus, defaults.m_shortcutMenus); }},
        // Shorter: its bytes replace the start, the rest keeps the defaults.
        {"-Miscellaneous",
         {0, 0, 0, 0, 0, 0, 0, 0},
         [&](const CAppProfile& p)
         {
             // Eight zero bytes cover the first two ints. The third, bAutosave, is beyond them and
             // keeps its default of 1.
             EXPECT_EQ(p.m_misc.bShowRulers, 0);
             EXPECT_EQ(p.m_misc.bShowScrollBars, 0);
             EXPECT_EQ(p.m_misc.bAutosave, 1);
             EXPECT_EQ(p.m_misc.nAutosavePeriod, 600);
         }},
        {"-Colors-View",
         {1, 2, 3, 0},
         [&](const CAppProfile& p)
         {
             // A colour is stored with red in its lowest byte, so the bytes 1, 2, 3, 0 are RGB(1,
             // 2, 3). The second colour lies past the end.
             EXPECT_EQ(p.m_viewColors[0], RGB(1, 2, 3));
             EXPECT_EQ(p.m_viewColors[1], defaults.m_viewColors[1]);
         }},
        {"-Miscellaneous",
         {},
         [&](const CAppProfile& p)
         { EXPECT_EQ(WithoutCheckTime(p.m_misc), WithoutCheckTime(defaults.m_misc)); }},
        // An enclosure size that is no size.
        {"-LastEnclosureSize", Bytes(24, 0xFF),
         [&](const CAppProfile& p) {
             // Eight bytes of 0xFF read as a double are not a number, so they can't be caught by a
             // comparison with zero alone.
             EXPECT_EQ(p.m_lastEnclosureSize, (std::array<double, 3>{1.0, 1.0, 1.0}));
         }},
        {"-LastEnclosureSize", Bytes(24, 0),
         [&](const CAppProfile& p) {
             // Zero is a valid number but no valid length, so it gives way to 1.0 as well.
             EXPECT_EQ(p.m_lastEnclosureSize, (std::array<double, 3>{1.0, 1.0, 1.0}));
         }},
        // Arrays keep what decoded before the fault.
        {"-DCLibraries",
         {2, 0, 0, 0, 1, 'a', 9, 'b'},
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_dcLibraries, (std::vector<CString>{"a"})); }},
        {"-LastPaintingColors",
         {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0},
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_lastPaintingColors, (std::vector<int>{5})); }},
        {"-TexturesLibraries",
         {1},
         [&](const CAppProfile& p) { EXPECT_TRUE(p.m_texturesLibraries.empty()); }},
        // An unreadable object, and one of a newer schema, leave the defaults.
        {"-InitDefaults", Bytes(40, 0x55),
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_defaults, defaults.m_defaults); }},
        {"-InitDefaults",
         []
         {
             // The cast to a const reference allows the address of the temporary to be taken. The
             // temporary lives until the end of the whole expression, after the blob is written.
             Bytes b =
                 WriteObjectToBlob(&static_cast<const CDefaultDocSettings&>(CDefaultDocSettings()))
                     .bytes;
             b[2] = 1;
             // Makes the content differ from the defaults' own bytes. Without it, a load that
             // wrongly accepted the blob could produce equal settings and go unnoticed.
             b.back() ^= 0x40;
             return b;
         }(),
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_defaults, defaults.m_defaults); }},
        {"-InitDefaults",
         []
         {
             Bytes b =
                 WriteObjectToBlob(&static_cast<const CDefaultDocSettings&>(CDefaultDocSettings()))
                     .bytes;
             // The object ends three bytes early. Fields read before the end must not remain, so
             // the whole object has to equal the defaults.
             b.resize(b.size() - 3);
             return b;
         }(),
         [&](const CAppProfile& p) { EXPECT_EQ(p.m_defaults, defaults.m_defaults); }},
        // The older raw form of exactly 104 bytes.
        {"-InitDefaults",
         []
         {
             Bytes b(104, 0);
             const double ambient = 310.0;
             // The ambient temperature is the double at offset 16 of this form; the other bytes
             // stay 0.
             std::memcpy(b.data() + 16, &ambient, 8);
             return b;
         }(),
         [&](const CAppProfile& p)
         {
             EXPECT_EQ(p.m_defaults.m_fAmbientTemperature, 310.0);
             // The block holds no such value, yet the result is not 0: the zero bytes are not
             // taken for a minimum temperature.
             EXPECT_EQ(p.m_defaults.m_fMinAllowedTemperature, 213.15);
         }},
        // Fewer counts than the table: the rest are 0.
        {"-CommandStat",
         {3, 0, 0, 0, 4, 0, 0, 0},
         [&](const CAppProfile& p)
         {
             // Counts go by position in the table: the first int belongs to New, the second to
             // Open.
             EXPECT_EQ(p.GetCommandCount(ID_FILE_NEW), 3);
             EXPECT_EQ(p.GetCommandCount(ID_FILE_OPEN), 4);
             EXPECT_EQ(p.GetCommandCount(ID_FILE_IMPORT_STEP), 0);
         }},
        {"-CommandStat", Bytes(832, 1),
         [&](const CAppProfile& p) { EXPECT_EQ(p.GetCommandCount(ID_FILE_NEW), 0); }},
        // A choice outside its menu's commands gets the default back; menu 2 keeps any.
        {"-ShortcutMenus",
         []
         {
             Bytes b(48, 0);
             const int gridZoneHtc = ID_INSERT_GRIDBLOCK_TYPE2, any = 4242;
             // Offset 20 is int 5, the choice of menu 5, and offset 8 is int 2, the choice of menu
             // 2. The other ints are 0, which is not a command of their menus.
             std::memcpy(b.data() + 20, &gridZoneHtc, 4);
             std::memcpy(b.data() + 8, &any, 4);
             return b;
         }(),
         [&](const CAppProfile& p)
         {
             // The number is a real command but not one of menu 5, so the default returns. Menus 0
             // and 8 get theirs back because of the zeros.
             EXPECT_EQ(p.GetLastMenuChoice(5), 33008);
             EXPECT_EQ(p.GetLastMenuChoice(2), 4242);
             EXPECT_EQ(p.GetLastMenuChoice(0), 33004);
             EXPECT_EQ(p.GetLastMenuChoice(8), 32944);
         }},
    };
    for (const auto& c : cases)
    {
        // Several cases damage the same part, so the trace adds the size to tell them apart.
        SCOPED_TRACE(std::string(c.part) + " of " + std::to_string(c.bytes.size()) + " bytes");
        // Removes the previous case's value, which would otherwise load together with this one. It
        // has to succeed in the first round too, when nothing is stored yet.
        ASSERT_TRUE(Store().DeleteSection(kSection));
        Put(c.part, c.bytes);
        c.check(Reloaded());
    }
}

TEST_F(CAppProfileTest, VersionDecidesWhetherSettingsAreRead)
{
    CAppProfile saved = Changed();
    // Differs from the default of 1, so the notice column shows whether the stored value was kept.
    saved.m_misc.bShowObjectsManagerNotice = 0;
    const std::uint32_t own = MakePackedVersion(21, 0, 100);
    ASSERT_TRUE(saved.Save(Store(), kSection, "Settings"));
    // Settings are read from version 5.55.500 up to the running version, and not without a version
    // or from a newer one. The notice is 1 where nothing was read. It is also 1 for 16.2.0, whose
    // settings are read but whose stored 0 is not kept, while 17.5.0 keeps it.
    const struct
    {
        std::uint32_t version;
        bool present;
        bool read;
        int notice;
    } cases[] = {
        {0, false, false, 1},
        {MakePackedVersion(5, 54, 0), true, false, 1},
        {MakePackedVersion(5, 55, 499), true, false, 1},
        {MakePackedVersion(5, 55, 500), true, true, 1},
        {MakePackedVersion(16, 2, 0), true, true, 1},
        {MakePackedVersion(17, 5, 0), true, true, 0},
        {own, true, true, 0},
        {own + 1, true, false, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(FormatPackedVersion(c.version).GetString());
        // The settings saved above stay the same in each round; only the version entry, in a
        // section of its own, changes.
        if (c.present)
            ASSERT_TRUE(Store().WriteProfileInt("CurrentVersion", "VersionNumber",
                                                static_cast<int>(c.version)));
        else
            ASSERT_TRUE(Store().DeleteEntry("CurrentVersion", "VersionNumber"));
        CAppProfile p;
        // A value set before loading, to show that LoadSettings resets the profile first: when the
        // version is refused, the path becomes empty instead of staying as it was.
        p.m_strMaterialsLibrary = "in memory";
        EXPECT_EQ(p.LoadSettings(Store(), own), c.read);
        EXPECT_EQ(p.m_strMaterialsLibrary, c.read ? saved.m_strMaterialsLibrary : CString());
        EXPECT_EQ(p.m_misc.bShowAnchorLines, c.read ? saved.m_misc.bShowAnchorLines : 0);
        EXPECT_EQ(p.m_misc.bShowObjectsManagerNotice, c.notice);
    }
}

TEST_F(CAppProfileTest, SaveSettingsWritesVersionAndInstallationFolder)
{
    // A last folder named bin or bin64 is cut off together with the separators around it, in
    // either case and with either slash. Other paths are stored as given, even with their closing
    // slash, and sbin doesn't count because no separator stands before its "bin".
    const struct
    {
        const char* folder;
        const char* stored;
    } cases[] = {
        {"/opt/sorvik/bin64/", "/opt/sorvik"},
        {"/opt/sorvik/BIN/", "/opt/sorvik"},
        {"C:\\Program Files\\Sorvik\\bin64\\", "C:\\Program Files\\Sorvik"},
        {"/opt/sorvik/", "/opt/sorvik/"},
        {"/opt/sorvik/sbin/", "/opt/sorvik/sbin/"},
        // The rule looks at the last characters only.
        {"/bin/", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        CAppProfile p;
        ASSERT_TRUE(p.SaveSettings(Store(), MakePackedVersion(21, 0, 100), c.folder));
        EXPECT_EQ(Store().GetProfileString("CurrentVersion", "InstallationPath"), c.stored);
        EXPECT_EQ(Store().GetProfileInt("CurrentVersion", "VersionNumber", 0),
                  MakePackedVersion(21, 0, 100));
    }
    // Reads back what the last round saved; a version equal to the running one is accepted.
    CAppProfile loaded;
    EXPECT_TRUE(loaded.LoadSettings(Store(), MakePackedVersion(21, 0, 100)));
}

TEST_F(CAppProfileTest, MenuChoicesOutsideTheMenusAreIgnored)
{
    CAppProfile p;
    // Menus are numbered 0 to 8. Setting a choice just outside either end does nothing, and asking
    // for it gives -1.
    p.SetLastMenuChoice(9, 1);
    p.SetLastMenuChoice(-1, 1);
    EXPECT_EQ(p.GetLastMenuChoice(9), -1);
    EXPECT_EQ(p.GetLastMenuChoice(-1), -1);
    // Menu 8 lives in the twelfth int; the three before it stay reserved.
    p.SetLastMenuChoice(8, 32794);
    EXPECT_EQ(p.m_shortcutMenus[11], 32794);
    EXPECT_EQ(p.m_shortcutMenus[8], 0);
}

TEST_F(CAppProfileTest, CommandsOutsideTheTableAreCountedButNeverSaved)
{
    CAppProfile p;
    p.CountCommandUse(ID_FILE_OPEN);
    ASSERT_TRUE(p.Save(Store(), kSection, "Settings"));
    // Open is in the table, so this block holds a count other than 0 to compare with.
    const Bytes before = Stored("-CommandStat");
    p.CountCommandUse(ID_FILE_CLOSE);
    EXPECT_EQ(p.GetCommandCount(ID_FILE_CLOSE), 1);
    ASSERT_TRUE(p.Save(Store(), kSection, "Settings"));
    // Byte for byte the same: the extra command neither lengthens the block nor changes another
    // command's count.
    EXPECT_EQ(Stored("-CommandStat"), before);
    EXPECT_EQ(Reloaded().GetCommandCounts().count(ID_FILE_CLOSE), 0u);
}

TEST_F(CAppProfileTest, TextureLibrariesPairPathsWithFlags)
{
    CAppProfile p;
    p.m_texturesLibraries = {"a", "b", "c"};
    p.m_texturesLibrariesReadOnly = {1, 0};
    // Three paths but only two flags: pairs are made up to the shorter list, so "c" is left out.
    const auto pairs = p.GetTextureLibraries();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (std::pair<CString, bool>{"a", true}));
    // Replaces both lists together, which leaves them equally long again.
    p.SetTextureLibraries({{"x", false}, {"y", true}});
    EXPECT_EQ(p.m_texturesLibraries, (std::vector<CString>{"x", "y"}));
    EXPECT_EQ(p.m_texturesLibrariesReadOnly, (std::vector<int>{0, 1}));
}
} // namespace
