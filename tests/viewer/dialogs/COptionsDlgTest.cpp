// The Options window on the headless host over a document without a file: Preview on and
// off, OK, Cancel and Reset with the hints the views hear, the profile copy across showings,
// the page exchanges (sliders on their scales, the colours tree and tool, the palettes) and
// the document's toggle.
#include "viewer/dialogs/COptionsDlg.h"

#include "viewer/dialogs/SliderScales.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "viewer/settings/CAppProfile.h"
#include "viewer/settings/CPaletteTable.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "foundation/TDIBMem.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CSliderCtrl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Runs the Options window against a live profile, document and palette table owned by the fixture,
// and compares what the controls show with what the profile holds and which hints reach the views.
// With Preview on, a change goes to the profile and the views at once; with it off, it waits in
// the controls until OK or until Preview is switched on. Cancel puts back the settings held when
// the showing began. Tests that set up the profile do so before the window is opened or shown
// again, because that is when the pages load it.
constexpr std::uint32_t kHint3D = 0x100;
constexpr std::uint32_t kHintSection = 0x180;
// The values overlap: this one contains the bits of kHintSection, which in turn contains kHint3D.
// All five combined give 0x1084180, so the tests compare whole values and not single bits.
constexpr std::uint32_t kHintColors = 0x1000180;
constexpr std::uint32_t kHintPalette = 0x4000;
constexpr std::uint32_t kHintStreamlines = 0x80000;

// Keeps one entry per notification in order of arrival, so one combined hint can be told from five
// separate ones.
class COptionsHintRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint) override
    {
        m_hints.push_back(hint);
    }
    std::vector<std::uint32_t> m_hints;
};

class COptionsDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_doc.AddView(&m_views);
        // Three palettes: black to red, black to green, black to blue.
        TDIBMem bitmap;
        // One row per palette, three bytes per pixel.
        ASSERT_TRUE(bitmap.Create(CPaletteTable::kPaletteSize, 3, 24, 0));
        auto* bits = static_cast<BYTE*>(bitmap.GetInfo().bits);
        // Pixels are stored blue, green, red, so 2 - row picks red for row 0, green for row 1 and
        // blue for row 2. For row 1 and k = 10 the value 10 goes to stride + 31. The other two
        // bytes stay as Create left them.
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < CPaletteTable::kPaletteSize; ++k)
                bits[row * bitmap.GetInfo().stride + k * 3 + (2 - row)] = static_cast<BYTE>(k);
        m_palettes.Load(&bitmap, nullptr, 0);
        ASSERT_EQ(m_palettes.GetCount(), 3);
    }
    void TearDown() override
    {
        // The window goes first, while the host is still installed and the profile, document and
        // palettes it points to are alive.
        m_dlg.reset();
        // The recorder is destroyed before the document, so it must be taken off the document's
        // list here.
        m_doc.RemoveView(&m_views);
        m_host.Uninstall();
    }
    // The services lend pointers to fixture members and a callback that captures the fixture, so
    // they must not outlive the test.
    TOptionsServices Services()
    {
        TOptionsServices services;
        services.profile = &m_profile;
        services.document = &m_doc;
        services.palettes = &m_palettes;
        // Plays the application's part: the index is stored and the palette selected before the
        // views are told, so a view reacting to the hint finds the new palette in place.
        services.selectPalette = [this](int index)
        {
            m_profile.m_pMisc->m_paletteIndex = index;
            m_palettes.SelectPalette(index);
            m_doc.NotifyViews(nullptr, kHintPalette);
        };
        return services;
    }
    // Builds a window over the fixture's services and forgets the hints sent while it was being
    // created, so tests see just those caused by their own steps.
    COptionsDlg& Open(int page = -1)
    {
        m_dlg = std::make_unique<COptionsDlg>(Services(), page);
        EXPECT_TRUE(m_dlg->CreateCentered());
        m_views.m_hints.clear();
        return *m_dlg;
    }
    // Gives the page at an index whether or not it is the current one: 0 is the 3D view, 1 the
    // section view, 2 the colours and 3 the palettes.
    CWnd& Page(int index) { return *m_dlg->GetPage(index); }
    COptionsColorsPage& Colors() { return static_cast<COptionsColorsPage&>(Page(2)); }
    // Clicks only if the state differs, since a click toggles the box. Switching Preview on can
    // apply waiting changes and send hints, so a test that counts hints afterwards clears the
    // recorder first.
    void SetPreview(bool on)
    {
        if ((m_dlg->IsDlgButtonChecked(COptionsDlg::kPreview) == BST_CHECKED) != on)
            CHeadlessHost::Click(*m_dlg, COptionsDlg::kPreview);
        ASSERT_EQ(m_dlg->IsPreview(), on);
    }
    int SectionOpacity() const { return m_profile.m_pModelView->m_sectionOpacity; }
    // Reads the control and not the profile, so a test can see the two differ. The id must name a
    // slider on that page, as the cast is not checked.
    int SliderPos(int page, int id)
    {
        return static_cast<CSliderCtrl*>(Page(page).GetDlgItem(id))->GetPos();
    }

    CHeadlessHost m_host;
    // The live settings the window edits; tests write to them before opening and read them back
    // after each step.
    quenvale::CAppProfile m_profile;
    CPlot3DDoc m_doc;
    CPaletteTable m_palettes;
    COptionsHintRecorder m_views;
    std::unique_ptr<COptionsDlg> m_dlg;
};

