// The viewer's profile: the version rule, each value read or left at its defaults, the
// picture size of older viewers kept as text, and everything written at exit.
#include "tests/platform/TempFolder.h"

#include "viewer/settings/CViewerProfile.h"

#include "foundation/CUnitsTable.h"
#include "foundation/ProfileHelpers.h"

#include "platform/CProfileStore.h"
#include "platform/Version.h"

#include <gtest/gtest.h>

namespace
{
// Serves both as the stamp written into the test profiles and as the version handed to
// LoadSettings, so a profile written here counts as trusted until a test changes its stamp.
constexpr std::uint32_t kRunning = MakePackedVersion(21, 0, 100);

// Each test gets its own fixture object and with it its own m_folder, so nothing one test stores
// can be read by another.
class CViewerProfileTest : public testing::Test
{
protected:
    // Every call builds a new store over the same folder, so values read through a second store
    // have been through the files and not just through the first store's memory.
    CProfileStore OpenStore()
    {
        return CProfileStore(kViewerProfileName, CProfileStore::EAccess::ReadWrite,
                             m_folder.Path());
    }

    /// A profile as the running viewer writes it, with some values away from their defaults.
    void WriteChangedProfile()
    {
        // The values set here differ from the ones ExpectDefaults checks. A load that quietly fell
        // back to the defaults would therefore show up in either direction.
        TViewerSettings settings;
        settings.profile->m_pMisc->m_paletteIndex = 4;
        settings.profile->m_pModelView->m_sectionOpacity = 42;
        settings.profile->m_customColors[3] = 0x123456;
        settings.imageSize->m_width = 640;
        settings.imageSize->m_height = 480;
        settings.frameLayout->GetMainFramePlacement()->m_state = 1;
        // Eight values are what makes the table layout applicable when it is read back; a list of
        // seven is not.
        settings.viewLayout->GetXyTableLayout().m_values = {1, 2, 3, 4, 5, 6, 7, 8};
        // The list puts the latest addition first, so the second path is expected at index 0 after
        // reading back.
        settings.recentFiles.Add("/runs/first.plt");
        settings.recentFiles.Add("/runs/second.plt");
        settings.showAreaCopiedNotice = 0;
        CProfileStore store = OpenStore();
        ASSERT_TRUE(SaveSettings(store, kRunning, settings, 1920, 1080));
    }

    // Uses EXPECT throughout, so one wrong default does not hide the others. The arguments are the
    // defaults of a fresh TViewerSettings, and the values here must change together with them.
    static void ExpectDefaults(TViewerSettings& settings)
    {
        EXPECT_EQ(settings.profile->m_pMisc->m_paletteIndex, 0);
        EXPECT_EQ(settings.profile->m_pMisc->m_pictureFormat, "jpg");
        EXPECT_EQ(settings.profile->m_pModelView->m_sectionOpacity, 128);
        EXPECT_EQ(settings.profile->m_customColors, quenvale::CAppProfile::DefaultCustomColors());
        EXPECT_EQ(settings.imageSize->m_width, 1024);
        EXPECT_EQ(settings.imageSize->m_height, 1280);
        EXPECT_EQ(settings.frameLayout->GetMainFramePlacement()->m_state, -1);
        EXPECT_TRUE(settings.viewLayout->GetXyTableLayout().m_values.empty());
        EXPECT_EQ(settings.recentFiles.GetCount(), 0);
        EXPECT_EQ(settings.showAreaCopiedNotice, 1);
    }

    TempFolder m_folder;
};
} // namespace

