// The extra notices of an ended component edit.
#include "dialogs/properties/ObjectEditHints.h"

#include "model/IModelDocument.h"

void SendObjectEditHints(IModelDocument* document, CNodeObj* node, std::uint64_t hints)
{
    if (!document)
        return;
    // One notice each: listeners tell the two apart by the whole hint.
    if (hints & kHintElementsStale)
        document->NotifyUpdate(nullptr, kHintElementsStale, node);
    if (hints & kHintMoved)
        document->NotifyUpdate(nullptr, kHintMoved, node);
}
