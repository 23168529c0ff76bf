// What a 3-D panel shows, for the GUI tests: one frame drawn and read back from the window's
// own buffer, top row first.
#pragma once

#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CProjPanelView.h"

#include "app/CAppObj.h"

#include "views/model3d/C3DView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

struct TPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // top row first
};

/// The 3-D view of the main window's active panel; null when the window or panel has none.
inline C3DView* ActivePanel3DView(CAppObj& app)
{
    auto* main = dynamic_cast<CMainFrameWnd*>(app.GetUiMainWnd());
    auto* panel = main ? dynamic_cast<CProjPanelView*>(main->GetActiveProjView()) : nullptr;
    return panel ? dynamic_cast<C3DView*>(&panel->GetView()) : nullptr;
}

/// The current context's back buffer over the view's frame viewport, top row first.
inline TPicture ReadBack(const C3DViewBase& view)
{
    TPicture picture;
    const int* viewport = view.GetFrameViewport();
    picture.width = viewport[2];
    picture.height = viewport[3];
    std::vector<unsigned char> rows(static_cast<std::size_t>(picture.width) * picture.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    picture.rgb.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(rows.data() + stride * static_cast<std::size_t>(picture.height - 1 - y), stride,
                    picture.rgb.data() + stride * static_cast<std::size_t>(y));
    return picture;
}

/// What the panel shows: one frame drawn and read back from the window's own buffer.
inline TPicture Grab(C3DView& view)
{
    if (!view.MakeCurrent())
        return TPicture();
    view.SetupProjection();
    view.DrawFrame();
    glFinish();
    return ReadBack(view);
}

/// How many pixels differ between two pictures of one panel.
inline int CountChangedPixels(const TPicture& a, const TPicture& b)
{
    int count = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2])
            ++count;
    return count;
}
