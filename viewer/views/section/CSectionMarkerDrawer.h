// CSectionMarkerDrawer: draws the section view's marks over its picture: the information area,
// the probes, the extremes' markers, the axes indicator and the cursor cross.
#pragma once

class CDC;
class CPlot3DViewSection;

class CSectionMarkerDrawer
{
public:
    explicit CSectionMarkerDrawer(CPlot3DViewSection& view) : m_view(view) {}
    CSectionMarkerDrawer(const CSectionMarkerDrawer&) = delete;
    CSectionMarkerDrawer& operator=(const CSectionMarkerDrawer&) = delete;

    void DrawInfoArea(CDC& dc);
    void DrawProbes(CDC& dc);
    void DrawMinMaxMarkers(CDC& dc);
    void DrawAxesIndicator(CDC& dc);
    /// The cursor cross with its vector mark, drawn over the composed picture (an overlay of
    /// the window, repainted from the composition when it moves).
    void DrawCursorCross(CDC& dc);

private:
    CPlot3DViewSection& m_view;
};