TEST_F(COptionsDlgTest, OpensCentredWithPreviewOnAndThePagesOnTabs)
{
    COptionsDlg& dlg = Open(COptionsDlg::kPagePalette);
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_TRUE(dlg.IsPreview());
    EXPECT_EQ(dlg.GetCurrentPage(), COptionsDlg::kPagePalette);
    EXPECT_NE(dlg.GetProfileCopy(), nullptr);
    EXPECT_FALSE(dlg.IsApplied() || dlg.IsPending());
    // The Streamlines page opens at the sub-page asked for.
    ASSERT_NE(dlg.GetPage(COptionsDlg::kPageStreamlines), nullptr);
    // The second argument picks the sub-page; -1 asks for none.
    dlg.ShowPage(COptionsDlg::kPageStreamlines, 1);
    EXPECT_EQ(dlg.GetCurrentPage(), COptionsDlg::kPageStreamlines);
    EXPECT_EQ(static_cast<COptionsStreamtracePage*>(dlg.GetPage(COptionsDlg::kPageStreamlines))
                  ->GetCurrentSubPage(),
              1);
    dlg.ShowPage(COptionsDlg::kPage3DView, -1);
    EXPECT_EQ(dlg.GetCurrentPage(), COptionsDlg::kPage3DView);
    CRect rect;
    dlg.GetWindowRect(&rect);
    // Half of the space left over on the screen, in whole pixels, so an odd remainder rounds down
    // as long as the window fits.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - rect.Width()) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - rect.Height()) / 2);
}

TEST_F(COptionsDlgTest, PreviewSendsAtTheEndOfADragAndCancelTakesAllBackInOneBatch)
{
    COptionsDlg& dlg = Open();
    ASSERT_TRUE(CHeadlessHost::Slide(Page(0), COptions3DViewPage::kSectionOpacity, 40));
    EXPECT_EQ(SectionOpacity(), 40);
    // The whole drag gives a single hint, and just that of the page the slider is on.
    EXPECT_EQ(m_views.m_hints, std::vector<std::uint32_t>{kHint3D});
    EXPECT_TRUE(dlg.IsApplied());

    m_views.m_hints.clear();
    dlg.OnCancel();
    // 128 is the default the profile started with, taken back from the copy made for this showing.
    EXPECT_EQ(SectionOpacity(), 128);
    // One entry with all five groups combined, although only the 3D view was changed: Cancel
    // restores the settings as a whole.
    EXPECT_EQ(m_views.m_hints, std::vector<std::uint32_t>{kHint3D | kHintSection | kHintColors |
                                                          kHintPalette | kHintStreamlines});
    EXPECT_FALSE(dlg.IsShown());
}

