// The storable model classes. A class that is stored goes into this list with
// RUNTIME_CLASS(...) when it is added to the model library.
#include "model/ModelClasses.h"

#include "platform/CObject.h"

#include <array>

namespace
{
constexpr std::array<const CRuntimeClass*, 0> kStorableClasses = {};
} // namespace

std::span<const CRuntimeClass* const> GetStorableModelClasses()
{
    return kStorableClasses;
}
