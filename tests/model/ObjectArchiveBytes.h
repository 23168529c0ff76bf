// Model objects through archive bytes: the bytes an object stores, the object read back as a
// class, and the one helper that names why reading the bytes as a class fails.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"

#include "tests/platform/ArchiveBytes.h"

/// The bytes of WriteObject(object).
inline Bytes StoreObject(const CObject* object)
{
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(object); });
}

/// ReadObject(T's class) over the bytes; the object read is held by the result. Bytes left over
/// are not checked; archive exceptions pass to the caller.
template <class T> ObjRefHolder<T> LoadObject(const Bytes& bytes)
{
    ObjRefHolder<T> result;
    LoadBytes(bytes, [&](CArchive& ar)
              { result = ObjRefHolder<T>(static_cast<T*>(ar.ReadObject(T::GetThisClass()))); });
    return result;
}

/// The cause of the archive exception that reading the bytes as T raises;
/// CArchiveException::none when none is raised.
template <class T> int ReadFailure(const Bytes& bytes)
{
    return ArchiveFailure([&] { LoadObject<T>(bytes); });
}