TEST_F(COptionsDlgTest, PreviewOffWaitsForOkAndCancelThenChangesNothing)
{
    COptionsDlg& dlg = Open();
    SetPreview(false);
    ASSERT_TRUE(CHeadlessHost::Slide(Page(0), COptions3DViewPage::kSectionOpacity, 40));
    // The triad is shown by default, so this click asks for it to be hidden; the profile must
    // still say 1 until OK.
    CHeadlessHost::Click(Page(0), COptions3DViewPage::kAxesTriad);
    EXPECT_EQ(SectionOpacity(), 128);
    EXPECT_EQ(m_profile.m_pModelView->m_bShowAxesTriad, 1);
    EXPECT_TRUE(m_views.m_hints.empty());
    EXPECT_TRUE(dlg.IsPending());

    dlg.OnOK();
    EXPECT_EQ(SectionOpacity(), 40);
    EXPECT_EQ(m_profile.m_pModelView->m_bShowAxesTriad, 0);
    // OK writes page by page, which gives five separate hints, unlike the one combined hint of
    // Cancel.
    EXPECT_EQ(m_views.m_hints, (std::vector<std::uint32_t>{kHint3D, kHintSection, kHintColors,
                                                           kHintPalette, kHintStreamlines}));

    m_views.m_hints.clear();
    dlg.Show(-1, -1);
    // Nothing was applied in this showing, so Cancel neither changes the profile nor notifies the
    // views.
    dlg.OnCancel();
    EXPECT_EQ(SectionOpacity(), 40);
    EXPECT_TRUE(m_views.m_hints.empty());
}

TEST_F(COptionsDlgTest, SwitchingPreviewOnAppliesWhatWaited)
{
    COptionsDlg& dlg = Open();
    SetPreview(false);
    ASSERT_TRUE(CHeadlessHost::Slide(Page(0), COptions3DViewPage::kFogOpacity, 3));
    // The slider stands at 3 while the profile keeps its default of 8.
    EXPECT_EQ(m_profile.m_pModelView->m_fogOpacity, 8);
    SetPreview(true);
    EXPECT_EQ(m_profile.m_pModelView->m_fogOpacity, 3);
    // All five groups are sent although one slider moved, because switching Preview on applies
    // every page.
    EXPECT_EQ(m_views.m_hints.size(), 5u);
    EXPECT_TRUE(dlg.IsApplied());
    EXPECT_FALSE(dlg.IsPending());
    // Cancel takes it back.
    dlg.OnCancel();
    EXPECT_EQ(m_profile.m_pModelView->m_fogOpacity, 8);
}

TEST_F(COptionsDlgTest, CancelInALaterShowingKeepsWhatOkConfirmed)
{
    COptionsDlg& dlg = Open();
    ASSERT_TRUE(CHeadlessHost::Slide(Page(0), COptions3DViewPage::kSectionOpacity, 40));
    dlg.OnOK();
    // OK makes the previewed value final, so there is nothing left for a later Cancel to take
    // back.
    EXPECT_FALSE(dlg.IsApplied());
    EXPECT_EQ(SectionOpacity(), 40);

    dlg.Show(-1, -1);
    ASSERT_TRUE(CHeadlessHost::Slide(Page(0), COptions3DViewPage::kSectionOpacity, 90));
    EXPECT_EQ(SectionOpacity(), 90);
    dlg.OnCancel();
    // Back to 40 and not to the default 128: the copy Cancel uses belongs to the second showing,
    // which began after OK.
    EXPECT_EQ(SectionOpacity(), 40);
    // Cancel restores the profile but leaves the hidden controls alone, so the slider still stands
    // where it was dragged.
    EXPECT_EQ(SliderPos(0, COptions3DViewPage::kSectionOpacity), 90);
    // The next showing loads the settings again.
    dlg.Show(-1, -1);
    EXPECT_EQ(SliderPos(0, COptions3DViewPage::kSectionOpacity), 40);
}