TEST_F(CViewerProfileTest, WrittenProfileReadsBack)
{
    WriteChangedProfile();
    // The raw entries are checked before LoadSettings runs, which pins the stored names and
    // formats themselves and not merely that saving and loading agree with each other.
    const CProfileStore store = OpenStore();
    EXPECT_EQ(store.GetProfileInt("CurrentVersion", "VersionNumber", 0), kRunning);
    EXPECT_EQ(store.GetProfileString("Layout", "Layout-ScreenSize"), "1920 1080");
    std::vector<std::uint8_t> colors;
    ASSERT_TRUE(store.GetProfileBinary("Settings", "Settings-Colors-Custom", colors));
    // Sixteen custom colours of four bytes each make 64 bytes.
    EXPECT_EQ(colors.size(), 64u);
    for (const char* entry :
         {"Settings-ModelView", "Settings-SectionView", "Settings-XyPlotView", "Settings-Misc",
          "Settings-Textures", "Settings-Streamtrace", "Settings-Reports", "ImageSize"})
    {
        SCOPED_TRACE(entry);
        std::vector<std::uint8_t> blob;
        EXPECT_TRUE(store.GetProfileBinary("Settings", entry, blob));
    }

    // Starts from a fresh object holding defaults, so a palette index of 4 or an opacity of 42 can
    // have come only from the store.
    TViewerSettings read;
    LoadSettings(store, kRunning, read);
    EXPECT_EQ(read.profile->m_pMisc->m_paletteIndex, 4);
    EXPECT_EQ(read.profile->m_pModelView->m_sectionOpacity, 42);
    EXPECT_EQ(read.profile->m_customColors[3], 0x123456u);
    EXPECT_EQ(read.imageSize->m_width, 640);
    EXPECT_EQ(read.frameLayout->GetMainFramePlacement()->m_state, 1);
    EXPECT_TRUE(read.viewLayout->GetXyTableLayout().IsApplicable());
    ASSERT_EQ(read.recentFiles.GetCount(), 2);
    EXPECT_EQ(read.recentFiles.Get(0), "/runs/second.plt");
    EXPECT_EQ(read.recentFiles.Get(1), "/runs/first.plt");
    EXPECT_EQ(read.recentFiles.GetCapacity(), 8);
    EXPECT_EQ(read.showAreaCopiedNotice, 0) << "the notice switched off came back on";
}

