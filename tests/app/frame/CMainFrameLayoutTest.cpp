// Tests of the layout record: its profile values, the screen-size and version rules.
#include "app/frame/CMainFrameLayout.h"

#include "platform/CProfileStore.h"
#include "platform/Version.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// Checks the layout record from both sides: tests save a record and read the raw profile text, or
// write raw text and load it into a record. Put and Get touch single values, while Loaded runs the
// real Load on a default record, so a member that Load leaves alone shows its default. The stored
// screen size decides whether window positions are used, and the stored version decides whether a
// profile is read at all.
constexpr const char* kSection = "Layout";
const CSize kScreen(1280, 1024);

// The maximised and minimised points differ on purpose, so text that swaps them fails the
// comparison. The length 44 is the size of the Win32 structure: 12 bytes of fields, 16 of points
// and 16 of rectangle.
WINDOWPLACEMENT Placement(int left, int top, int right, int bottom)
{
    WINDOWPLACEMENT p;
    p.length = 44;
    p.flags = 0;
    p.showCmd = 1;
    p.ptMaxPosition = {-1, -1};
    p.ptMinPosition = {-8, -8};
    p.rcNormalPosition = {left, top, right, bottom};
    return p;
}

class CMainFrameLayoutTest : public ::testing::Test
{
protected:
    void Put(const char* suffix, const char* text)
    {
        // A failed ASSERT in a helper leaves only the helper; the test itself runs on.
        ASSERT_TRUE(m_store.WriteProfileString(kSection, CString("Layout") + suffix, text));
    }
    CString Get(const char* suffix)
    {
        // The marker tells a value that was never written from one stored as empty text.
        return m_store.GetProfileString(kSection, CString("Layout") + suffix, "<none>");
    }
    CMainFrameLayout Loaded(CSize screen = kScreen)
    {
        CMainFrameLayout layout;
        layout.Load(m_store, kSection, "Layout", screen);
        return layout;
    }

    // Declared before the store, because the store's initialiser takes its path; in destruction
    // the store goes first.
    TempFolder m_folder;
    CProfileStore m_store{"Sorvik", CProfileStore::EAccess::ReadWrite, m_folder.Path()};
};

TEST_F(CMainFrameLayoutTest, DefaultsShowTheObjectsManagerAndTheFourStandardPanels)
{
    const CMainFrameLayout layout;
    EXPECT_FALSE(CMainFrameLayout::IsValid(layout.m_framePlacement));
    EXPECT_EQ(layout.m_bObjectsManagerShown, 1);
    EXPECT_EQ(layout.m_bMonitorShown, 0);
    EXPECT_EQ(layout.m_nObjectsManagerSplitterPos, -1);
    EXPECT_EQ(layout.m_panelTypes, (std::array<int, 4>{0, 4, 2, 6}));
    EXPECT_EQ(layout.m_defaultPanelTypes, (std::array<int, 4>{0, 4, 2, 6}));
    EXPECT_EQ(layout.m_nLayoutId, 0);
    EXPECT_EQ(layout.m_bControlBar, 1);
}