TEST_F(COptionsDlgTest, ResetShowsTheDefaultsAndOkWritesThem)
{
    m_profile.m_pModelView->m_sectionOpacity = 50;
    m_profile.m_pSectionView->m_vectorsAlongX = 7;
    COptionsDlg& dlg = Open();
    SetPreview(false);
    // With Preview off, Reset fills the controls with the defaults and leaves the profile at 50
    // and 7.
    CHeadlessHost::Click(dlg, COptionsDlg::kReset);
    EXPECT_EQ(SliderPos(0, COptions3DViewPage::kSectionOpacity), 128);
    EXPECT_EQ(SliderPos(1, COptionsSectViewPage::kVectorsAlongX), 20);
    EXPECT_EQ(SectionOpacity(), 50);
    EXPECT_EQ(m_profile.m_pSectionView->m_vectorsAlongX, 7);
    EXPECT_TRUE(m_views.m_hints.empty());
    dlg.OnOK();
    EXPECT_EQ(SectionOpacity(), 128);
    EXPECT_EQ(m_profile.m_pSectionView->m_vectorsAlongX, 20);

    // With Preview on the defaults go out at once, in one batch.
    m_profile.m_pModelView->m_sectionOpacity = 60;
    // Showing the window again takes in the 60 just written, which is the value Cancel has to
    // return to at the end.
    dlg.Show(-1, -1);
    SetPreview(true);
    // Switching Preview on may have sent hints of its own; dropping them leaves just those of
    // Reset.
    m_views.m_hints.clear();
    CHeadlessHost::Click(dlg, COptionsDlg::kReset);
    EXPECT_EQ(SectionOpacity(), 128);
    EXPECT_EQ(m_views.m_hints, std::vector<std::uint32_t>{kHint3D | kHintSection | kHintColors |
                                                          kHintPalette | kHintStreamlines});
    dlg.OnCancel();
    // The defaults were applied by Preview, yet Cancel still returns to the 60 held when this
    // showing began.
    EXPECT_EQ(SectionOpacity(), 60);
}

TEST_F(COptionsDlgTest, SectionSlidersUseTheirScales)
{
    m_profile.m_pSectionView->m_vectorSize = 1.0;
    m_profile.m_pSectionView->m_arrowheadSize = 0.5;
    COptionsDlg& dlg = Open(COptionsDlg::kPageSectionView);
    // Positions are not proportional to sizes: 25942 stands for 1.0, while 50000, less than twice
    // as far, stands for about 3.885.
    EXPECT_EQ(SliderPos(1, COptionsSectViewPage::kVectorSize), 25942);
    EXPECT_EQ(SliderPos(1, COptionsSectViewPage::kArrowheadSize), 20000);
    auto* count =
        static_cast<CSliderCtrl*>(Page(1).GetDlgItem(COptionsSectViewPage::kVectorsAlongY));
    // The count slider works in plain numbers, from 2 to 200.
    EXPECT_EQ(count->GetRangeMin(), 2);
    EXPECT_EQ(count->GetRangeMax(), 200);
    EXPECT_EQ(count->GetTics().size(), 9u);

    ASSERT_TRUE(CHeadlessHost::Slide(Page(1), COptionsSectViewPage::kVectorSize, 50000));
    // Compared with a tolerance because the size is worked out from a whole slider position and
    // the expected number is rounded.
    EXPECT_NEAR(m_profile.m_pSectionView->m_vectorSize, 3.885, 5e-4);
    EXPECT_EQ(m_views.m_hints, std::vector<std::uint32_t>{kHintSection});
    CHeadlessHost::Click(Page(1), COptionsSectViewPage::kGridSolver);
    EXPECT_EQ(m_profile.m_pSectionView->m_gridMode, 2);
    dlg.OnCancel();
    // Exact again, because the old value comes from the saved copy and is not worked out from the
    // slider position.
    EXPECT_DOUBLE_EQ(m_profile.m_pSectionView->m_vectorSize, 1.0);
    EXPECT_EQ(m_profile.m_pSectionView->m_gridMode, 0);
}

