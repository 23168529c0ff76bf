// Schema check and the class tag written alone.
#include "foundation/ArchiveSchema.h"

#include <cstdint>

namespace
{
// Used from the user-interface thread only, as the archives that take it.
unsigned int g_lastPlaceholder = 0;
} // namespace

unsigned int CheckArchiveSchema(CArchive& ar, unsigned int highestKnown)
{
    const unsigned int schema = ar.GetObjectSchema();
    if (static_cast<int>(schema) > static_cast<int>(highestKnown))
        ar.ThrowException(CArchiveException::badSchema);
    return schema;
}

unsigned int NextClassTagPlaceholder()
{
    g_lastPlaceholder = g_lastPlaceholder >= 0xFFFF ? 1 : g_lastPlaceholder + 1;
    return g_lastPlaceholder;
}

void WriteClassTag(CArchive& ar, const CRuntimeClass* cls)
{
    ar.WriteClass(cls);
    // A small integer is no object's address, so it never meets a real entry of the map.
    const std::uintptr_t placeholder = NextClassTagPlaceholder();
    ar.MapObject(reinterpret_cast<const CObject*>(placeholder));
}
