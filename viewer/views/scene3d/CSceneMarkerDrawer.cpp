// CSceneMarkerDrawer: the small markers drawn over the 3-D view's scene.
#include "viewer/views/scene3d/CSceneMarkerDrawer.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/views/scene3d/TDragRotation.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CDistanceMeasure.h"
#include "viewer/fields/CProbe.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace
{
/// GL state every overlay sets up: smooth lines, blending by alpha; restored by the pop.
void BeginMarkerOverlay()
{
    // Each group saved here covers something an overlay changes: the enables, the current colour,
    // the line stipple and width, the blend function and the lighting state. EndMarkerOverlay must
    // follow on each path, or the attribute stack grows with every frame until GL refuses the
    // push.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
                 GL_LIGHTING_BIT);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void EndMarkerOverlay()
{
    glPopAttrib();
}

// TransformPoint takes a plain pointer to three doubles, and std::array compares by value, which
// DrawMeasureOverlay uses to tell whether its two points coincide.
std::array<double, 3> MarkerPointArray(const TPoint3D& p)
{
    return {p.x, p.y, p.z};
}
} // namespace

// Draws with the colour and pick name that are current, so callers set both first. The scale d
// divides, so a larger d gives a smaller marker, and it must not be zero.
void CSceneMarkerDrawer::DrawMarker(const double p[3], double d) const
{
    // The scene box holds three minima followed by the three maxima. Its longest side sets the
    // size, so markers keep their proportion to the model; the start value of 0 also keeps an
    // inverted side from giving a negative size.
    double extent = 0;
    for (int a = 0; a < 3; ++a)
        extent = std::max(extent, m_view.GetSceneBox()[a + 3] - m_view.GetSceneBox()[a]);
    // With a longest side of 2, d = 1 gives arms of 0.02 and d = 2 gives arms of 0.01.
    const double s = 0.01 / d * extent;
    for (const double n : {1.0, -1.0})
    {
        // One fan makes the four faces of one half: the tip on the y axis, then the rim with its
        // first vertex repeated to close it. The x coordinates change sign with n, so both halves
        // wind counter-clockwise seen from outside. Each normal points along its vertex's own
        // axis.
        glBegin(GL_TRIANGLE_FAN);
        glNormal3d(0, n, 0);
        glVertex3d(p[0], p[1] + n * s, p[2]);
        glNormal3d(0, 0, -1);
        glVertex3d(p[0], p[1], p[2] - s);
        glNormal3d(-n, 0, 0);
        glVertex3d(p[0] - n * s, p[1], p[2]);
        glNormal3d(0, 0, 1);
        glVertex3d(p[0], p[1], p[2] + s);
        glNormal3d(n, 0, 0);
        glVertex3d(p[0] + n * s, p[1], p[2]);
        glNormal3d(0, 0, -1);
        glVertex3d(p[0], p[1], p[2] - s);
        glEnd();
    }
}

void CSceneMarkerDrawer::DrawMeasureOverlay(double d) const
{
    const CVerticeContainer& vertices = m_view.GetDocument().GetVertices();
    const CDistanceMeasure& measure = m_view.GetDocument().GetDistanceMeasure();
    BeginMarkerOverlay();
    glLoadName(0);
    const std::array<double, 3> a = MarkerPointArray(measure.GetFirstPoint());
    const std::array<double, 3> b = MarkerPointArray(measure.GetSecondPoint());
    double p1[3], p2[3];
    m_view.GetSceneMatrix().TransformPoint(a.data(), p1);
    m_view.GetSceneMatrix().TransformPoint(b.data(), p2);
    // With both points at the same place there is no line to draw, and the second point's marker
    // alone stands for both.
    if (a != b)
    {
        // The inner push keeps unlit, stippled drawing to the line alone; the markers after it
        // need the lighting back. The current colour is not in this push, so it is set again after
        // the pop.
        glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_LINE_STIPPLE);
        // The pattern's bits alternate and the factor 2 repeats each one, so the line runs two
        // pixels off, two pixels on.
        glLineStipple(2, 0xAAAA);
        glColor3ub(0, 0, 0);
        glBegin(GL_LINES);
        glVertex3dv(p1);
        glVertex3dv(p2);
        glEnd();
        glPopAttrib();
        glColor3ub(255, 0, 0);
        DrawMarker(p1, d);
    }
    glColor3ub(0, 0, 255);
    DrawMarker(p2, d);
    // The highlighted index may name no vertex; then GetAt gives null and no third marker appears.
    // Otherwise it takes the blue still set for the second point.
    if (const CVertex* vertex = vertices.GetAt(m_view.GetHighlightedVertex()))
    {
        const std::array<double, 3> v = MarkerPointArray(vertex->m_point);
        double p[3];
        m_view.GetSceneMatrix().TransformPoint(v.data(), p);
        DrawMarker(p, d);
    }
    glDisable(GL_BLEND);
    EndMarkerOverlay();
}

