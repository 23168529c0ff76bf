// The storable model classes. A class that is stored goes into this list with
// RUNTIME_CLASS(...) when it is added to the model library.
#include "model/ModelClasses.h"

#include "model/CContainerObj.h"
#include "model/CGroupObj.h"
#include "model/CModelProps.h"
#include "model/CNodeNotes.h"
#include "model/CNodeObj.h"
#include "model/CProps_HS2.h"
#include "model/CProps_HS3.h"
#include "model/CProps_HSx.h"
#include "model/CSmBoundaryData.h"
#include "model/CVisualProps.h"
#include "model/CVisualPropsFaced.h"
#include "model/CVisualPropsSolid.h"

#include "platform/CObject.h"

#include <array>

namespace
{
const std::array<const CRuntimeClass*, 12> kStorableClasses = {
    // Tree nodes and the data they carry.
    RUNTIME_CLASS(CNodeObj),
    RUNTIME_CLASS(CNodeNotes),
    RUNTIME_CLASS(CGroupObj),
    RUNTIME_CLASS(CContainerObj),
    RUNTIME_CLASS(CSmBoundaryData),
    // Property sets.
    RUNTIME_CLASS(CModelProps),
    RUNTIME_CLASS(CProps_HSx),
    RUNTIME_CLASS(CProps_HS2),
    RUNTIME_CLASS(CProps_HS3),
    // Looks.
    RUNTIME_CLASS(CVisualProps),
    RUNTIME_CLASS(CVisualPropsSolid),
    RUNTIME_CLASS(CVisualPropsFaced),
};
} // namespace

std::span<const CRuntimeClass* const> GetStorableModelClasses()
{
    return kStorableClasses;
}
