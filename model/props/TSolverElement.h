// TSolverElement: what a property set needs of the solver element it writes its lines for
// (the element itself belongs to the grid, a layer above the sets): the plate's normal axis,
// the element's box and the component it came from. Also the axis and path questions the
// sets ask about that component.
#pragma once

#include "foundation/TBox3D.h"

#include "platform/CString.h"

class CCompObj;
class IModelDocument;

struct TSolverElement
{
    /// The normal axis (0 X, 1 Y, 2 Z) of a plate element; -1 for every other element.
    int normalAxis = -1;
    /// The element's extent in model coordinates.
    TBox3D box;
    /// The component the element was made from; may be null.
    const CCompObj* component = nullptr;
};

/// The element's normal axis, 0 (X) when it has none or there is no element.
int GetSolverNormalAxis(const TSolverElement* element);
/// The two axes other than `normalAxis` in cyclic order (X: Y, Z; Y: Z, X; Z: X, Y).
void GetSolverPlaneAxes(int normalAxis, int (&planeAxes)[2]);
/// The index (0 X, 1 Y, 2 Z) of the model axis along which the component's local axis
/// `localAxis` lies, under its placement relative to the model root; `localAxis` itself
/// without an element, a component or a root.
int GetSolverGlobalAxis(const TSolverElement* element, const IModelDocument* document,
                        int localAxis);
/// ±(GetSolverGlobalAxis + 1), negative when the local axis points along the negative model
/// direction.
int GetSolverSignedGlobalAxis(const TSolverElement* element, const IModelDocument* document,
                              int localAxis);
/// The component's path below the model root up to and including its last "/"; empty
/// without a component or a root.
CString GetSolverParentPath(const TSolverElement* element, const IModelDocument* document);
