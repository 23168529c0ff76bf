// CPlotDocStreamlines: the document's streamlines part: the walls and the tracing context of
// the current step, the streamline settings, the creation, deletion and moving of
// streamlines, the automatic flow pictures (streamlines seeded over the whole flow without the
// user placing seeds) and the streamline commands of the menus and bars. The streamlines
// themselves are nodes of the document's "Streamlines" group.
#pragma once

#include "viewer/fields/IStreamtraceSource.h"

#include "foundation/TPoint3D.h"

#include <memory>

class CBoundaryDetector;
class CObjManGroup;
class CObjManStreamtrace;
class CPlot3DDoc;
class CPlotStreamtrace;
class CStreamIntegrator;
class CStreamtraceSettings;
class CSVarDescriptor;

class CPlotDocStreamlines
{
public:
    explicit CPlotDocStreamlines(CPlot3DDoc& doc);
    ~CPlotDocStreamlines();
    CPlotDocStreamlines(const CPlotDocStreamlines&) = delete;
    CPlotDocStreamlines& operator=(const CPlotDocStreamlines&) = delete;

    // The walls and the tracing context

    /// The walls of the loaded grid with every solid or wall component.
    void BuildBoundaryDetector();
    /// The context over the current step's velocity; false (any context deleted) without
    /// fields or velocity, false (an existing context kept) when a component field is missing.
    bool BuildTracingContext();
    /// The grids went: the context and the walls, which refer to them, go too.
    void Forget();
    const CBoundaryDetector* GetBoundaryDetector() const { return m_boundaryDetector.get(); }
    CStreamIntegrator* GetTracingContext() const { return m_tracingContext.get(); }
    /// The application's streamline settings (not owned); the part's own until then.
    void SetStreamtraceSettings(CStreamtraceSettings* settings);
    CStreamtraceSettings& GetStreamtraceSettings() const { return *m_streamtraceSettings; }
    TStreamtraceOptions GetStreamtraceOptions() const;
    void ApplyLegacyStreamtraceSettings(const TLegacyStreamtraceSettings& settings);

    // Streamlines (each operation one undoable change)

    /// A streamline node named `name` (or "L<n>", the smallest free n) in `group` (the
    /// Streamlines group when null), seeded at the source's seed, else at `seedPoint`, else
    /// at the 3-D cursor. Null without a tracing context or a free name.
    CPlotStreamtrace* CreateStreamline(const char* name, CObjManGroup* group,
                                       const CPlotStreamtrace* source, bool select,
                                       const TPoint3D* seedPoint, bool shortTrace);
    /// Binds a streamline to the tracing context (when there is one); returns it.
    CPlotStreamtrace* AttachStreamline(CPlotStreamtrace* line);
    void DeleteStreamline(CObjManStreamtrace* node);
    /// Deletes every streamline of `group` (which stays).
    void DeleteStreamlineGroup(CObjManGroup* group);
    /// Deletes a streamline group below "Streamlines" with its streamlines (one state change).
    void RemoveStreamlineGroup(CObjManGroup* group);
    /// The current object's streamline; null when the current object is none.
    CPlotStreamtrace* GetCurrentStreamline() const;
    /// The seed moves to the point clamped into the domain, which becomes the 3-D cursor.
    void MoveStreamlineSeed(const TPoint3D& point, CPlotStreamtrace* line);
    /// Every seed of the group's subtree moved by the offset, as one change; nothing for a
    /// group without streamlines.
    void TranslateStreamlineGroup(const TPoint3D& offset, CObjManGroup* group);
    /// The settings' colouring variable becomes the variable's name (empty for null). False.
    bool SetStreamlineColorVariable(const CSVarDescriptor* variable);
    CSVarDescriptor* GetStreamlineScalarVariable() const;
    /// Every streamline is traced again at its next drawing.
    void InvalidateStreamlines();
    const TPoint3D& GetCursorPoint() const { return m_cursorPoint; }
    void SetCursorPoint(const TPoint3D& point) { m_cursorPoint = point; }

    // Automatic flow pictures and the commands

    /// The lattice of the lattice command has this many seeds along each axis.
    static constexpr int kLatticeSize = 8;
    /// Ribbons, rods or particles: streamlines where the flow enters, leaves or is driven,
    /// around powered components, then in every cell of the automatic grid they do not reach,
    /// in the "Automatic Visualization" group (its earlier automatic streamlines replaced), as
    /// one state change; the animation starts at the end. False, nothing done, without a
    /// velocity variable.
    bool OnAutoVisualize(unsigned int command);
    /// A new group of streamlines at an 8 x 8 x 8 lattice over the domain; nothing without a
    /// velocity variable.
    void OnSeedLattice();
    /// The command the main window is to run again: the last streamline command when it is
    /// one that can be repeated, else Animate by Ribbons.
    unsigned int OnRepeatVisualization() const;
    /// Writes the look of the automatic streamlines for `command` at scale `scale` into the
    /// streamline settings.
    void SetAutoStreamlineLook(unsigned int command, double scale);
    /// The variable automatic streamlines are coloured by: the first "Temperature", else
    /// "Velocity Magnitude", among the scalar variables that are not surface-only; null when
    /// neither exists.
    CSVarDescriptor* FindAutoColoringVariable() const;
    /// Runs one of the streamline commands that the document handles (one streamline,
    /// ribbons, rods, particles, lattice); false for any other id.
    bool RunCommand(unsigned int id);
    /// One new streamline, selected: beside the current streamline at its seed, in the
    /// current streamline group, else in "Streamlines" at the 3-D cursor.
    CPlotStreamtrace* OnCreateStreamline();
    /// Whether `id` is one of the commands RunCommand runs, the repeat or the streamline
    /// pattern; then whether it can run now (a velocity variable, and no automatic command
    /// running).
    bool GetCommandState(unsigned int id, bool& enabled) const;
    /// An automatic command is running (the bars disable their animation control).
    bool IsBusy() const { return m_busy; }

private:
    CPlot3DDoc& m_doc;
    std::unique_ptr<CBoundaryDetector> m_boundaryDetector;
    std::unique_ptr<CStreamIntegrator> m_tracingContext;
    std::unique_ptr<CStreamtraceSettings> m_ownStreamtraceSettings;
    CStreamtraceSettings* m_streamtraceSettings = nullptr; // not owned
    TPoint3D m_cursorPoint;
    bool m_busy = false;
};
