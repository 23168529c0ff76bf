// CSceneMarkUpDrawer: draws the mark-ups over the 3-D view's picture in the viewport's pixels
// after the scene (texts through bitmap glyph lists, lines and ellipses as line strips) and
// finds the mark-up under a client point for the drag of its handles.
#pragma once

#include "platform/paint/GdiTypes.h"

class CObjManLabel;
class CPlot3DViewScene;

class CSceneMarkUpDrawer
{
public:
    explicit CSceneMarkUpDrawer(CPlot3DViewScene& view) : m_view(view) {}
    CSceneMarkUpDrawer(const CSceneMarkUpDrawer&) = delete;
    CSceneMarkUpDrawer& operator=(const CSceneMarkUpDrawer&) = delete;

    /// The mark-ups over the picture, in the current viewport's pixels; glyphs scaled by
    /// `fontScale`. A picture drawn in tiles (`tiledSize` not empty) places them on the whole
    /// picture, the tile's lower-left pixel at `tileOrigin`; a picture for output shows no
    /// selection.
    void DrawLabels(double fontScale, CPoint tileOrigin, CSize tiledSize, bool output) const;
    /// The mark-up under a client point (the last drawn on top); null when none.
    CObjManLabel* FindMarkUpAt(CPoint point) const;

private:
    CPlot3DViewScene& m_view;
};
