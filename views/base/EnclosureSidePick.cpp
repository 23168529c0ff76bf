// The boundary components that stand for their enclosure when picked.
#include "views/base/EnclosureSidePick.h"

#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace
{
constexpr int kBoundaryKinds[] = {7, 8, 9, 10, 11, 19};
// The mask names the flag bits that matter and the pattern their required values: the bits
// 0x18a00, in the mask but not in the pattern, must be clear.
constexpr std::uint32_t kBoundaryMask = 0x1dfe0;
constexpr std::uint32_t kBoundaryPattern = 0x55e0;
} // namespace

bool IsEnclosureSideComponent(const CNodeObj* node)
{
    const CCompObj* component = node ? node->AsCompObj() : nullptr;
    // A null node, a node that is no component and a component without props all answer false.
    if (!component || !component->GetProps())
        return false;
    const int kind = component->GetProps()->GetTypeCode();
    return std::ranges::find(kBoundaryKinds, kind) != std::end(kBoundaryKinds) &&
           (node->GetFlags() & kBoundaryMask) == kBoundaryPattern;
}