void CSceneMarkerDrawer::DrawPointMarkers(double d) const
{
    const auto& monitors = m_view.GetDocument().GetData().m_monitorPoints;
    // The probe group may be null, which is why the loop further down tests it again: monitor
    // points alone are enough to get past this check.
    CObjManGroupProbe* probes = m_view.GetDocument().GetProbes();
    if (monitors.empty() && (!probes || probes->GetChildCount() == 0))
        return;
    glPushAttrib(GL_CURRENT_BIT);
    glColor3ub(192, 192, 192);
    for (const CMonitorPoint& monitor : monitors)
    {
        const auto* node = static_cast<const CObjManNode*>(monitor.m_node);
        // A monitor point without a tree node, or with a hidden one, is neither drawn nor entered
        // in the pick list.
        if (!node || node->HasFlags(CObjManNode::kHidden))
            continue;
        const std::array<double, 3> w = MarkerPointArray(monitor.m_position);
        double p[3];
        m_view.GetSceneMatrix().TransformPoint(w.data(), p);
        // The name is loaded before the marker is drawn so that a selection hit on it leads back
        // to this node. GL allows no name change between glBegin and glEnd, and DrawMarker opens
        // its own pairs, so the call belongs here.
        glLoadName(static_cast<GLuint>(m_view.AddPickItem(node, CPlot3DViewScene::kPickNode)));
        DrawMarker(p, d);
    }
    for (int i = 0; probes && i < probes->GetChildCount(); ++i)
    {
        const auto* node = dynamic_cast<const CObjManProbe*>(probes->GetChild(i));
        if (!node || node->HasFlags(CObjManNode::kHidden) || !node->GetProbe())
            continue;
        const std::array<double, 3> w = MarkerPointArray(node->GetProbe()->GetPosition());
        double p[3];
        m_view.GetSceneMatrix().TransformPoint(w.data(), p);
        glLoadName(static_cast<GLuint>(m_view.AddPickItem(node, CPlot3DViewScene::kPickNode)));
        DrawMarker(p, d);
    }
    // Without this reset, whatever is drawn next would be picked as the last probe or monitor
    // point.
    glLoadName(0);
    glPopAttrib();
}

void CSceneMarkerDrawer::DrawMeasureVertices(double d) const
{
    const CVerticeContainer& vertices = m_view.GetDocument().GetVertices();
    if (vertices.GetCount() == 0)
        return;
    // The blend function set here weighs a colour of alpha 0 with 0 and the picture beneath with
    // 1, which is what lets the markers below leave the colours unchanged.
    BeginMarkerOverlay();
    // Invisible under the blending, but there for the selection buffer.
    glColor4ub(0, 0, 0, 0);
    for (int i = 0; i < vertices.GetCount(); ++i)
    {
        const CVertex* vertex = vertices.GetAt(i);
        const std::array<double, 3> w = MarkerPointArray(vertex->m_point);
        double p[3];
        m_view.GetSceneMatrix().TransformPoint(w.data(), p);
        glLoadName(static_cast<GLuint>(m_view.AddPickItem(vertex, CPlot3DViewScene::kPickVertex)));
        DrawMarker(p, d);
    }
    glLoadName(0);
    glDisable(GL_BLEND);
    EndMarkerOverlay();
}

// The paths hold copies of the coordinates but plain pointers to graphs and points as pick tokens,
// so a path must not be used after the document drops those objects.
std::vector<TXyPlotPath> CSceneMarkerDrawer::CollectXyPlotPaths(const CPlot3DDoc& doc)
{
    std::vector<TXyPlotPath> paths;
    const CXyPlotContainer* plots = doc.GetXyPlots();
    if (!plots)
        return paths;
    std::vector<const CXyPlotSingleGraph*> graphs;
    for (int i = 0; i < plots->GetChildCount(); ++i)
    {
        const CObjManNode* plot = plots->GetChild(i);
        // Graphs are taken from two levels: directly under the container, or one level down inside
        // a multiple graph. Children of other types are passed over.
        if (const auto* graph = dynamic_cast<const CXyPlotSingleGraph*>(plot))
            graphs.push_back(graph);
        else if (const auto* several = dynamic_cast<const CXyPlotMultipleGraphs*>(plot))
            for (int k = 0; k < several->GetChildCount(); ++k)
                if (const auto* inner =
                        dynamic_cast<const CXyPlotSingleGraph*>(several->GetChild(k)))
                    graphs.push_back(inner);
    }
    for (const CXyPlotSingleGraph* graph : graphs)
    {
        TXyPlotPath path;
        for (int p = 0; p < graph->GetPointCount(); ++p)
        {
            const CXyPlotPoint* point = graph->GetPoint(p);
            const TPoint3D& at = point->GetPosition();
            path.points.push_back({at.x, at.y, at.z});
            // Pushed together with the coordinates, so entry i of both lists belongs to the same
            // point.
            path.pointTokens.push_back(point);
        }
        path.token = graph;
        path.colour = graph->GetLineStyle().m_colour;
        path.width = static_cast<float>(graph->GetLineStyle().m_width);
        path.intermediateMarkers = graph->GetIntermediateCount();
        // A hidden graph stays in the list with its flag set; DrawXyPlotPath is what leaves it
        // out.
        path.hidden = graph->HasFlags(CObjManNode::kHidden);
        paths.push_back(std::move(path));
    }
    return paths;
}