TEST_F(COptionsDlgTest, ColoursTreeFollowsTheSelectionAndWritesByPreview)
{
    COptionsDlg& dlg = Open(COptionsDlg::kPageColors);
    COptionsColorsPage& colors = Colors();
    CTreeCtrl& tree = colors.GetTree();
    const std::vector<HTREEITEM>& items = colors.GetColorItems();
    // Counts the colours alone; the group nodes above them are not in this list.
    ASSERT_EQ(items.size(), 19u);
    // The first colour is selected and shown; a group hides the tool.
    EXPECT_EQ(tree.GetSelectedItem(), items[0]);
    EXPECT_EQ(colors.GetTool().GetColor(), RGB(255, 255, 255));
    // The parent of a colour is a group, which has no colour of its own to edit.
    ASSERT_TRUE(
        CHeadlessHost::SelectNode(colors, COptionsColorsPage::kTree, tree.GetParentItem(items[0])));
    EXPECT_FALSE(colors.GetTool().GetArea().GetStyle() & WS_VISIBLE);
    // "Objects Manager" / "Text".
    ASSERT_TRUE(CHeadlessHost::SelectNode(colors, COptionsColorsPage::kTree, items[18]));
    EXPECT_TRUE(colors.GetTool().GetArea().GetStyle() & WS_VISIBLE);
    EXPECT_EQ(colors.GetTool().GetColor(), RGB(0, 0, 0));

    // With Preview: the field at once, the group's hint only.
    colors.GetTool().SetLightness(1.0);
    // Full lightness gives white whatever the hue, so the expected value does not depend on the
    // rest of the tool's state.
    EXPECT_EQ(m_profile.m_pModelView->m_objManTextColor, RGB(255, 255, 255));
    EXPECT_EQ(m_views.m_hints, std::vector<std::uint32_t>{kHint3D});
    EXPECT_EQ(tree.GetItemData(items[18]), RGB(255, 255, 255));
    // One image more than there are colours: a tree's state image 0 means no image, so the colour
    // at index i uses image i + 1. Item 18 therefore shows image 19, and item 7 below shows image
    // 8.
    EXPECT_EQ(colors.GetSwatches().GetImageCount(), 20);
    EXPECT_EQ(tree.GetItemStateImage(items[18]), 19);
    EXPECT_TRUE(dlg.IsApplied());

    // Without: only the item and its swatch; OK writes every colour.
    SetPreview(false);
    m_views.m_hints.clear();
    ASSERT_TRUE(CHeadlessHost::SelectNode(colors, COptionsColorsPage::kTree, items[7]));
    colors.GetTool().SetLightness(0.0);
    // The profile keeps the old background while the change waits in the tree item and its swatch.
    EXPECT_EQ(m_profile.m_pSectionView->m_backgroundColor, RGB(0, 192, 192));
    EXPECT_TRUE(m_views.m_hints.empty());
    EXPECT_TRUE(dlg.IsPending());
    const CImageEntry& swatch = colors.GetSwatches().GetImage(8);
    // Looks at column 5 of row 5, inside the swatch, for opaque black.
    EXPECT_EQ(swatch.pixels[5 * swatch.width + 5], 0xFF000000u);
    dlg.OnOK();
    EXPECT_EQ(m_profile.m_pSectionView->m_backgroundColor, RGB(0, 0, 0));
    EXPECT_EQ(m_views.m_hints, (std::vector<std::uint32_t>{kHint3D, kHintSection, kHintColors,
                                                           kHintPalette, kHintStreamlines}));
}

TEST_F(COptionsDlgTest, PaletteChoiceGoesThroughTheApplicationAndAnIndexPastTheTableStays)
{
    // The table holds three palettes, so 7 matches no row.
    m_profile.m_pMisc->m_paletteIndex = 7;
    COptionsDlg& dlg = Open(COptionsDlg::kPagePalette);
    CListBox& list = static_cast<COptionsPalettePage&>(Page(3)).GetList();
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    SetPreview(false);
    // Storing with no row selected must leave the index alone and not write LB_ERR over it.
    static_cast<COptionsPalettePage&>(Page(3)).Store();
    EXPECT_EQ(m_profile.m_pMisc->m_paletteIndex, 7);

    SetPreview(true);
    // Switching Preview on may notify the views, so the list is emptied before the choice under
    // test.
    m_views.m_hints.clear();
    ASSERT_TRUE(CHeadlessHost::Select(Page(3), COptionsPalettePage::kList, 2));
    EXPECT_EQ(m_profile.m_pMisc->m_paletteIndex, 2);
    // Shows that the choice went through the selectPalette callback, as the table itself was
    // switched and not just the index stored.
    EXPECT_EQ(m_palettes.GetCurrentIndex(), 2);
    EXPECT_EQ(m_views.m_hints, std::vector<std::uint32_t>{kHintPalette});
    dlg.OnCancel();
    // Cancel returns the stored index as it was, even though the table has no such palette.
    EXPECT_EQ(m_profile.m_pMisc->m_paletteIndex, 7);
}

