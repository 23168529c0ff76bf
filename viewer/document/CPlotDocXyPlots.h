// CPlotDocXyPlots: the document's XY plots part: creating plots and points, deleting them,
// resetting a plot, the plot the XY views show, and the XY plot commands of the menus and bars.
// The plots themselves are nodes of the document's "XY Plot" group; this part keeps which one
// is shown and which single graph was current last.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

class CObjManNode;
class CPlot3DDoc;
class CXyPlot;
class CXyPlotPoint;
class CXyPlotSingleGraph;
class CXyPlotViewSettings;

class CPlotDocXyPlots
{
public:
    explicit CPlotDocXyPlots(CPlot3DDoc& doc) : m_doc(doc) {}
    CPlotDocXyPlots(const CPlotDocXyPlots&) = delete;
    CPlotDocXyPlots& operator=(const CPlotDocXyPlots&) = delete;

    /// A new single graph named `name`, or "Plot-<n>" made unique in the container; its
    /// settings come from `source`, else the current single graph, else the defaults. Made
    /// current with `select`. Null without a loaded file.
    CXyPlotSingleGraph* CreateXyPlot(const char* name, const CXyPlotSingleGraph* source,
                                     bool select);
    /// The data of a point that AddXyPlotPoint inserts.
    struct TXyPointData
    {
        TPoint3D m_position;
        CString m_name;
    };
    /// Adds a point to `plot` (by default the current point's plot, after that point, or the
    /// current graph) at `index` (-1 the end) from `data`, else after the current point or the
    /// last one; the new point becomes current. Null when there is no plot.
    CXyPlotPoint* AddXyPlotPoint(CXyPlotSingleGraph* plot, const TXyPointData* data, int index,
                                 bool focus);
    /// Refused (false) while the point's plot has two points or fewer.
    bool DeleteXyPlotPoint(CXyPlotPoint* point);
    void DeleteXyPlot(CXyPlot* plot);
    bool DeleteAllXyPlots();
    /// Removes every point but the first and the last (default: the shown plot); false when
    /// nothing was removed.
    bool ResetXyPlot(CXyPlotSingleGraph* plot);

    /// The plot the XY views show; null when none.
    CXyPlot* GetCurrentXyPlot() const { return m_shownXyPlot; }
    /// Makes the plot current (and so shown).
    void SetCurrentXyPlot(CXyPlot* plot);
    void SetShownXyPlot(CXyPlot* plot);
    /// The last single graph that was current; null when none.
    CXyPlotSingleGraph* GetCurrentSingleGraph() const { return m_currentGraph; }
    /// The document's current object became `node`: a graph becomes the current single graph,
    /// a plot or a point's plot the shown plot.
    void OnCurrentObject(CObjManNode* node);
    /// The plots went (the document emptied, or a snapshot replaced the group): nothing shown
    /// and no current graph, with no change recorded.
    void Forget();
    /// After a snapshot replaced the group: the plot it marked as shown is shown again, with no
    /// change recorded.
    void RestoreShownPlot(CXyPlot* plot);

    /// Runs an XY plot command of the document's menus and bars (create a plot, add, delete
    /// or reset points, the XY view's grid and coordinate switches); false for another id or
    /// when nothing ran. `created` tells that a new plot wants the XY windows shown.
    bool RunCommand(unsigned int id, bool* created = nullptr);
    /// Whether `id` is one of those commands; then its enabled and checked states.
    bool GetCommandState(unsigned int id, bool& enabled, bool& checked) const;

    /// The application's XY view settings (not owned); null until it hands them over.
    void SetViewSettings(CXyPlotViewSettings* settings) { m_viewSettings = settings; }
    CXyPlotViewSettings* GetViewSettings() const { return m_viewSettings; }

private:
    CPlot3DDoc& m_doc;
    CXyPlot* m_shownXyPlot = nullptr;
    CXyPlotSingleGraph* m_currentGraph = nullptr;
    CXyPlotViewSettings* m_viewSettings = nullptr; // not owned
};
