// TSolverElement: see the header.
#include "model/props/TSolverElement.h"

#include "model/IModelDocument.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/TMatrix3x3.h"

namespace
{
/// The component's placement relative to the model root; false when it has none.
bool GetComponentPlacement(const TSolverElement* element, const IModelDocument* document,
                           CTransform& placement)
{
    // The checks run left to right, so each pointer is tested before it is followed.
    if (!element || !element->component || !document || !document->GetModelRoot())
        return false;
    return GetRelativeTransform(placement, element->component, document->GetModelRoot());
}
} // namespace

int GetSolverNormalAxis(const TSolverElement* element)
{
    if (!element || element->normalAxis < 0 || element->normalAxis > 2)
        return 0;
    return element->normalAxis;
}

void GetSolverPlaneAxes(int normalAxis, int (&planeAxes)[2])
{
    // Expects 0 to 2, as GetSolverNormalAxis returns; the -1 of an element without a normal axis
    // would yield 0 and 1, as if it were Z.
    planeAxes[0] = (normalAxis + 1) % 3;
    planeAxes[1] = (normalAxis + 2) % 3;
}

int GetSolverGlobalAxis(const TSolverElement* element, const IModelDocument* document,
                        int localAxis)
{
    CTransform placement;
    // An index outside 0 to 2 comes back unchanged, before any placement is looked up.
    if (localAxis < 0 || localAxis > 2 || !GetComponentPlacement(element, document, placement))
        return localAxis;
    return placement.GetLocalAxis(localAxis);
}

int GetSolverSignedGlobalAxis(const TSolverElement* element, const IModelDocument* document,
                              int localAxis)
{
    CTransform placement;
    // Axes are numbered from 1 here because 0 could not carry a sign.
    if (localAxis < 0 || localAxis > 2 || !GetComponentPlacement(element, document, placement))
        return localAxis + 1;
    const int axis = placement.GetLocalAxis(localAxis);
    TMatrix3x3 rotation;
    // If local x points along model -Y, axis is 1 and m[1][0] is negative, so the result is -2;
    // along +Y it is 2.
    placement.GetRotationMatrix(rotation);
    // Column `localAxis` of the rotation is where the local axis points in the model.
    return rotation.m[axis][localAxis] < 0.0 ? -(axis + 1) : axis + 1;
}

CString GetSolverParentPath(const TSolverElement* element, const IModelDocument* document)
{
    if (!element || !element->component || !document || !document->GetModelRoot())
        return CString();
    const CString path = GetNodePath(element->component, document->GetModelRoot(), false);
    const int slash = path.ReverseFind('/');
    // For "Rack/Board/Chip" the last slash is at 10, and Left(11) keeps "Rack/Board/". A path
    // without a slash has no parent part and gives an empty string.
    return slash < 0 ? CString() : path.Left(slash + 1);
}