TEST_F(COptionsDlgTest, PaletteRowsShowTheirStripAndTheCheckAtTheChoice)
{
    m_profile.m_pMisc->m_paletteIndex = 1;
    Open(COptionsDlg::kPagePalette);
    auto& page = static_cast<COptionsPalettePage&>(Page(3));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(nullptr, 300, 20));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // Selecting the bitmap makes the row paint into it, so its pixels can be read back.
    dc.SelectObject(&picture);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTBOX;
    // Row 1 is the black to green palette, and also the stored choice.
    item.itemID = 1;
    item.itemState = ODS_SELECTED;
    item.pDC = &dc;
    item.rcItem = CRect(0, 0, 300, 20);
    page.DrawRow(&item);
    // Asks the page where it puts the strip, so the test follows the layout instead of repeating
    // it.
    const CRect strip = COptionsPalettePage::StripRect(item.rcItem);
    // The left end shows the first palette entry, black, and a point just inside the right end the
    // last, full green.
    EXPECT_EQ(picture.GetPixelColor(strip.left, 10), RGB(0, 0, 0));
    EXPECT_EQ(picture.GetPixelColor(strip.right - 2, 10), RGB(0, 255, 0));
    // The check's stroke crosses the middle of its cell.
    bool checked = false;
    for (int y = 0; y < 20; ++y)
        checked = checked || picture.GetPixelColor(12, y) == RGB(0, 0, 0);
    EXPECT_TRUE(checked);
    // Painted over the same bitmap without the selected state, so the row must also clear the
    // check drawn before.
    item.itemState = 0;
    page.DrawRow(&item);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(picture.GetPixelColor(12, y), RGB(255, 255, 255));
}

TEST_F(COptionsDlgTest, DocumentTogglesOneWindowPerFile)
{
    // Gets one entry per factory call, so its size tells how many windows were made and its
    // content the page asked for.
    std::vector<int> madeOn;
    // A borrowed pointer: the document owns the window, so this is valid until the contents are
    // deleted.
    COptionsDlg* made = nullptr;
    m_doc.SetOptionsDialogFactory(
        [&](int page) -> std::unique_ptr<IOptionsDialog>
        {
            madeOn.push_back(page);
            auto dlg = std::make_unique<COptionsDlg>(Services(), page);
            // A window that could not be created is reported as null and is dropped here by its
            // unique_ptr.
            if (!dlg->CreateCentered())
                return nullptr;
            made = dlg.get();
            return dlg;
        });
    // The first request makes the window on its page, on the first sub-page.
    m_doc.ToggleOptionsDialog(COptionsDlg::kPagePalette, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(madeOn, std::vector<int>{COptionsDlg::kPagePalette});
    EXPECT_TRUE(m_doc.IsOptionsDialogShown());
    EXPECT_EQ(made->GetCurrentPage(), COptionsDlg::kPagePalette);
    // Shown: hidden; hidden: shown on the page asked for.
    m_doc.ToggleOptionsDialog(COptionsDlg::kPage3DView, -1);
    EXPECT_FALSE(m_doc.IsOptionsDialogShown());
    m_doc.ToggleOptionsDialog(COptionsDlg::kPageSectionView, -1);
    EXPECT_TRUE(m_doc.IsOptionsDialogShown());
    EXPECT_EQ(made->GetCurrentPage(), COptionsDlg::kPageSectionView);
    // Hides and then shows the window; with -1 for the page it comes back on the page it had.
    m_doc.ToggleOptionsDialog(-1, -1);
    m_doc.ToggleOptionsDialog(-1, -1);
    EXPECT_EQ(made->GetCurrentPage(), COptionsDlg::kPageSectionView);
    // All toggles so far reused the first window.
    EXPECT_EQ(madeOn.size(), 1u);
    // A file cleared takes the window with it.
    m_doc.DeleteContents();
    EXPECT_EQ(m_doc.GetOptionsDialog(), nullptr);
    m_doc.ToggleOptionsDialog(-1, -1);
    EXPECT_EQ(madeOn.size(), 2u);
    // Drops the second window while the host is still installed; TearDown resets just the
    // fixture's own m_dlg, which this test does not use.
    m_doc.DeleteContents();
}
} // namespace

