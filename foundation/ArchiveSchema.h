// The schema rules of archive serialisation that every Serialize of the model follows: the
// check of a loaded schema against the newest one a class knows, the base-class part stored
// under its own class tag and loaded under the schema that came with that tag, and the class
// tag written alone to end an archive as if an object of that class followed.
#pragma once

#include "platform/CArchive.h"
#include "platform/CObject.h"

#include <utility>

/// The schema of the object being loaded, as the archive hands it out (once: asking again
/// gives all ones). Throws CArchiveException::badSchema with the archive's file name when the
/// schema, compared as a signed number, is above `highestKnown`; all ones (no schema known, as
/// for a direct Serialize call) therefore passes.
unsigned int CheckArchiveSchema(CArchive& ar, unsigned int highestKnown);

/// Puts an archive's object schema back when the scope ends, also when an exception leaves
/// it.
class RestoreArchiveSchema
{
public:
    RestoreArchiveSchema(CArchive& ar, unsigned int savedSchema)
        : m_ar(ar), m_nSavedSchema(savedSchema)
    {
    }
    ~RestoreArchiveSchema() { m_ar.SetObjectSchema(m_nSavedSchema); }
    RestoreArchiveSchema(const RestoreArchiveSchema&) = delete;
    RestoreArchiveSchema& operator=(const RestoreArchiveSchema&) = delete;

private:
    CArchive& m_ar;
    unsigned int m_nSavedSchema;
};

/// Stores the part of a base class: its class tag (name and schema the first time, an index
/// afterwards), then `serializeBase` (the base's Serialize).
template <class Fn>
void StoreBasePart(CArchive& ar, const CRuntimeClass* baseClass, Fn&& serializeBase)
{
    ar.WriteClass(baseClass);
    std::forward<Fn>(serializeBase)();
}

/// Loads the part of a base class: reads its class tag, which must name `baseClass` or a class
/// derived from it (otherwise CArchiveException::badClass), and runs `serializeBase` with the
/// archive's object schema set to the schema of the tag; the object schema is put back
/// afterwards, also when an exception passes.
template <class Fn>
void LoadBasePart(CArchive& ar, const CRuntimeClass* baseClass, Fn&& serializeBase)
{
    unsigned int baseSchema = 0;
    ar.ReadClass(baseClass, &baseSchema);
    const RestoreArchiveSchema restore(ar, ar.GetObjectSchema());
    ar.SetObjectSchema(baseSchema);
    std::forward<Fn>(serializeBase)();
}

/// The next placeholder of WriteClassTag: 1, 2, ... 65535, then 1 again.
unsigned int NextClassTagPlaceholder();

/// Writes the class tag of `cls` and enters a placeholder in the archive's object map, so that
/// the archive's object numbering advances as if an object of that class had been written.
/// The placeholders come from one process-wide counter running 1, 2, ... 65535 and then from 1
/// again (never 0); they are never dereferenced.
void WriteClassTag(CArchive& ar, const CRuntimeClass* cls);
