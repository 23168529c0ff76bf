// The GUI tests' pictures: what the screen shows of a window, saved as a PNG file. Apart from
// the shared header because it needs the drawing library's own header.
#include "tests/platform/wx/WxTestApp.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/graphics.h>

#include <cairo.h>

wxBitmap CaptureScreen(const wxRect& area)
{
    wxScreenDC screen;
    // The drawing library keeps a copy of the screen from the first read of it and hands that
    // out again, so every later capture of the process would show the first one's screen:
    // the screen has changed since, and the library is told so.
    if (wxGraphicsContext* context = screen.GetGraphicsContext())
        cairo_surface_mark_dirty(
            cairo_get_target(static_cast<cairo_t*>(context->GetNativeContext())));
    wxBitmap bitmap(area.GetSize());
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
    memory.SelectObject(wxNullBitmap);
    return bitmap;
}

void CaptureWindow(const wxWindow& window, const char* path)
{
    EXPECT_TRUE(CaptureScreen(window.GetScreenRect()).SaveFile(path, wxBITMAP_TYPE_PNG));
}
