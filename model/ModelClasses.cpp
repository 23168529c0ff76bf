// The storable model classes. A class that is stored goes into this list with
// RUNTIME_CLASS(...) when it is added to the model library.
#include "model/ModelClasses.h"

#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/shapes/CGeom_Arbitrary.h"
#include "model/shapes/CGeom_Baffle.h"
#include "model/shapes/CGeom_Box.h"
#include "model/shapes/CGeom_Cap.h"
#include "model/shapes/CGeom_Cylinder.h"
#include "model/shapes/CGeom_Disk.h"
#include "model/shapes/CGeom_IBlock.h"
#include "model/shapes/CGeom_Point.h"
#include "model/shapes/CGeom_Prism.h"
#include "model/shapes/CGeom_Pyramid.h"
#include "model/shapes/CGeom_Rect.h"
#include "model/shapes/CGeom_Tetrahedron.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CMateObj.h"
#include "model/props/CModelProps.h"
#include "model/tree/CNodeNotes.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_CPL.h"
#include "model/props/CProps_CUT.h"
#include "model/props/CProps_CTR.h"
#include "model/props/CProps_ECY.h"
#include "model/props/CProps_EFN.h"
#include "model/props/CProps_EOP.h"
#include "model/props/CProps_ESW.h"
#include "model/props/CProps_EVT.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_FAN.h"
#include "model/props/CProps_FANx.h"
#include "model/props/CProps_FSR.h"
#include "model/props/CProps_GAU.h"
#include "model/props/CProps_HPP.h"
#include "model/props/CProps_HS2.h"
#include "model/props/CProps_HS3.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_MPO.h"
#include "model/props/CProps_NUL.h"
#include "model/props/CProps_PCM.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PPR.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_RGN.h"
#include "model/props/CProps_RNT.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_SMO.h"
#include "model/props/CProps_TEC.h"
#include "model/props/CProps_THV.h"
#include "model/tree/CSmBoundaryData.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"

#include "platform/CObject.h"

#include <array>

namespace
{
// Holds the fixed table of class descriptors for the model and hands it out as a read-only view.
// The entries are grouped by subject: 6 for tree nodes and their data, 4 for the root and its
// parts, 2 for mates, 2 for parametric objects, 32 for property sets, 3 for looks and 13 for
// shapes, which makes 62. The size is written out, so a new class needs its include, its entry and
// a higher number. With too low a number the table does not compile; with too high a one it
// compiles and ends in null pointers, which a caller's loop would meet.
const std::array<const CRuntimeClass*, 62> kStorableClasses = {
    // Tree nodes and the data they carry.
    RUNTIME_CLASS(CNodeObj),
    RUNTIME_CLASS(CNodeNotes),
    RUNTIME_CLASS(CGroupObj),
    RUNTIME_CLASS(CCompObj),
    RUNTIME_CLASS(CContainerObj),
    RUNTIME_CLASS(CSmBoundaryData),
    // The model root and its fixed parts.
    RUNTIME_CLASS(CPackageObj),
    RUNTIME_CLASS(CEnclosureObj),
    RUNTIME_CLASS(CESideObj),
    RUNTIME_CLASS(CInteriorObj),
    // Mates between faces of nodes.
    RUNTIME_CLASS(CMateObj),
    RUNTIME_CLASS(CMateAnchor),
    // Parametric objects and their layouts (the kinds register their own classes).
    RUNTIME_CLASS(CParametricObj),
    RUNTIME_CLASS(CObjLayout),
    // Property sets.
    RUNTIME_CLASS(CModelProps),
    RUNTIME_CLASS(CProps_HSx),
    RUNTIME_CLASS(CProps_HS2),
    RUNTIME_CLASS(CProps_HS3),
    RUNTIME_CLASS(CProps_SBL),
    RUNTIME_CLASS(CProps_PLT),
    RUNTIME_CLASS(CProps_FSR),
    RUNTIME_CLASS(CProps_CLP),
    RUNTIME_CLASS(CProps_RGN),
    RUNTIME_CLASS(CProps_PPR),
    RUNTIME_CLASS(CProps_PVR),
    RUNTIME_CLASS(CProps_EVT),
    RUNTIME_CLASS(CProps_EWP),
    RUNTIME_CLASS(CProps_EOP),
    RUNTIME_CLASS(CProps_ESW),
    RUNTIME_CLASS(CProps_ECY),
    RUNTIME_CLASS(CProps_FANx),
    RUNTIME_CLASS(CProps_EFN),
    RUNTIME_CLASS(CProps_PCM),
    RUNTIME_CLASS(CProps_HPP),
    RUNTIME_CLASS(CProps_CPL),
    RUNTIME_CLASS(CProps_CTR),
    RUNTIME_CLASS(CProps_RES),
    RUNTIME_CLASS(CProps_TEC),
    RUNTIME_CLASS(CProps_RNT),
    RUNTIME_CLASS(CProps_THV),
    RUNTIME_CLASS(CProps_FAN),
    RUNTIME_CLASS(CProps_CUT),
    RUNTIME_CLASS(CProps_GAU),
    RUNTIME_CLASS(CProps_NUL),
    RUNTIME_CLASS(CProps_MPO),
    RUNTIME_CLASS(CProps_SMO),
    // Looks.
    RUNTIME_CLASS(CVisualProps),
    RUNTIME_CLASS(CVisualPropsSolid),
    RUNTIME_CLASS(CVisualPropsFaced),
    // Shapes.
    RUNTIME_CLASS(CCompGeom),
    RUNTIME_CLASS(CGeom_Rect),
    RUNTIME_CLASS(CGeom_Box),
    RUNTIME_CLASS(CGeom_Baffle),
    RUNTIME_CLASS(CGeom_Cylinder),
    RUNTIME_CLASS(CGeom_Prism),
    RUNTIME_CLASS(CGeom_Tetrahedron),
    RUNTIME_CLASS(CGeom_Pyramid),
    RUNTIME_CLASS(CGeom_Cap),
    RUNTIME_CLASS(CGeom_Point),
    RUNTIME_CLASS(CGeom_Disk),
    RUNTIME_CLASS(CGeom_IBlock),
    RUNTIME_CLASS(CGeom_Arbitrary),
};
} // namespace

// Gives a view of the one table, not a copy. The table has static storage, so a caller may keep
// the view and must not free anything reached through it. The entries stand in the order of their
// groups, not by name (CNodeObj comes before CNodeNotes), so a search by class name has to go
// through them one by one and cannot halve the range.
std::span<const CRuntimeClass* const> GetStorableModelClasses()
{
    // The array converts to the span by itself, and the span takes its length from the array's
    // type. Callers that loop over the span therefore follow a change of the table without a
    // number of their own. Both levels are const: neither the pointers in the table nor the
    // descriptors they point to can be changed through the result.
    return kStorableClasses;
}