TEST_F(CMainFrameLayoutTest, SaveWritesEveryValueAsText)
{
    // The flags, splitter position, panel types and layout id differ from their defaults, so a
    // Save that wrote defaults would be noticed. The default panel types stay untouched and must
    // come out as 0 4 2 6.
    CMainFrameLayout layout;
    layout.m_framePlacement = Placement(10, 20, 910, 720);
    layout.m_bObjectsManagerShown = 0;
    layout.m_bMonitorShown = 1;
    layout.m_nObjectsManagerSplitterPos = 123;
    layout.m_panelTypes = {6, 5, 4, 3};
    layout.m_nLayoutId = 2;
    layout.m_nDefaultLayoutId = 1;
    layout.m_bControlBar = 0;
    ASSERT_TRUE(layout.Save(m_store, kSection, "Layout", kScreen));

    // Objects manager first, monitor second.
    EXPECT_EQ(Get("-Flags"), "0 1");
    // The maximised position comes before the minimised one.
    EXPECT_EQ(Get("-Frame"), "44 0 1 -1 -1 -8 -8 10 20 910 720");
    // A placement that was never set is written as eleven zeros, not left out.
    EXPECT_EQ(Get("-ObjMgr"), "0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(m_store.GetProfileInt(kSection, "Layout-ObjMgrSplitterPos", 0), 123u);
    EXPECT_EQ(Get("-PanelTypes"), "6 5 4 3");
    EXPECT_EQ(Get("-DefaultPanelTypes"), "0 4 2 6");
    EXPECT_EQ(Get("-PanelLayoutIds"), "2 1");
    EXPECT_EQ(Get("-ScreenSize"), "1280 1024");
    EXPECT_EQ(Get("-ControlBar"), "0");
    for (const char* suffix : {"-Monitor", "-STLImportWindow", "-Tunewell"})
        EXPECT_EQ(Get(suffix), "0 0 0 0 0 0 0 0 0 0 0") << suffix;
}

TEST_F(CMainFrameLayoutTest, RoundTripOnTheSameScreenKeepsEverythingButTheMonitor)
{
    CMainFrameLayout layout;
    layout.m_framePlacement = Placement(10, 20, 910, 720);
    layout.m_objectsManagerPlacement = Placement(1, 2, 3, 4);
    layout.m_optimiserPlacement = Placement(5, 6, 7, 8);
    layout.m_bObjectsManagerShown = 0;
    // Save writes this flag as 1, so the 0 read back below is the work of Load.
    layout.m_bMonitorShown = 1;
    layout.m_panelTypes = {1, 3, 5, 6};
    layout.m_defaultPanelTypes = {6, 6, 6, 6};
    layout.m_nLayoutId = 4;
    layout.m_nDefaultLayoutId = 3;
    ASSERT_TRUE(layout.Save(m_store, kSection, "Layout", kScreen));

    const CMainFrameLayout back = Loaded();
    EXPECT_EQ(back.m_framePlacement, layout.m_framePlacement);
    EXPECT_EQ(back.m_objectsManagerPlacement, layout.m_objectsManagerPlacement);
    EXPECT_EQ(back.m_optimiserPlacement, layout.m_optimiserPlacement);
    EXPECT_EQ(back.m_bObjectsManagerShown, 0);
    // The convergence monitor is never reopened at start-up.
    EXPECT_EQ(back.m_bMonitorShown, 0);
    EXPECT_EQ(back.m_panelTypes, layout.m_panelTypes);
    EXPECT_EQ(back.m_defaultPanelTypes, layout.m_defaultPanelTypes);
    EXPECT_EQ(back.m_nLayoutId, 4);
    EXPECT_EQ(back.m_nDefaultLayoutId, 3);
}

TEST_F(CMainFrameLayoutTest, PlacementWithTenNumbersRestoresNoPositionForThatWindow)
{
    // The size must match the test screen; otherwise the positions would be dropped for that
    // reason and the count of numbers would go untested.
    Put("-ScreenSize", "1280 1024");
    // The eleventh number, the bottom edge, is missing. The whole placement stays empty instead of
    // being filled in part, and the values after it still load.
    Put("-Frame", "44 0 1 -1 -1 -8 -8 10 20 910");
    Put("-ObjMgr", "44 0 1 -1 -1 -8 -8 1 2 3 4");
    Put("-PanelLayoutIds", "1 2");
    const CMainFrameLayout layout = Loaded();
    EXPECT_FALSE(CMainFrameLayout::IsValid(layout.m_framePlacement));
    EXPECT_EQ(layout.m_framePlacement, WINDOWPLACEMENT());
    EXPECT_EQ(layout.m_objectsManagerPlacement, Placement(1, 2, 3, 4));
    EXPECT_EQ(layout.m_nLayoutId, 1);
    EXPECT_EQ(layout.m_nDefaultLayoutId, 2);
}

TEST_F(CMainFrameLayoutTest, ScreenOfAnotherSizeDropsPositionsAndShowsTheObjectsManager)
{
    // These flags ask for a hidden objects manager, but the mismatch of 1920 x 1080 with 1280 x
    // 1024 overrides them.
    Put("-Flags", "0 0");
    Put("-Frame", "44 0 1 -1 -1 -8 -8 10 20 910 720");
    Put("-ScreenSize", "1920 1080");
    Put("-PanelTypes", "6 6 6 6");
    const CMainFrameLayout layout = Loaded();
    EXPECT_FALSE(CMainFrameLayout::IsValid(layout.m_framePlacement));
    EXPECT_EQ(layout.m_bObjectsManagerShown, 1);
    // The panels are no positions: they stay.
    EXPECT_EQ(layout.m_panelTypes, (std::array<int, 4>{6, 6, 6, 6}));
}

TEST_F(CMainFrameLayoutTest, PartialAndDamagedValuesKeepWhatTheyDoNotName)
{
    struct TCase
    {
        const char* panelTypes;
        std::array<int, 4> expected;
    };
    // Numbers replace the defaults 0 4 2 6 from the left until the text ends or stops being a
    // number. "3 x 1 1" therefore changes only the first panel, and a fifth number is ignored. 9
    // and -1 are taken as they stand.
    const TCase cases[] = {
        {"6 6", {6, 6, 2, 6}},
        {"", {0, 4, 2, 6}},
        {"3 x 1 1", {3, 4, 2, 6}},
        {"1 2 3 4 5", {1, 2, 3, 4}},
        {"9 -1", {9, -1, 2, 6}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.panelTypes);
        Put("-PanelTypes", c.panelTypes);
        EXPECT_EQ(Loaded().m_panelTypes, c.expected);
    }
}

TEST_F(CMainFrameLayoutTest, MissingFlagsOnTheSameScreenHideTheObjectsManager)
{
    // With a matching size the missing flags read as hidden, although the record's default is
    // shown; control bar and splitter keep their defaults.
    Put("-ScreenSize", "1280 1024");
    const CMainFrameLayout layout = Loaded();
    EXPECT_EQ(layout.m_bObjectsManagerShown, 0);
    EXPECT_EQ(layout.m_bControlBar, 1);
    EXPECT_EQ(layout.m_nObjectsManagerSplitterPos, -1);
}

TEST_F(CMainFrameLayoutTest, OnlyProfilesFromVersion4_00_0101UpToOurOwnAreRead)
{
    const std::uint32_t own = MakePackedVersion(21, 0, 100);
    struct TCase
    {
        std::uint32_t stored;
        bool read;
    };
    // Both ends of the range are included: 4.0.101 and 21.0.100 are read, while their neighbours
    // 4.0.100 and 21.0.101 are refused.
    const TCase cases[] = {
        {0, false},
        {MakePackedVersion(4, 0, 100), false},
        {MakePackedVersion(4, 0, 101), true},
        {own, true},
        {MakePackedVersion(21, 0, 101), false},
    };
    Put("-ScreenSize", "1280 1024");
    Put("-PanelLayoutIds", "3 0");
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(m_store.WriteProfileInt("CurrentVersion", "VersionNumber",
                                            static_cast<int>(c.stored)));
        CMainFrameLayout layout;
        // The preset 2 separates three outcomes: 3 means the profile was read, 0 means the record
        // was reset, and 2 would mean it was left untouched.
        layout.m_nLayoutId = 2;
        EXPECT_EQ(layout.LoadIfCompatible(m_store, own, kScreen), c.read);
        EXPECT_EQ(layout.m_nLayoutId, c.read ? 3 : 0);
    }
}
} // namespace
