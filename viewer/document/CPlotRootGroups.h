// CPlotRootGroups: the top groups of the viewer's objects tree, owned by the document: the
// model's components (the file's component tree, or the flat list standing for it), then the
// groups of what the user adds to a loaded file: sections, streamlines, probes, mark-ups,
// results tables and XY plots.
#pragma once

#include <memory>

class CObjManGroup;
class CObjManGroupComp;
class CObjManNode;
class CObjManGroupLabel;
class CObjManGroupProbe;
class CObjManGroupSection;
class CObjManGroupStreamtrace;
class CObjManGroupTable;
class CXyPlotContainer;

class CPlotRootGroups
{
public:
    CPlotRootGroups();
    ~CPlotRootGroups();
    CPlotRootGroups(const CPlotRootGroups&) = delete;
    CPlotRootGroups& operator=(const CPlotRootGroups&) = delete;

    /// The groups of the user's objects, empty and named from the string table; they start
    /// expanded, and the user neither renames nor ticks them.
    void CreateObjectGroups();
    void SetComponents(std::unique_ptr<CObjManGroupComp> root);
    /// Deletes every group, the components' first.
    void Clear();
    /// Puts `replacement` in the place of the user-object group `old` (sections, streamlines,
    /// probes, mark-ups, tables or XY plots) and hands the old one back. Nothing happens, and
    /// null comes back, when `old` is none of them or the replacement is not of its kind.
    std::unique_ptr<CObjManGroup> Replace(const CObjManGroup* old,
                                          std::unique_ptr<CObjManNode> replacement);

    CObjManGroupComp* GetComponents() const { return m_components.get(); }
    CObjManGroupSection* GetSections() const { return m_sections.get(); }
    CObjManGroupStreamtrace* GetStreamlines() const { return m_streamlines.get(); }
    CObjManGroupProbe* GetProbes() const { return m_probes.get(); }
    CObjManGroupLabel* GetMarkUps() const { return m_markUps.get(); }
    CObjManGroupTable* GetTables() const { return m_tables.get(); }
    CXyPlotContainer* GetXyPlots() const { return m_xyPlots.get(); }

private:
    std::unique_ptr<CObjManGroupComp> m_components;
    std::unique_ptr<CObjManGroupSection> m_sections;
    std::unique_ptr<CObjManGroupStreamtrace> m_streamlines;
    std::unique_ptr<CXyPlotContainer> m_xyPlots;
    std::unique_ptr<CObjManGroupProbe> m_probes;
    std::unique_ptr<CObjManGroupLabel> m_markUps;
    std::unique_ptr<CObjManGroupTable> m_tables;
};
