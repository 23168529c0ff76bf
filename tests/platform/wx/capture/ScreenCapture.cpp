// The GUI tests' pictures: what the screen shows of a window, saved as a PNG file. Apart from
// the shared header because it needs the drawing library's own header.
#include "tests/platform/wx/WxTestApp.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/graphics.h>

#include <cairo.h>

void CaptureWindow(const wxWindow& window, const char* path)
{
    wxScreenDC screen;
    // The drawing library keeps a copy of the screen from the first read of it and hands that
    // out again, so every later capture of the process would show the first one's screen:
    // the screen has changed since, and the library is told so.
    if (wxGraphicsContext* context = screen.GetGraphicsContext())
        cairo_surface_mark_dirty(
            cairo_get_target(static_cast<cairo_t*>(context->GetNativeContext())));
    const wxRect rect = window.GetScreenRect();
    wxBitmap bitmap(rect.GetSize());
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(bitmap.SaveFile(path, wxBITMAP_TYPE_PNG));
}
