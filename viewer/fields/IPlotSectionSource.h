// IPlotSectionSource: what sections, probes and the distance measure use of the viewer document
// that owns them (the root grid, the current step's fields, the plot components and their
// nodes, the variables by name, the domain, the current section, and its views' updates). The document implements it; the field data cannot see the
// document itself, which is built on it.
#pragma once

#include "viewer/fields/CSectionFootprint.h"

#include <cstdint>

class CGrid;
class CPlotComponent;
class CPlotSection;
class CScalarFieldContainer;
class CSVarDescriptor;
class CVVarDescriptor;

class IPlotSectionSource
{
public:
    virtual ~IPlotSectionSource() = default;

    /// The root of the grid tree; null while no file is loaded.
    virtual const CGrid* GetRootGrid() const = 0;
    /// The fields of the current time step; null while none is loaded.
    virtual const CScalarFieldContainer* GetCurrentFields() const = 0;
    /// The plot components in document order.
    virtual int GetPlotComponentCount() const = 0;
    virtual const CPlotComponent* GetPlotComponent(int index) const = 0;
    /// Variables by exact name; null when the document has none of that name.
    virtual CSVarDescriptor* FindScalarVariable(const char* name) const = 0;
    virtual CVVarDescriptor* FindVectorVariable(const char* name) const = 0;
    /// The domain's extent along world axis 0, 1 or 2.
    virtual void GetDomainExtent(int axis, double& low, double& high) const = 0;
    /// The objects-manager node of a plot component (no node: m_node null).
    virtual TComponentNodeInfo GetComponentNode(const CPlotComponent* component) const = 0;
    /// The 3-D view's mesh display mode: surface parts shown from their meshes, inclined
    /// solids and cylinders not cut.
    virtual bool IsMeshDisplayMode() const = 0;
    /// The section shown in the section view; null when there is none.
    virtual CPlotSection* GetCurrentSection() const = 0;
    /// Tells the views of a change (the document's hint bits).
    virtual void AnnounceChange(std::uint32_t hint) = 0;

    /// The document of the process, which objects made by class name (read from an archive)
    /// bind to; null while there is none. The document enters itself while it lives.
    static IPlotSectionSource* GetProcessSource();
    static void SetProcessSource(IPlotSectionSource* source);
};
