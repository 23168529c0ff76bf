// IObjManSource: what the objects-manager nodes read of their document: the loaded time step,
// the solver's monitor points, the domain box, the results-table group and the 3-D view's
// client size (mark-ups keep their geometry in fractions of it); and the streamline edits a
// drag of a streamline or streamline group makes. The viewer's document implements it; a node
// finds it through its document pointer.
#pragma once

#include "foundation/TPoint3D.h"

class CDeviceParamTable;
class CObjManGroup;
class CObjManNode;
class CPlotStreamtrace;
struct CMonitorPoint;

class IObjManSource
{
public:
    virtual ~IObjManSource() = default;

    /// The loaded time step; -1 before any.
    virtual int GetObjManCurrentStep() const = 0;
    /// The monitor point at `index` of the document's list; null outside it.
    virtual const CMonitorPoint* GetObjManMonitorPoint(int index) const = 0;
    /// The domain box's minimum and maximum corners.
    virtual void GetObjManDomainBox(TPoint3D& min, TPoint3D& max) const = 0;
    /// The device-parameter catalogue; null before one exists.
    virtual const CDeviceParamTable* GetObjManCatalogue() const = 0;
    /// The root "Tables" group; null while there is none.
    virtual const CObjManGroup* GetObjManTables() const = 0;
    /// The client size of the 3-D view window; false while there is no such window.
    virtual bool GetObjManClientSize(int& width, int& height) const = 0;

    // Streamline edits; a document without streamlines keeps these.

    /// Opens a recorded change of the streamlines; false when the document has none to edit.
    virtual bool BeginObjManStreamlineChange() { return false; }
    /// Closes it: recorded with `commit`, dropped without.
    virtual void EndObjManStreamlineChange(bool /*commit*/) {}
    /// The seed at the point, clamped into the domain box (one recorded change).
    virtual void MoveStreamlineSeed(const TPoint3D& /*point*/, CPlotStreamtrace* /*line*/) {}
    /// Every seed of the group's subtree moved by the offset (one recorded change).
    virtual void TranslateStreamlineGroup(const TPoint3D& /*offset*/, CObjManGroup* /*group*/) {}
};

/// The source of a node's document; null when the node has none or it is not a plot document.
IObjManSource* GetObjManSource(const CObjManNode* node);
