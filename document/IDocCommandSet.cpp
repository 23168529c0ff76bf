// The registered command sets of the features, one slot each.
#include "document/IDocCommandSet.h"

#include <array>

namespace
{
// Keeps one non-owning pointer per feature in a function-local static array, which starts as nulls
// and exists by the first registration, however early that comes.
std::array<IDocCommandSet*, kDocFeatureCount>& Slots()
{
    static std::array<IDocCommandSet*, kDocFeatureCount> slots{};
    return slots;
}

std::size_t SlotOf(EDocFeature feature)
{
    return static_cast<std::size_t>(feature);
}
} // namespace

IDocCommandSet* SetDocCommandSet(EDocFeature feature, IDocCommandSet* set)
{
    // The document's slot stays null, and a value beyond the last feature never indexes the array.
    if (feature == EDocFeature::document || SlotOf(feature) >= kDocFeatureCount)
        return nullptr;
    IDocCommandSet* const previous = Slots()[SlotOf(feature)];
    Slots()[SlotOf(feature)] = set;
    return previous;
}

IDocCommandSet* GetDocCommandSet(EDocFeature feature)
{
    if (feature == EDocFeature::document || SlotOf(feature) >= kDocFeatureCount)
        return nullptr;
    return Slots()[SlotOf(feature)];
}
