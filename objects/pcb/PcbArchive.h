// Archive helpers of the older board classes: owned objects and counted lists of owned
// objects, the count checked against the bytes left before anything is made.
#pragma once

#include "platform/CArchive.h"
#include "platform/CObject.h"

#include <cstdint>
#include <memory>
#include <vector>

/// An object record of class T (or derived) owned by the caller; null for the null tag.
template <class T> std::unique_ptr<T> ReadOwned(CArchive& ar)
{
    return std::unique_ptr<T>(static_cast<T*>(ar.ReadOwnedObject(T::GetThisClass())));
}

/// The count (32 bits), then one object record each.
template <class T> void WriteOwnedList(CArchive& ar, const std::vector<std::unique_ptr<T>>& list)
{
    ar << static_cast<std::int32_t>(list.size());
    for (const auto& item : list)
        ar.WriteObject(item.get());
}

/// Replaces the list by the stored one; a negative count or one beyond the bytes left raises
/// the archive's error before anything is made. Null records are dropped.
template <class T> void ReadOwnedList(CArchive& ar, std::vector<std::unique_ptr<T>>& list)
{
    list.clear();
    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Each record takes at least its two-byte tag.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (std::unique_ptr<T> item = ReadOwned<T>(ar))
            list.push_back(std::move(item));
    }
}
