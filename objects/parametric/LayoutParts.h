// Helpers shared by the parametric kinds: new and copied property sets, their comparison, a
// part's own share of its set's heat power, and the extent and in-place resizing of objects
// that repeat one element on a regular grid.
#pragma once

#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

class CCompObj;
class CModelProps;
class CNodeObj;
class CParametricObj;
class IModelDocument;
class IScalarProp;

/// A new set of the kind with the document's settings (when a document is given).
ObjRefHolder<CModelProps> NewLayoutProps(int code, IModelDocument* document);
/// A solid block set of aluminium (conductivity 225.94, density 2698, heat capacity 920.5).
ObjRefHolder<CModelProps> NewAluminiumProps(IModelDocument* document);
/// A clone of the set; empty for none.
ObjRefHolder<CModelProps> CloneLayoutProps(const ObjRefHolder<CModelProps>& props);
/// Both empty, or both present and equal.
bool SameLayoutProps(const ObjRefHolder<CModelProps>& a, const ObjRefHolder<CModelProps>& b);
/// The set has an emissivity and conducts.
bool RadiatesWhileConducting(const ObjRefHolder<CModelProps>& props);
/// The material's temperature accessor; false and a null reference without a material.
bool GetMaterialTemperatureProp(const ObjRefHolder<CModelProps>& props,
                                TObjRef<IScalarProp>& prop);
/// A material that radiates while conducting, on a body whose largest extent is below the
/// threshold.
bool IsSmallMaterialBody(const ObjRefHolder<CModelProps>& props, const TPoint3D& size,
                         const double* threshold);
/// Switches the material's radiation off; nothing without a material.
void SwitchOffMaterialRadiation(const ObjRefHolder<CModelProps>& props);
/// Node parameters (position and enabled state) that the parametric object itself answers.
bool IsNodeParamType(int type);

/// Gives the part a copy of its set of its own and scales that copy's heat power by `share`.
void ScaleOwnPower(CCompObj& part, double share);

/// The extent of the node's bounding box under the identity placement; zero when it is empty.
TPoint3D GetBoxExtent(const CNodeObj& node);

/// The name format of an array's elements, filled with layer, row and column numbers.
CString ArrayElementNameFormat();

/// A grid of copies: counts, pitches and the extent of one element.
struct TArrayGrid
{
    int counts[3] = {0, 0, 0};
    TPoint3D pitch;
    TPoint3D element;
};

/// Resizes an array of copies in place: per axis x, y, z whose requested size reaches
/// counts x element and whose count is above 1, the copies move apart so that
/// |pitch| (n - 1) + element equals the size, and the pitch takes the change. A negative pitch
/// stops the walk. Nothing unless the object holds exactly the grid's generated copies, child
/// k + nx (j + ny i) at column k, row j, layer i.
void ResizeArrayCopies(CParametricObj& object, TArrayGrid& grid, const TPoint3D& size);