namespace
{

// Tests the control's own visible style, so a control counts as shown even while the sub-page
// holding it is hidden.
bool Shown(CWnd& page, int id)
{
    return (page.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0;
}

COptionsStreamtracePage& Streamlines(COptionsDlg& dlg)
{
    return *static_cast<COptionsStreamtracePage*>(dlg.GetPage(COptionsDlg::kPageStreamlines));
}

TEST_F(COptionsDlgTest, StreamlineTypeDecidesWhatTheSubPagesShow)
{
    using TAppearance = COptionsStreamtracePageAppearance;
    using TAnimation = COptionsStreamtracePageAnimation;
    using TArrowheads = COptionsStreamtracePageArrowheads;
    // The three flags say which type the case stands for and are compared directly with the
    // visibility of that type's controls.
    struct TCase
    {
        int radio;
        const char* sizeLabel;
        const char* lengthLabel;
        const char* countLabel;
        bool line;
        bool ribbon;
        bool rod;
    } cases[] = {
        {COptionsStreamtracePage::kTypeLine,
         "Diameter:", "Particle Size:", "Number of Particles:", true, false, false},
        {COptionsStreamtracePage::kTypeRibbon,
         "Width:", "Ribbon Length:", "Number of Ribbons:", false, true, false},
        {COptionsStreamtracePage::kTypeRod, "Diameter:", "Rod Length:", "Number of Rods:", false,
         false, true},
    };
    COptionsDlg& dlg = Open(COptionsDlg::kPageStreamlines);
    COptionsStreamtracePage& page = Streamlines(dlg);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.radio);
        m_views.m_hints.clear();
        CHeadlessHost::Click(page, c.radio);
        // The stored type is the radio's distance from the line radio, so the radio ids have to
        // follow the order of the types.
        EXPECT_EQ(m_profile.m_pStreamtrace->m_streamlineType,
                  c.radio - COptionsStreamtracePage::kTypeLine);
        EXPECT_EQ(m_views.m_hints, std::vector<std::uint32_t>{kHintStreamlines});
        TAppearance& look = page.GetAppearance();
        EXPECT_EQ(look.GetDlgItemText(TAppearance::kSizeLabel), c.sizeLabel);
        EXPECT_EQ(Shown(look, TAppearance::kLineDiameter), c.line);
        EXPECT_EQ(Shown(look, TAppearance::kRibbonWidth), c.ribbon);
        EXPECT_EQ(Shown(look, TAppearance::kRodDiameter), c.rod);
        EXPECT_EQ(Shown(look, TAppearance::kRodEdges), c.rod);
        TAnimation& animation = page.GetAnimation();
        EXPECT_EQ(animation.GetDlgItemText(TAnimation::kSizeLabel), c.lengthLabel);
        EXPECT_EQ(animation.GetDlgItemText(TAnimation::kCountLabel), c.countLabel);
        EXPECT_EQ(Shown(animation, TAnimation::kParticleSize), c.line);
        // Ribbons and rods share one length slider, while lines have a particle size slider in its
        // place.
        EXPECT_EQ(Shown(animation, TAnimation::kRibbonRodLength), !c.line);
        EXPECT_EQ(Shown(page.GetArrowheads(), TArrowheads::kSpacing), c.line);
        EXPECT_EQ(Shown(page.GetArrowheads(), TArrowheads::kSpacingLabel), c.line);
    }
    // Arrowheads off: their controls are disabled; on with the line's colour: only the colour.
    TArrowheads& arrows = page.GetArrowheads();
    // Arrowheads are on by default, so the first click switches them off and the second on again.
    CHeadlessHost::Click(arrows, TArrowheads::kShow);
    EXPECT_EQ(m_profile.m_pStreamtrace->m_bShowArrowheads, 0);
    EXPECT_FALSE(arrows.GetDlgItem(TArrowheads::kSize)->IsWindowEnabled());
    EXPECT_FALSE(arrows.GetDlgItem(TArrowheads::kSameAsLine)->IsWindowEnabled());
    CHeadlessHost::Click(arrows, TArrowheads::kShow);
    EXPECT_TRUE(arrows.GetDlgItem(TArrowheads::kSize)->IsWindowEnabled());
    EXPECT_FALSE(arrows.GetDlgItem(TArrowheads::kColor)->IsWindowEnabled());
}

