// Shared pieces of the design studies' stored forms: lists of owned objects and references to
// model nodes.
#pragma once

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNodeObj;

namespace study_archive
{
/// A reference to a model node. When the archive carries a model document, only a node of
/// that document's trees is kept: any other node (a damaged file's stray) is held by the
/// archive alone and goes when it closes, so it becomes null instead of a pointer to nothing.
CNodeObj* ReadNodeRef(CArchive& ar);

/// An int32 count, then each item as an object reference.
template <class T> void WriteList(CArchive& ar, const std::vector<std::unique_ptr<T>>& items)
{
    ar << static_cast<std::int32_t>(items.size());
    for (const auto& item : items)
        ar.WriteObject(item.get());
}

/// Reads what WriteList wrote, appending to `items`. The items are owned: a null or a
/// reference back to an object read before is a damaged file.
template <class T> void ReadList(CArchive& ar, std::vector<std::unique_ptr<T>>& items)
{
    // Each reference takes at least a two-byte tag.
    const std::int32_t count = ReadStoredCount(ar, 2);
    items.reserve(items.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<T> item(static_cast<T*>(ar.ReadOwnedObject(T::GetThisClass())));
        if (!item)
            ar.ThrowException(CArchiveException::genericException);
        items.push_back(std::move(item));
    }
}
} // namespace study_archive
