// A result of our own for the tests of the bars that follow the current section: fields
// linear in x, y and z (so that a mean over a rectangle is the value at its centre) over three
// time steps; and the pixels of a colour in a bar's control as the headless host paints it.
#pragma once

#include "tests/viewer/reader/PlotFileSamples.h"

#include "foundation/TPoint3D.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CWnd.h"

namespace section_bar_test
{

using plotfile_test::NodeValues;

/// T and the vector V on one grid (x 0 0.5 1, y 0 1 2, z 0 1 2 3), three steps at 0.5, 1.5 and
/// 2.5 s; in step s every field is 100 s + its own base + 2x + 10y + 100z (node i + 10j + 100k).
inline TPlotFileModel ThreeStepModel()
{
    TPlotFileModel model;
    model.variables = {{"T", "", 7, 0, 3, {0, 0, 0}},
                       {"V_x", "", 7, 0, 3, {0, 0, 0}},
                       {"V_y", "", 7, 0, 3, {0, 0, 0}},
                       {"V_z", "", 7, 0, 3, {0, 0, 0}},
                       {"V", "", 7, 1, 3, {2, 3, 4}}};
    TPlotGrid grid;
    grid.id = 1;
    grid.axes = {std::vector<float>{0.0f, 0.5f, 1.0f}, std::vector<float>{0.0f, 1.0f, 2.0f},
                 std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}};
    model.grids.push_back(grid);
    for (int s = 0; s < 3; ++s)
    {
        TPlotStep step;
        step.time = 0.5f + static_cast<float>(s);
        for (int v = 1; v <= 4; ++v)
            step.fields.push_back(
                {v,
                 {{1, NodeValues(3, 3, 4, 100.0f * static_cast<float>(s) + 1000.0f * (v - 1))}}});
        model.steps.push_back(step);
    }
    return model;
}

/// A field's value at a point in step `s`: base + 100 s + 2x + 10y + 100z.
inline double FieldAt(double base, int s, const TPoint3D& p)
{
    return base + 100.0 * s + 2.0 * p.x + 10.0 * p.y + 100.0 * p.z;
}

/// The pixels of exactly `colour` in the control as painted over a grey background; -1 when
/// it cannot be painted.
inline int CountPainted(CWnd& dialog, int id, COLORREF colour)
{
    CWnd* control = dialog.GetDlgItem(id);
    CBitmap picture;
    if (!control || !CHeadlessHost::RenderWindow(*control, picture, RGB(128, 128, 128)))
        return -1;
    int count = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            count += (picture.GetPixelColor(x, y) & 0xFFFFFF) == colour;
    return count;
}

} // namespace section_bar_test
