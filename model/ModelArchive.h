// The archive conventions of the model classes: the schema each storable class writes (all
// versionable, so a reader is handed the stored schema and accepts every one up to its own),
// and the base-class part that a class stores before its own fields.
#pragma once

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"
#include "platform/CObject.h"

#include <utility>

// Current schemas of the tree classes. A class is declared with
// IMPLEMENT_SERIAL(cls, base, VERSIONABLE_SCHEMA | schema) and checks loaded objects against
// the same number.
inline constexpr unsigned int kNodeObjSchema = 3;
inline constexpr unsigned int kGroupObjSchema = 2;
inline constexpr unsigned int kContainerObjSchema = 1;
inline constexpr unsigned int kEnclosureObjSchema = 1;
inline constexpr unsigned int kESideObjSchema = 2;
inline constexpr unsigned int kInteriorObjSchema = 1;
inline constexpr unsigned int kPackageObjSchema = 2;
inline constexpr unsigned int kSmBoundaryDataSchema = 0;
/// The notes are the one tree class whose schema is not versionable.
inline constexpr unsigned int kNodeNotesSchema = 0;

/// The base part of a stored model object. Storing: the base's class tag, then
/// `serializeBase` (the base's Serialize). Loading an object of schema 1 or higher (all ones,
/// for a direct Serialize call, counts as higher): the base's class tag, which must name
/// `baseClass` (otherwise CArchiveException::badClass), then `serializeBase` under the schema of
/// that tag, this object's schema being put back afterwards. Loading schema 0 (files from before
/// the base tag): `serializeBase` directly, under schema 0.
template <class Fn>
void SerializeBasePart(CArchive& ar, unsigned int schema, const CRuntimeClass* baseClass,
                       Fn&& serializeBase)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, baseClass, std::forward<Fn>(serializeBase));
    }
    else if (schema == 0)
    {
        ar.SetObjectSchema(0);
        std::forward<Fn>(serializeBase)();
    }
    else
    {
        LoadBasePart(ar, baseClass, std::forward<Fn>(serializeBase));
    }
}
