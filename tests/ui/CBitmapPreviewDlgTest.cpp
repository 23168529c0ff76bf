// The preview dialog on the headless host: its client area becomes the picture's size, the
// picture's window fills it, and the window grows or shrinks about its centre (half of the
// difference on each side); without a picture nothing moves.
#include "ui/CBitmapPreviewDlg.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct TShown
{
    CRect window;
    CRect client;
    CRect picture;
};

/// Runs the dialog with a picture of the size (none for 0 x 0) and notes what it showed.
TShown ShowPreview(CHeadlessHost& host, int width, int height)
{
    CBitmapPreviewDlg dialog(nullptr);
    if (width > 0)
    {
        auto bitmap = std::make_unique<CBitmap>();
        EXPECT_TRUE(bitmap->CreateCompatibleBitmap(nullptr, width, height));
        dialog.SetBitmap(std::move(bitmap));
    }
    TShown shown;
    bool ran = false;
    host.OnModal(
        [&](CDialog& d)
        {
            ran = true;
            d.GetWindowRect(&shown.window);
            d.GetClientRect(&shown.client);
            CWnd* picture = d.GetDlgItem(CBitmapPreviewDlg::IDC_PICTURE);
            ASSERT_NE(picture, nullptr);
            picture->GetWindowRect(&shown.picture);
            d.ScreenToClient(&shown.picture);
            d.EndDialog(IDCANCEL);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(ran) << "the dialog was not shown";
    return shown;
}
} // namespace

TEST(CBitmapPreviewDlgTest, TheClientAreaTakesThePicturesSizeAboutTheCentre)
{
    CHeadlessHost host;
    host.Install();
    const TShown plain = ShowPreview(host, 0, 0);
    EXPECT_EQ(plain.picture.Size(), CSize(0, 0));
    const struct
    {
        const char* what;
        int width, height;
    } cases[] = {
        {"larger than the window", 367, 245},
        {"smaller than the window", 21, 13},
        {"an odd difference", 366, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TShown shown = ShowPreview(host, c.width, c.height);
        EXPECT_EQ(shown.client.Size(), CSize(c.width, c.height));
        EXPECT_EQ(shown.picture, CRect(0, 0, c.width, c.height));
        const int dx = c.width - plain.client.Width();
        const int dy = c.height - plain.client.Height();
        EXPECT_EQ(shown.window.left, plain.window.left - dx / 2);
        EXPECT_EQ(shown.window.right, plain.window.right + (dx - dx / 2));
        EXPECT_EQ(shown.window.top, plain.window.top - dy / 2);
        EXPECT_EQ(shown.window.bottom, plain.window.bottom + (dy - dy / 2));
    }
}
