// The image size dialog on the headless host: the size recomputed for each mode from the view,
// the fields enabled by mode, the height following a typed width with the aspect kept, and OK
// and Cancel.
#include "viewer/dialogs/CImageSizeDlg.h"

#include "viewer/settings/CImageSize.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
// Runs the image size dialog modally over one CImageSize and checks both the fields and what is
// left in the settings. Run opens the dialog for a view of a given size and dpi, lets the script
// act on it and returns the result of DoModal. The dialog works on the fixture's m_size, so a test
// sets the mode and size before Run and reads them after it. Each script closes the dialog with OK
// or Cancel as its last step.
class CImageSizeDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_host.Install(); }
    void TearDown() override { m_host.Uninstall(); }

    INT_PTR Run(int w, int h, int dpi, const std::function<void(CImageSizeDlg&)>& script)
    {
        CImageSizeDlg dialog(m_size, w, h, dpi);
        // The host passes a plain CDialog; the script gets the captured dialog instead, with its
        // own type.
        m_host.OnModal([&](CDialog&) { script(dialog); });
        return dialog.DoModal();
    }
    // Text that is not a number reads as 0, so it cannot match an expected size by accident.
    static int Shown(CImageSizeDlg& d, int id) { return atoi(d.GetDlgItemText(id).GetString()); }
    static bool Enabled(CImageSizeDlg& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }

    CHeadlessHost m_host;
    CImageSize m_size;
};

TEST_F(CImageSizeDlgTest, EachModeShowsItsSizeAndEnablesItsFields)
{
    struct TCase
    {
        int radio;
        int dpi;
        int width;
        int height;
        bool widthOn;
        bool heightOn;
    };
    // A 1000 × 500 view: f = (47.5 + 1040) × 1.1 / 1000 = 1.19625.
    const TCase cases[] = {
        {CImageSizeDlg::kScreen, 96, 1196, 598, false, false},
        {CImageSizeDlg::kPrint, 96, 3588, 1794, false, false},
        {CImageSizeDlg::kPrint, 120, 2392, 1196, false, false},
        // Custom keeps the typed width; the kept aspect gives the height from it.
        {CImageSizeDlg::kCustom, 96, 3588, 1794, true, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.radio);
        // The dialog writes into the settings even when cancelled, so each case starts from fresh
        // ones.
        m_size = CImageSize();
        // Starting in the print mode gives the custom case its width: at 96 dpi the print size is
        // 3 × 1196 = 3588, where 3 is the whole part of 300 / 96. At 120 dpi the factor is 2,
        // which gives 2392.
        m_size.m_sizeMode = CImageSize::kPrint300Dpi;
        EXPECT_EQ(Run(1000, 500, c.dpi,
                      [&](CImageSizeDlg& d)
                      {
                          ASSERT_TRUE(CHeadlessHost::Click(d, c.radio));
                          EXPECT_EQ(Shown(d, CImageSizeDlg::kWidth), c.width);
                          EXPECT_EQ(Shown(d, CImageSizeDlg::kHeight), c.height);
                          EXPECT_EQ(Enabled(d, CImageSizeDlg::kWidth), c.widthOn);
                          // The aspect box goes with the width: both are on only in the custom
                          // mode.
                          EXPECT_EQ(Enabled(d, CImageSizeDlg::kKeepAspect), c.widthOn);
                          // Off in the custom mode too, because the aspect is kept by default and
                          // the height follows the width.
                          EXPECT_EQ(Enabled(d, CImageSizeDlg::kHeight), c.heightOn);
                          CHeadlessHost::Click(d, IDCANCEL);
                      }),
                  IDCANCEL);
        // A choice stays in the settings, also when the dialog is cancelled.
        EXPECT_EQ(m_size.m_sizeMode, c.radio - CImageSizeDlg::kScreen);
        EXPECT_EQ(m_size.m_width, c.width);
    }
}

TEST_F(CImageSizeDlgTest, ATypedWidthGivesTheHeightAtOnceWithTheAspectKept)
{
    m_size.m_sizeMode = CImageSize::kCustom;
    m_size.m_bKeepAspect = 1;
    EXPECT_EQ(Run(800, 600, 96,
                  [&](CImageSizeDlg& d)
                  {
                      ASSERT_TRUE(CHeadlessHost::Type(d, CImageSizeDlg::kWidth, "1000"));
                      // The view is 800 × 600, so the height is 0.75 of the width: 1000 gives 750,
                      // before OK is clicked.
                      EXPECT_EQ(Shown(d, CImageSizeDlg::kHeight), 750);
                      // Without the kept aspect the height is the user's.
                      ASSERT_TRUE(CHeadlessHost::Click(d, CImageSizeDlg::kKeepAspect));
                      EXPECT_TRUE(Enabled(d, CImageSizeDlg::kHeight));
                      ASSERT_TRUE(CHeadlessHost::Type(d, CImageSizeDlg::kWidth, "1200"));
                      EXPECT_EQ(Shown(d, CImageSizeDlg::kHeight), 750);
                      ASSERT_TRUE(CHeadlessHost::Click(d, CImageSizeDlg::kKeepAspect));
                      // Turning the aspect on again recomputes the height from the width at once:
                      // 1200 × 0.75 = 900.
                      EXPECT_EQ(Shown(d, CImageSizeDlg::kHeight), 900);
                      CHeadlessHost::Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_size.m_width, 1200);
    EXPECT_EQ(m_size.m_height, 900);
    EXPECT_EQ(m_size.m_bKeepAspect, 1);
}

TEST_F(CImageSizeDlgTest, AWidthThatDoesNotReadKeepsTheDialogOpen)
{
    m_size.m_sizeMode = CImageSize::kCustom;
    // With the aspect off, both numbers stand on their own and nothing is computed from the view.
    m_size.m_bKeepAspect = 0;
    m_size.m_width = 640;
    m_size.m_height = 480;
    int stillOpen = 0;
    EXPECT_EQ(Run(800, 600, 96,
                  [&](CImageSizeDlg& d)
                  {
                      ASSERT_TRUE(CHeadlessHost::Type(d, CImageSizeDlg::kWidth, "wide"));
                      CHeadlessHost::Click(d, IDOK);
                      // Noted between the two clicks, since the window is gone once Run returns.
                      stillOpen = d.GetSafeHwnd() != nullptr ? 1 : 0;
                      CHeadlessHost::Click(d, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_EQ(stillOpen, 1);
    // The unreadable text did not reach the settings, neither as 0 nor as part of a new size.
    EXPECT_EQ(m_size.m_width, 640);
    EXPECT_EQ(m_size.m_height, 480);
}
} // namespace
