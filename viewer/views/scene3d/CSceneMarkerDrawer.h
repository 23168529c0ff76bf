// CSceneMarkerDrawer: draws the 3-D view's small markers over the scene: the point marker, the
// distance measure and its snap points (invisible, for picking), monitor points and probes, the
// XY plots' sampling paths and the rotation's pivot. Each marker that can be picked goes into
// the view's pick list as it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CPlot3DDoc;
class CPlot3DViewScene;

/// One XY plot's sampling path as the 3-D view draws it: world points, each point's pick
/// object, the plot's pick object, line colour and width, the markers between two points, and
/// whether the plot is hidden.
struct TXyPlotPath
{
    std::vector<std::array<double, 3>> points;
    std::vector<const void*> pointTokens;
    const void* token = nullptr;
    std::uint32_t colour = 0;
    float width = 1.0f;
    int intermediateMarkers = 0;
    bool hidden = false;
};

class CSceneMarkerDrawer
{
public:
    explicit CSceneMarkerDrawer(CPlot3DViewScene& view) : m_view(view) {}
    CSceneMarkerDrawer(const CSceneMarkerDrawer&) = delete;
    CSceneMarkerDrawer& operator=(const CSceneMarkerDrawer&) = delete;

    /// The octahedron of the point marker around a scene point; d is the marker scale.
    void DrawMarker(const double p[3], double d) const;
    /// The measure's two points and the line between them, and the highlighted snap point.
    void DrawMeasureOverlay(double d) const;
    /// The monitor points and probes that are not hidden.
    void DrawPointMarkers(double d) const;
    /// The measure's snap points: invisible, but there for the selection buffer.
    void DrawMeasureVertices(double d) const;
    /// The sampling path of every single graph of the document, in the tree's order.
    static std::vector<TXyPlotPath> CollectXyPlotPaths(const CPlot3DDoc& doc);
    void DrawXyPlotPaths(double d) const;
    void DrawXyPlotPath(const TXyPlotPath& path, double d) const;
    /// The picture of the rotation's pivot, while a rotation drag is under way.
    void DrawPivotMarker() const;

private:
    CPlot3DViewScene& m_view;
};
