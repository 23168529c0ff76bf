// The toolkit's page set-up on the wxWidgets back end: the wx application registers it, and
// every print preview starts from the orientation chosen last.
#include "platform/wx/CWxPageSetup.h"

#include "tests/platform/wx/WxTestApp.h"

#include "platform/TRegistry.h"
#include "platform/window/IWindowHost.h"

#include <gtest/gtest.h>

#include <wx/prntbase.h>

namespace
{
// Changes the one page set-up that the whole program shares and reads the effect from the page
// size a real preview frame draws. SetUp keeps the orientation and TearDown puts it back, so a
// test's choice does not leak into the next.
class CWxPageSetupGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()); }
    void SetUp() override { m_before = PageSetup().GetPrintData().GetOrientation(); }
    void TearDown() override { PageSetup().GetPrintData().SetOrientation(m_before); }
    static CWxPageSetup& PageSetup() { return CWxPageSetup::Program(); }

    /// The page a print preview draws, its frame closed again.
    static TPrintPage PreviewPage()
    {
        TPrintPage drawn;
        const bool shown = TRegistry<IWindowHost>::Get().PrintPage(
            "page set-up", [&](CDC&, const TPrintPage& page) { drawn = page; }, true, nullptr);
        EXPECT_TRUE(shown);
        // The callback runs when the frame paints, which may be after PrintPage returns, so a
        // width above 0 marks the page as drawn.
        EXPECT_TRUE(WaitFor([&] { return drawn.width > 0; }));
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<wxPreviewFrame*>(top))
                frame->Close(true);
        // Close only schedules the deletion, which happens in the idle time WaitFor gives. The
        // callback refers to the local `drawn`, so the frame must be gone before this returns.
        EXPECT_TRUE(WaitFor(
            []
            {
                for (wxWindow* top : wxTopLevelWindows)
                    if (dynamic_cast<wxPreviewFrame*>(top))
                        return false;
                return true;
            }));
        return drawn;
    }

    wxPrintOrientation m_before = wxPORTRAIT;
};
} // namespace

TEST_F(CWxPageSetupGuiTest, TheApplicationRegistersTheToolkitsPageSetup)
{
    EXPECT_EQ(&TRegistry<IPageSetup>::Get(), static_cast<IPageSetup*>(&PageSetup()));
}

TEST_F(CWxPageSetupGuiTest, APreviewStartsFromTheOrientationChosenLast)
{
    // Whichever orientation is the default, one round differs from it, so a preview that ignored
    // the set-up would fail.
    for (const wxPrintOrientation orientation : {wxLANDSCAPE, wxPORTRAIT})
    {
        SCOPED_TRACE(orientation);
        PageSetup().GetPrintData().SetOrientation(orientation);
        const TPrintPage page = PreviewPage();
        EXPECT_EQ(page.width > page.height, orientation == wxLANDSCAPE)
            << page.width << " x " << page.height;
    }
}
