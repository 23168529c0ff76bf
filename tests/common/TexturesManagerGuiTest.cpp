// The textures manager on the wxWidgets back end under a virtual display: a folder of four
// textures of four colours shows four thumbnails, each with its texture's colour in its centre
// (read back from the widget), and a picture of the dialog is saved for a look.
#include "common/textures/CTexturesManagerDlg.h"

#include "tests/common/textures/TexturesTestSupport.h"

#include "foundation/dialogs/WindowUtils.h"

#include "platform/window/CListCtrl.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/wx.h>

#include <array>
#include <filesystem>

namespace
{
using namespace textures_test;

/// A picture of one colour (red, green, blue bytes).
std::string WriteSolidPicture(const CScratchFolder& folder, const std::string& name,
                              std::array<std::uint8_t, 3> rgb)
{
    TDibImage image;
    image.Allocate(48, 40);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            std::uint8_t* p = image.PixelFromTop(x, y);
            p[0] = rgb[2];
            p[1] = rgb[1];
            p[2] = rgb[0];
        }
    const std::string path = folder.Path(name + ".bmp");
    WriteFile(path, WriteBmp24(image));
    return path;
}

/// The colour at the centre of each item's icon, as the widget shows it now.
std::vector<wxColour> IconCentres(wxListCtrl* list)
{
    const wxSize size = list->GetClientSize();
    wxBitmap shot(size);
    {
        wxMemoryDC memory(shot);
        wxClientDC window(list);
        memory.Blit(0, 0, size.x, size.y, &window, 0, 0);
    }
    const wxImage image = shot.ConvertToImage();
    std::vector<wxColour> colours;
    for (long i = 0; i < list->GetItemCount(); ++i)
    {
        wxRect icon;
        if (!list->GetItemRect(i, icon, wxLIST_RECT_ICON))
            return {};
        const wxPoint centre(icon.x + icon.width / 2, icon.y + icon.height / 2);
        if (!wxRect(size).Contains(centre))
            return {};
        colours.emplace_back(image.GetRed(centre.x, centre.y), image.GetGreen(centre.x, centre.y),
                             image.GetBlue(centre.x, centre.y));
    }
    return colours;
}

TEST(TexturesManagerGuiTest, ShowsAFolderOfFourTexturesAsThumbnails)
{
    ASSERT_TRUE(StartWxForTests());
    CTexturesManagerDlg::ForgetTreeState();
    CScratchFolder scratch;
    CTexturesLibsContainer container(nullptr, nullptr);
    container.SetTempFolder(scratch.Get().c_str());
    CTexturesLib* const library = container.NewLibrary();
    ASSERT_TRUE(library);
    CTexturesFolder* const folder = library->NewFolder(library, "Colours");
    const std::array<std::array<std::uint8_t, 3>, 4> colours = {
        {{220, 30, 30}, {30, 200, 40}, {40, 60, 230}, {240, 220, 20}}};
    const char* const names[] = {"Red", "Green", "Blue", "Yellow"};
    for (std::size_t i = 0; i < colours.size(); ++i)
        ASSERT_TRUE(container.AddTextureFromFile(
            folder, WriteSolidPicture(scratch, names[i], colours[i]).c_str()));

    CTexturesManagerDlg dlg(&container, nullptr);
    std::vector<wxColour> seen;
    bool selected = false;
    int count = 0;
    wxTimer guard;
    const std::filesystem::path picture = ScreenshotPath(scratch.Get(), "textures-manager.png");
    guard.Bind(wxEVT_TIMER,
               [&](wxTimerEvent&)
               {
                   // The picture of a failure helps as much as that of a success.
                   if (wxWindow* top = CWxHost::WindowOf(dlg.GetPeer()))
                       CaptureWindow(*top, picture.string().c_str());
                   dlg.EndDialog(IDCANCEL);
               });
    wxTimer poll;
    poll.Bind(wxEVT_TIMER,
              [&](wxTimerEvent&)
              {
                  wxWindow* top = CWxHost::WindowOf(dlg.GetPeer());
                  if (!top || !top->IsShownOnScreen())
                      return;
                  if (!selected)
                  {
                      selected = true;
                      dlg.GetTree().SelectItem(TreeFindItemByData(
                          dlg.GetTree().m_hWnd, reinterpret_cast<DWORD_PTR>(folder)));
                      return;
                  }
                  auto* list = dynamic_cast<wxListCtrl*>(CWxHost::WindowOf(dlg.GetList().GetPeer()));
                  if (!list)
                      return;
                  seen = IconCentres(list);
                  count = dlg.GetList().GetItemCount();
                  for (std::size_t i = 0; i < colours.size(); ++i)
                      if (seen.size() != colours.size() || seen[i].Red() != colours[i][0] ||
                          seen[i].Green() != colours[i][1] || seen[i].Blue() != colours[i][2])
                          return;
                  poll.Stop();
                  CaptureWindow(*top, picture.string().c_str());
                  dlg.EndDialog(IDOK);
              });
    // The bound of the wait: a loaded machine or an instrumented build draws slowly.
    guard.StartOnce(60000);
    poll.Start(50);
    EXPECT_EQ(dlg.DoModal(), IDOK) << "the thumbnails never showed their colours";
    guard.Stop();
    poll.Stop();
    EXPECT_EQ(count, 4);
    ASSERT_EQ(seen.size(), colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(seen[i].Red(), colours[i][0]);
        EXPECT_EQ(seen[i].Green(), colours[i][1]);
        EXPECT_EQ(seen[i].Blue(), colours[i][2]);
    }
}
} // namespace