void CSceneMarkerDrawer::DrawXyPlotPaths(double d) const
{
    for (const TXyPlotPath& path : CollectXyPlotPaths(m_view.GetDocument()))
        DrawXyPlotPath(path, d);
}

void CSceneMarkerDrawer::DrawXyPlotPath(const TXyPlotPath& path, double d) const
{
    if (path.hidden || path.points.empty())
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT);
    glColor3ub(GetRValue(path.colour), GetGValue(path.colour), GetBValue(path.colour));
    glLineWidth(path.width);
    // Points are transformed once, as the line, the markers between points and the point markers
    // all use the scene positions.
    std::vector<std::array<double, 3>> scene(path.points.size());
    for (std::size_t i = 0; i < path.points.size(); ++i)
        m_view.GetSceneMatrix().TransformPoint(path.points[i].data(), scene[i].data());
    // Unlit, the line shows the plot's exact colour; the markers after it are shaded.
    glDisable(GL_LIGHTING);
    // The line and the markers between points share the plot's name, so a hit on them picks the
    // plot; the point markers later get names of their own.
    const auto plotName = static_cast<GLuint>(m_view.AddPickItem(path.token));
    glLoadName(plotName);
    glBegin(GL_LINE_STRIP);
    for (const auto& p : scene)
        glVertex3dv(p.data());
    glEnd();
    glEnable(GL_LIGHTING);
    const int m = std::max(0, path.intermediateMarkers);
    for (std::size_t i = 1; i < scene.size(); ++i)
        for (int k = 1; k <= m; ++k)
        {
            // Dividing by m + 1 keeps the markers off the end points: m = 3 gives 0.25, 0.5 and
            // 0.75. With m = 0 the inner loop does not run.
            const double f = static_cast<double>(k) / (m + 1);
            double q[3];
            for (int a = 0; a < 3; ++a)
                q[a] = scene[i - 1][a] + f * (scene[i][a] - scene[i - 1][a]);
            // As DrawMarker divides by its scale, half of d makes these twice as large as the
            // point markers.
            DrawMarker(q, d / 2);
        }
    for (std::size_t i = 0; i < scene.size(); ++i)
    {
        // A path may carry fewer tokens than points; the points beyond them get a null pick object
        // but are still drawn.
        const void* token = i < path.pointTokens.size() ? path.pointTokens[i] : nullptr;
        glLoadName(static_cast<GLuint>(m_view.AddPickItem(token)));
        DrawMarker(scene[i].data(), d);
    }
    glLoadName(0);
    glPopAttrib();
}

void CSceneMarkerDrawer::DrawPivotMarker() const
{
    // Our own picture of 24 x 24 pixels: a ring with a cross, its lower-left corner at the
    // marker position.
    const double x = m_view.GetRotationTool().GetMarkerX() + 12.0;
    // 12 is half of the picture's 24 pixels and turns the corner into the centre around which
    // everything below is drawn.
    const double y = m_view.GetRotationTool().GetMarkerY() + 12.0;
    GLint depthFunc = GL_LESS;
    // The depth function is not in the attribute groups pushed below, so it is read here and put
    // back by hand at the end. GL_ALWAYS keeps the model from covering the marker.
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glDepthFunc(GL_ALWAYS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit becomes one client pixel with the origin at the lower left, so the marker keeps its
    // size at any zoom.
    gluOrtho2D(0, m_view.GetClientWidth(), 0, m_view.GetClientHeight());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2.0f);
    for (int pass = 0; pass < 2; ++pass)
    {
        // A white halo under a dark line keeps the marker visible on any background.
        if (pass == 0)
            glColor3ub(255, 255, 255);
        else
            glColor3ub(200, 0, 0);
        // The line of 2 pixels over one of 4 leaves about one pixel of white on either side.
        glLineWidth(pass == 0 ? 4.0f : 2.0f);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < 24; ++i)
        {
            // 24 corners lie 15 degrees apart on a radius of 7; the cross reaches 11 from the
            // centre and so stays inside the 24 pixels.
            const double t = i * 2 * 3.14159265358979 / 24;
            glVertex2d(x + 7 * std::cos(t), y + 7 * std::sin(t));
        }
        glEnd();
        glBegin(GL_LINES);
        glVertex2d(x - 11, y);
        glVertex2d(x + 11, y);
        glVertex2d(x, y - 11);
        glVertex2d(x, y + 11);
        glEnd();
    }
    glPopAttrib();
    // Each matrix stack is popped under its own mode, model-view first as it is still current.
    // Callers get the model-view mode back.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDepthFunc(static_cast<GLenum>(depthFunc));
}
