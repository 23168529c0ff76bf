// ViewerGuiSupport: what the viewer's GUI tests share: the real program started on a plot file
// of a block in the middle cell of a 3 x 3 x 3 domain, and what the X server shows (the pixels
// of a screen rectangle, the whole screen as a picture file to look at).
#pragma once

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/gdicmn.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace quenvale_gui
{
/// The strip's 3-D frame: its window, its scene view and the view's canvas (the frame's first
/// child); null from the first part that is missing on.
struct TModelFrame
{
    quenvale::CWxFloatingFrame* window = nullptr;
    CPlot3DViewScene* view = nullptr;
    wxWindow* canvas = nullptr;
};

/// Makes the 3-D frame through the main frame, as its command does.
inline TModelFrame CreateModelFrame(quenvale::CWxMainFrame& strip)
{
    TModelFrame made;
    CFloatingFrame* frame = strip.GetFrame().CreateModelFrame();
    made.window = frame ? dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow()) : nullptr;
    made.view = made.window ? made.window->GetSceneView() : nullptr;
    if (made.view && !made.window->GetChildren().empty())
        made.canvas = made.window->GetChildren().front();
    return made;
}

/// The pixels of a screen rectangle, row by row (0xRRGGBB).
inline std::vector<std::uint32_t> GrabScreen(const wxRect& rect)
{
    std::vector<std::uint32_t> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return pixels;
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                              static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (image)
    {
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x)
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

/// The whole screen as a binary PPM, to look at.
inline void SaveWholeScreen(const std::string& path)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    XCloseDisplay(display);
    const std::vector<std::uint32_t> pixels =
        GrabScreen(wxRect(0, 0, attributes.width, attributes.height));
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << attributes.width << " " << attributes.height << "\n255\n";
    for (const std::uint32_t p : pixels)
    {
        out.put(static_cast<char>((p >> 16) & 0xFF));
        out.put(static_cast<char>((p >> 8) & 0xFF));
        out.put(static_cast<char>(p & 0xFF));
    }
}

/// The block model: T at every node, the block over the middle cell, no surface values.
inline TPlotFileModel BlockModel(float t = 300.0f)
{
    using namespace plotfile_test;
    TPlotFileModel model = SmallModel();
    model.grids[0].axes = {std::vector<float>{0, 1, 2, 3}, std::vector<float>{0, 1, 2, 3},
                           std::vector<float>{0, 1, 2, 3}};
    model.steps[0].fields = {{1, {{1, NodeValues(4, 4, 4, t)}}}};
    TPlotComponentRecord block = Component(0, 1, "block");
    block.box = {2, 3, 2, 3, 2, 3};
    model.components = {block};
    model.steps[0].surfaceValues = {{}};
    model.steps[0].deviceParams = {{}};
    return model;
}

/// The real program's application object and main frame, on the toolkit.
class CViewerGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        SetCurrentStringTable("quenvale");
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5);
        if (m_viewer)
            m_viewer->ExitInstance();
    }
    /// Starts the program with its main frame shown and opens the model.
    void StartOn(const TPlotFileModel& model)
    {
        const std::string path = (m_folder.Path() / "block.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        StartOnFile(path);
    }
    /// Starts the program with its main frame shown and opens the plot file.
    void StartOnFile(const std::string& path)
    {
        quenvale::TAppObjOptions options;
        options.configFolder = m_folder.Path() / "config";
        options.crashDataFolder = m_folder.Path() / "data";
        options.installCrashHandlers = false;
        options.socketPath = m_folder.Path() / "quenvale";
        m_viewer = std::make_unique<quenvale::CAppObj>(std::move(options));
        ASSERT_TRUE(m_viewer->InitInstance());
        m_frame = new quenvale::CWxMainFrame(*m_viewer);
        m_frame->Show();
        ASSERT_TRUE(m_viewer->OpenDocumentFile(path.c_str()));
        // An opened file brings up its 3-D, section and palette windows; these tests make the
        // windows they look at themselves, from the main window alone.
        m_frame->GetFrame().CloseFloatingFrames();
    }

    TempFolder m_folder;
    std::unique_ptr<quenvale::CAppObj> m_viewer;
    quenvale::CWxMainFrame* m_frame = nullptr;
};
} // namespace quenvale_gui
