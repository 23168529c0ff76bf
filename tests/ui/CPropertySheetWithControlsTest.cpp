// The sheet with its own buttons: placed right to left along the bottom, the standard
// buttons hidden on a modal sheet, room made on a modeless one, and clicks sent to the sheet.
#include "ui/CPropertySheetWithControls.h"

#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CPropertyPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records the ids of the added buttons as their commands arrive, so that a test can compare the
// order of clicks. Both tests add the buttons before the window exists and then measure them in
// client coordinates: the modal sheet from a handler that runs during DoModal, the modeless one
// after CreateSheet.
class CButtonSheet : public CPropertySheetWithControls
{
public:
    using CPropertySheetWithControls::CPropertySheetWithControls;
    std::vector<UINT> m_commands;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
    {
        // A non-null pInfo means the framework is only looking for a handler, not carrying out the
        // command; recording that would count clicks nobody made. Other ids go on to the base
        // class.
        if (nCode == CN_COMMAND && !pInfo && (nID == 100 || nID == 101))
        {
            m_commands.push_back(nID);
            return TRUE;
        }
        return CPropertySheetWithControls::OnCmdMsg(nID, nCode, pExtra, pInfo);
    }
};

class CPropertySheetWithControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        CDialogTemplate page = CDialogTemplate::Parse(
            R"({"id": 9200, "caption": "General", "style": ["child"], "controls": [
                  {"id": 10, "kind": "edit"}]})",
            "inline");
        CDialogTemplate::Register(page);
    }
    CHeadlessHost m_host;
    // Paired with m_captions by index. The order also sets the place: the first button sits
    // rightmost.
    const int m_ids[2] = {100, 101};
    const char* const m_captions[2] = {"Close", "Reset"};
};

TEST_F(CPropertySheetWithControlsTest, ModalSheetShowsItsButtonsInsteadOfTheStandardOnes)
{
    CPropertyPage page(9200);
    CButtonSheet sheet(CString("Options"));
    sheet.AddPage(&page);
    sheet.AddButtons(2, m_ids, m_captions);
    // Has to be set before DoModal, which does not return until the sheet has closed.
    m_host.OnModal(
        [&](CDialog& d)
        {
            for (const int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), ID_APPLY_NOW})
            {
                CWnd* standard = d.GetDlgItem(id);
                // A standard button may be absent or hidden; both are accepted.
                EXPECT_TRUE(!standard || !standard->IsWindowVisible()) << id;
            }
            CWnd* close = d.GetDlgItem(100);
            CWnd* reset = d.GetDlgItem(101);
            ASSERT_TRUE(close && reset);
            EXPECT_EQ(close->GetWindowText(), "Close");
            CRect client, closeRect, resetRect;
            d.GetClientRect(&client);
            close->GetWindowRect(&closeRect);
            reset->GetWindowRect(&resetRect);
            // GetWindowRect answers in screen coordinates, so both rectangles are converted before
            // being compared with the client area.
            d.ScreenToClient(&closeRect);
            d.ScreenToClient(&resetRect);
            // For a client width w, Close covers w - 89 to w - 14, and Reset ends 8 pixels further
            // left, at w - 97.
            EXPECT_EQ(closeRect.right, client.right - 14);
            EXPECT_EQ(closeRect.bottom, client.bottom - 14);
            EXPECT_EQ(closeRect.Width(), 75);
            EXPECT_EQ(closeRect.Height(), 23);
            EXPECT_EQ(resetRect.right, closeRect.left - 8);
            // Clicked against the order of adding, so that the recorded 101, 100 can only come
            // from the clicks.
            EXPECT_TRUE(CHeadlessHost::Click(d, 101));
            EXPECT_TRUE(CHeadlessHost::Click(d, 100));
        });
    sheet.DoModal();
    EXPECT_EQ(sheet.m_commands, (std::vector<UINT>{101, 100}));
    EXPECT_EQ(sheet.GetButtonCount(), 2);
}

TEST_F(CPropertySheetWithControlsTest, ModelessSheetGrowsForItsButtons)
{
    CPropertyPage page(9200);
    // A sheet with the same page but no added buttons gives the height to compare with.
    CPropertySheet plain(CString("Plain"));
    plain.AddPage(&page);
    ASSERT_TRUE(plain.CreateSheet());
    CRect plainRect;
    plain.GetWindowRect(&plainRect);
    plain.DestroyWindow();

    CPropertyPage page2(9200);
    CButtonSheet sheet(CString("Grid"));
    sheet.AddPage(&page2);
    sheet.AddButtons(2, m_ids, m_captions);
    // Replaces the 75 by 23 size and the gap of 8 seen in the modal test, and comes before
    // CreateSheet so that the layout uses it.
    sheet.SetButtonSize(90, 25, 6);
    ASSERT_TRUE(sheet.CreateSheet());
    CRect rect;
    sheet.GetWindowRect(&rect);
    // At least 39 pixels taller than the plain sheet; a lower bound, not the exact growth.
    EXPECT_GE(rect.Height(), plainRect.Height() + 14 + 6 + 25 - 6);
    CRect client, reset;
    sheet.GetClientRect(&client);
    sheet.GetDlgItem(101)->GetWindowRect(&reset);
    sheet.ScreenToClient(&reset);
    // Reset is second from the right, so it ends one button and one gap inside the margin: 14 + 96
    // = 110 pixels from the edge.
    EXPECT_EQ(reset.right, client.right - 14 - (90 + 6));
    EXPECT_EQ(reset.Width(), 90);
    sheet.DestroyWindow();
}
} // namespace