TEST_F(CViewerProfileTest, UntrustedVersionsGiveTheDefaults)
{
    WriteChangedProfile();
    // The trusted range includes both its ends: kOldestTrustedProfileVersion and kRunning are
    // accepted, while one below the first and one above the second are refused.
    struct
    {
        const char* name;
        std::uint32_t stamp;
        bool trusted;
    } const cases[] = {
        {"absent", 0, false},
        {"older than 2.60.0190", kOldestTrustedProfileVersion - 1, false},
        {"2.60.0190", kOldestTrustedProfileVersion, true},
        {"the running one", kRunning, true},
        {"one build newer", kRunning + 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProfileStore store = OpenStore();
        // Stamp 0 stands for no entry at all. WriteChangedProfile has already written a stamp, so
        // it must be deleted here; the later cases write theirs into the same folder again.
        if (c.stamp == 0)
        {
            ASSERT_TRUE(store.DeleteEntry("CurrentVersion", "VersionNumber"));
        }
        else
        {
            ASSERT_TRUE(store.WriteProfileInt("CurrentVersion", "VersionNumber",
                                              static_cast<int>(c.stamp)));
        }
        TViewerSettings read;
        // The object is filled beforehand to show that loading replaces what it finds. In the
        // trusted cases the list must end with 2 paths, not 3, and in the others with none.
        read.profile->m_pMisc->m_paletteIndex = 9; // whatever was there before goes
        read.recentFiles.Add("/before/load.plt");
        LoadSettings(store, kRunning, read);
        if (c.trusted)
        {
            EXPECT_EQ(read.profile->m_pMisc->m_paletteIndex, 4);
            EXPECT_EQ(read.recentFiles.GetCount(), 2);
        }
        else
            ExpectDefaults(read);
    }
}

TEST_F(CViewerProfileTest, MissingOrForeignValuesLeaveTheirObjectAtDefaults)
{
    // The stamp stays the running version, so the profile as a whole is accepted and each damaged
    // entry is judged by itself.
    WriteChangedProfile();
    CProfileStore store = OpenStore();
    ASSERT_TRUE(store.DeleteEntry("Settings", "Settings-Misc"));
    // A blob of another class where the model view should be.
    CSectionViewSettings section;
    // The record is well formed and merely of the wrong class, so it is the class check that has
    // to turn it down.
    ASSERT_TRUE(WriteProfileObject(store, "Settings", "Settings-ModelView", &section));
    // Colours longer than sixteen are not taken.
    ASSERT_TRUE(store.WriteProfileBinary("Settings", "Settings-Colors-Custom",
                                         std::vector<std::uint8_t>(68, 1)));
    // Three bytes cannot hold a frame layout. The failed read must leave that one object at its
    // defaults without ending the load of the others.
    ASSERT_TRUE(
        store.WriteProfileBinary("Layout", "Layout-Frame", std::vector<std::uint8_t>{1, 2, 3}));

    TViewerSettings read;
    LoadSettings(store, kRunning, read);
    EXPECT_EQ(read.profile->m_pMisc->m_paletteIndex, 0);
    EXPECT_EQ(read.profile->m_pMisc->m_pictureFormat, "jpg");
    EXPECT_EQ(read.profile->m_pModelView->m_sectionOpacity, 128);
    EXPECT_EQ(read.profile->m_customColors, quenvale::CAppProfile::DefaultCustomColors());
    EXPECT_EQ(read.frameLayout->GetMainFramePlacement()->m_state, -1);
    EXPECT_EQ(read.imageSize->m_width, 640); // the rest still read
}

TEST_F(CViewerProfileTest, ImageSizeOfOlderViewersKeptAsText)
{
    // Widths from 150 and heights up to 100000 pass. The pair is taken or dropped as a whole: "800
    // 100001" gives 1024 by 1280, not 800 with a default height.
    struct
    {
        const char* text; // null: no value at all
        int width;
        int height;
    } const cases[] = {
        {"800 600", 800, 600},       {"100 600", 1024, 1280}, // too narrow
        {"800 100001", 1024, 1280},                           // too tall
        {"150 100000", 150, 100000}, {"800", 1024, 1280},
        {"wide tall", 1024, 1280},   {nullptr, 1024, 1280},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        // Each case needs a folder of its own, because SaveSettings below leaves an ImageSize
        // object behind, which the case without a value would otherwise find.
        TempFolder folder;
        CProfileStore store(kViewerProfileName, CProfileStore::EAccess::ReadWrite, folder.Path());
        ASSERT_TRUE(
            store.WriteProfileInt("CurrentVersion", "VersionNumber", static_cast<int>(kRunning)));
        if (c.text)
        {
            ASSERT_TRUE(store.WriteProfileString("Settings", "ImageSize", c.text));
        }
        TViewerSettings read;
        LoadSettings(store, kRunning, read);
        EXPECT_EQ(read.imageSize->m_width, c.width);
        EXPECT_EQ(read.imageSize->m_height, c.height);

        // At exit the text gives way to the object.
        ASSERT_TRUE(SaveSettings(store, kRunning, read, 800, 600));
        // The object goes under the same section and entry name as the text, so reading it as
        // binary proves that the text was replaced.
        std::vector<std::uint8_t> blob;
        EXPECT_TRUE(store.GetProfileBinary("Settings", "ImageSize", blob));
    }
}

TEST_F(CViewerProfileTest, StoredImageSizeOutOfRangeIsReset)
{
    CProfileStore store = OpenStore();
    ASSERT_TRUE(
        store.WriteProfileInt("CurrentVersion", "VersionNumber", static_cast<int>(kRunning)));
    CImageSize size;
    // The width is one below the smallest accepted, 150. The mode is moved off its default as
    // well, to show that the whole object is reset and not just the bad width.
    size.m_width = 149;
    size.m_sizeMode = CImageSize::kCustom;
    ASSERT_TRUE(WriteProfileObject(store, "Settings", "ImageSize", &size));
    TViewerSettings read;
    LoadSettings(store, kRunning, read);
    EXPECT_EQ(read.imageSize->m_width, 1024);
    EXPECT_EQ(read.imageSize->m_sizeMode, CImageSize::kFromView);
}

TEST_F(CViewerProfileTest, UnitsTableIsSharedWithTheModeller)
{
    std::unique_ptr<CUnitsTable> table;
    // With nothing stored yet the call returns false but still makes a table, so callers can use
    // the pointer whatever the result.
    EXPECT_FALSE(LoadSharedUnitsTable(table, m_folder.Path()));
    ASSERT_TRUE(table);
    ASSERT_TRUE(SaveSharedUnitsTable(*table, m_folder.Path()));
    // The modeller's own store holds it, not the viewer's.
    const CProfileStore modeller("Sorvik", CProfileStore::EAccess::ReadOnly, m_folder.Path());
    std::vector<std::uint8_t> blob;
    EXPECT_TRUE(modeller.GetProfileBinary("Units Table", "DataNew", blob));
    // Both stores live in the same folder and differ by name; saving the units must not create any
    // section in the viewer's one.
    EXPECT_TRUE(OpenStore().GetSectionNames().empty());
    std::unique_ptr<CUnitsTable> again;
    EXPECT_TRUE(LoadSharedUnitsTable(again, m_folder.Path()));
}
