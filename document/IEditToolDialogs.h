// IEditToolDialogs: the document's numeric editing tools that live in the dialogs layer: the
// modeless Distance Toolkit, Set Reference Point and Measure windows, and the modal shift dialog
// of Selected/Move. The editing dialogs register the implementation; headless there is none,
// and the commands open nothing.
#pragma once

#include "platform/TRegistry.h"

class CDialog;
class CNodeObj;
class CSorvikDoc;
class CWnd;
struct TPoint3D;

/// The tool windows a document keeps at most one of each.
enum class EEditTool
{
    placement,
    refPoint,
    measure,
    /// The group-to-resistor converter of the current group; none when it refuses the group.
    groupToResistor,
};

/// What the document hands the open Measure window of the views' picks.
class IMeasurePicks
{
public:
    /// A vertex of a node (index -1: the picked one read again).
    virtual void PickVertex(CNodeObj* node, int index) = 0;
    /// A point the view found, bound to vertex `index` of the node.
    virtual void PickPoint(CNodeObj* node, int index, const TPoint3D& point) = 0;

protected:
    IMeasurePicks() = default;
    IMeasurePicks(const IMeasurePicks&) = default;
    IMeasurePicks& operator=(const IMeasurePicks&) = default;
    ~IMeasurePicks() = default;
};

class IEditToolDialogs
{
public:
    /// Makes the tool's window for the document, registered with its listeners, and creates it
    /// modeless under `parent`; the window deletes itself when destroyed. Null when it could not
    /// be made.
    virtual CDialog* OpenToolWindow(EEditTool tool, CSorvikDoc& document, CWnd* parent) = 0;
    /// The shift dialog (displacement in world axes, starting at the given one); true on OK with
    /// `shift` holding the values.
    virtual bool RunShiftDialog(CWnd* parent, TPoint3D& shift) = 0;

protected:
    IEditToolDialogs() = default;
    IEditToolDialogs(const IEditToolDialogs&) = default;
    IEditToolDialogs& operator=(const IEditToolDialogs&) = default;
    ~IEditToolDialogs() = default;
};

/// Headless: no windows, and the shift dialog is refused.
template <> IEditToolDialogs& TRegistry<IEditToolDialogs>::Headless();