TEST_F(COptionsDlgTest, StreamlineCountAtItsMaximumAndTheColouringVariable)
{
    // A reference into the live profile: values set here are loaded when the window opens, and
    // later reads see what the pages wrote.
    CStreamtraceSettings& s = *m_profile.m_pStreamtrace;
    s.m_bUnlimitedCount = 0;
    s.m_particleCount = 30;
    s.m_scalarVariable = "T"; // the document has no file: no such variable
    s.m_streamlineType = 7;   // a stored type outside the three
    COptionsDlg& dlg = Open(COptionsDlg::kPageStreamlines);
    COptionsStreamtracePage& page = Streamlines(dlg);
    // A stored type of 7 leaves the radios unchosen, which the page reports as -1.
    EXPECT_EQ(page.GetType(), -1);
    using TAnimation = COptionsStreamtracePageAnimation;
    CWnd& animation = page.GetAnimation();
    EXPECT_EQ(static_cast<CSliderCtrl*>(animation.GetDlgItem(TAnimation::kCount))->GetPos(), 30);
    // At the right end the count means "all" and keeps its number; elsewhere it is the number.
    ASSERT_TRUE(CHeadlessHost::Slide(animation, TAnimation::kCount, TAnimation::kMaxCount));
    EXPECT_EQ(s.m_bUnlimitedCount, 1);
    // The number survives beside the "all" flag; moving to 12 below clears the flag and replaces
    // the number.
    EXPECT_EQ(s.m_particleCount, 30);
    ASSERT_TRUE(CHeadlessHost::Slide(animation, TAnimation::kCount, 12));
    EXPECT_EQ(s.m_bUnlimitedCount, 0);
    EXPECT_EQ(s.m_particleCount, 12);
    EXPECT_EQ(s.m_streamlineType, 7); // no radio chosen: the type stays
    // The variable the file lacks shows as the solid colour, whose button is then enabled.
    using TAppearance = COptionsStreamtracePageAppearance;
    CWnd& look = page.GetAppearance();
    auto* list = static_cast<CComboBox*>(look.GetDlgItem(TAppearance::kVariable));
    // With no file there are no variables to list, so the solid colour is the single entry and
    // gets selected in place of "T".
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_TRUE(look.GetDlgItem(TAppearance::kSolidColor)->IsWindowEnabled());
}

TEST_F(COptionsDlgTest, InjectorChangeAddsItsHint)
{
    COptionsDlg& dlg = Open(COptionsDlg::kPageStreamlines);
    CWnd& injector = Streamlines(dlg).GetInjector();
    auto* list =
        static_cast<CComboBox*>(injector.GetDlgItem(COptionsStreamtracePageInjector::kInjector));
    // Checked first, because entry 2 is read just below and needs three entries.
    ASSERT_EQ(list->GetCount(), 3);
    CString text;
    list->GetLBText(2, text);
    EXPECT_EQ(text, "Source + Sink");
    m_views.m_hints.clear();
    ASSERT_TRUE(CHeadlessHost::Select(injector, COptionsStreamtracePageInjector::kInjector, 1));
    EXPECT_EQ(m_profile.m_pStreamtrace->m_injectorType, 1);
    ASSERT_FALSE(m_views.m_hints.empty());
    // Looks at the last hint alone, since others may come before it. The extra bit joins the
    // streamlines hint, giving 0x4080000, which sets an injector change apart from a plain
    // streamline change.
    EXPECT_EQ(m_views.m_hints.back(), kHintStreamlines | 0x4000000u);
}

} // namespace
