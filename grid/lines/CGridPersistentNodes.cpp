// The stored line coordinates of one axis, of both schemas.
#include "grid/lines/CGridPersistentNodes.h"

#include "grid/approximation/CGridNode.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <cstdint>

// Stores the coordinates of one axis as a count and plain doubles, and on reading also accepts the
// older layout, from which it keeps the editable lines alone.
IMPLEMENT_SERIAL(CGridPersistentNodes, CObjBase, VERSIONABLE_SCHEMA | CGridPersistentNodes::kSchema)

void CGridPersistentNodes::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_coordinates.size());
        for (const double x : m_coordinates)
            ar << x;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    const bool withKinds = schema == 0;
    if (withKinds)
    {
        std::uint8_t ignored = 0;
        ar >> ignored;
    }
    std::int32_t count = 0;
    ar >> count;
    // A record takes 12 bytes with a kind (8 + 4), otherwise 8. The check must precede reserve,
    // which is sized by this count.
    CheckStoredCount(ar, count, withKinds ? 12 : 8);
    std::vector<double> coordinates;
    coordinates.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        double x = 0.0;
        ar >> x;
        std::int32_t kind = GRID_NODE_EDITABLE;
        if (withKinds)
            ar >> kind;
        if (kind & GRID_NODE_EDITABLE)
            coordinates.push_back(x);
    }
    // The member changes only after the full read, so an exception midway leaves the old list.
    m_coordinates = std::move(coordinates);
}
