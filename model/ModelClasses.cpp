// The storable model classes. A class that is stored goes into this list with
// RUNTIME_CLASS(...) when it is added to the model library.
#include "model/ModelClasses.h"

#include "model/CModelProps.h"
#include "model/CProps_HS2.h"
#include "model/CProps_HS3.h"
#include "model/CProps_HSx.h"

#include "platform/CObject.h"

#include <array>

namespace
{
// Property sets.
const std::array<const CRuntimeClass*, 4> kStorableClasses = {
    RUNTIME_CLASS(CModelProps),
    RUNTIME_CLASS(CProps_HSx),
    RUNTIME_CLASS(CProps_HS2),
    RUNTIME_CLASS(CProps_HS3),
};
} // namespace

std::span<const CRuntimeClass* const> GetStorableModelClasses()
{
    return kStorableClasses;
}
