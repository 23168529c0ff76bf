// Copper layers: the material table, the coverage of a box summed over the artwork in an
// OpenMP loop, the Joule heat of the traces and the archive form with its old packed traces.
#include "objects/pcb/CNewPcbLayer.h"

#include "objects/pcb/CNewPcbLayerEntity.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

// Keeps a copper layer as a set of uniform values plus an owned list of entities, and derives
// coverage and heat from the two. Entities arrive through AddEntity or are read back by Serialize,
// which hands packed traces to ReadPackedEntities. GetCoverageInBox asks each entity for its
// copper inside a box, while UpdateJouleHeat works from whole lines and polygons and needs the
// current and thickness set beforehand. Adding or removing entities leaves m_dJouleHeat and
// m_dArtworkArea as they were, so whoever edits the list must bring them up to date.
IMPLEMENT_SERIAL(CNewPcbLayer, CObject, VERSIONABLE_SCHEMA | CNewPcbLayer::kSchema)

namespace
{
// Rows are found by position, so their order matters to callers, and row 0 doubles as the
// constructor's fallback. The custom row starts with the same values as row 0.
constexpr TPcbLayerMaterial kMaterials[] = {
    {1369, "Copper (Pure)", 398.085, 9000.784, 385.0217},
    {1370, "Copper (Aluminized)", 83.0, 8000.0, 400.0},
    {1731, "Custom", 398.085, 9000.784, 385.0217},
};
// Lines with less area than this are left out of the Joule heat.
constexpr float kTinyTraceArea = 2.220446e-16F;
} // namespace

// The result points into the static table: it stays valid for the whole run and must not be
// deleted.
const TPcbLayerMaterial* GetPcbLayerMaterial(int row)
{
    if (row < 0 || row >= static_cast<int>(std::size(kMaterials)))
        return nullptr;
    return &kMaterials[row];
}

CNewPcbLayer::CNewPcbLayer() = default;

CNewPcbLayer::CNewPcbLayer(unsigned int nameResourceId, int materialRow, double thickness,
                           double coverage)
    : m_strName(LoadResStringOr(nameResourceId, "")), m_dThickness(thickness),
      m_dCoverage(coverage)
{
    // A row outside the table, such as 3 or -1, takes row 0's values instead of leaving the
    // material at zero.
    const TPcbLayerMaterial* material = GetPcbLayerMaterial(materialRow);
    if (!material)
        material = GetPcbLayerMaterial(0);
    m_dConductivity = material->conductivity;
    m_dDensity = material->density;
    m_dHeatCapacity = material->heatCapacity;
}

CNewPcbLayer::CNewPcbLayer(const CNewPcbLayer& other)
    : CObject(), m_nArtwork(other.m_nArtwork), m_strName(other.m_strName),
      m_dThickness(other.m_dThickness), m_dConductivity(other.m_dConductivity),
      m_dDensity(other.m_dDensity), m_dHeatCapacity(other.m_dHeatCapacity),
      m_dCoverage(other.m_dCoverage), m_nVisible(other.m_nVisible),
      m_nNegative(other.m_nNegative), m_dZ(other.m_dZ), m_dCurrent(other.m_dCurrent),
      m_dJouleHeat(other.m_dJouleHeat), m_dArtworkArea(other.m_dArtworkArea)
{
    // Clone keeps each entity's real kind, line or polygon. Null entries are dropped, so an index
    // into the copy may differ from the same index in the source.
    m_entities.reserve(other.m_entities.size());
    for (const auto& entity : other.m_entities)
        if (entity)
            m_entities.emplace_back(entity->Clone());
}

CNewPcbLayer::~CNewPcbLayer() = default;

bool CNewPcbLayer::AddEntity(CNewPcbLayerEntity* entity, CString* error)
{
    // Ownership is taken before the first test, so every refusal deletes the entity and the caller
    // must not touch the pointer again. A null entity returns false without filling `error`.
    std::unique_ptr<CNewPcbLayerEntity> owned(entity);
    if (!owned)
        return false;
    if (!owned->FitsClipRange())
    {
        if (error)
            error->Format("Layer \"%s\": artwork coordinates beyond the board's range "
                          "(about 2147 m from its origin) were refused.",
                          m_strName.GetString());
        return false;
    }
    m_entities.push_back(std::move(owned));
    return true;
}

void CNewPcbLayer::RemoveAllEntities()
{
    // m_nArtwork stays set, but with an empty list GetCoverageInBox falls back to the stored
    // coverage.
    m_entities.clear();
}

bool CNewPcbLayer::IsEqual(const CNewPcbLayer& o) const
{
    // Doubles are compared exactly, so even a rounding difference counts as a change.
    return m_nArtwork == o.m_nArtwork && m_strName == o.m_strName &&
           m_dThickness == o.m_dThickness && m_dConductivity == o.m_dConductivity &&
           m_dDensity == o.m_dDensity && m_dHeatCapacity == o.m_dHeatCapacity &&
           m_dCoverage == o.m_dCoverage && m_nVisible == o.m_nVisible &&
           m_nNegative == o.m_nNegative && m_dZ == o.m_dZ && m_dCurrent == o.m_dCurrent;
}

double CNewPcbLayer::GetCoverageInBox(const TBox2D& box) const
{
    const TPoint2D size = box.GetSize();
    const double boxArea = size.x * size.y;
    // The negated comparison also catches a NaN area. The stored percentage is returned as it is,
    // without being complemented for a negative layer.
    if (m_nArtwork == 0 || m_entities.empty() || !(boxArea > 0.0))
        return m_dCoverage;
    const int count = static_cast<int>(m_entities.size());
    // Under OpenMP each thread adds to its own copy and the copies are joined at the end, so the
    // last digits can vary with the number of threads.
    double sum = 0.0;
    // Each iteration reads its own entity; a polygon fills its clip cache once under its own
    // guard, so two layers' loops (or two callers) asking the same polygon stay safe.
#pragma omp parallel for schedule(static) reduction(+ : sum) if (count >= kParallelEntityThreshold)
    for (int i = 0; i < count; ++i)
    {
        if (const CNewPcbLayerEntity* entity = m_entities[static_cast<std::size_t>(i)].get())
            sum += entity->GetAreaInBox(box);
    }
    // Overlapping entities are each counted in full, so the sum can exceed the box and is capped.
    // Copper of 0.3 mm2 in a 1 mm2 box gives 30, or 70 on a negative layer.
    const double p = std::min(1.0, sum / boxArea) * 100.0;
    return m_nNegative ? 100.0 - p : p;
}

void CNewPcbLayer::UpdateJouleHeat()
{
    // Each entity is taken to carry the whole layer current, and the heats I2 * resistivity *
    // length / (width * thickness) are added up. A trace 0.1 m long and 1 mm wide in a 35
    // micrometre layer has 0.048 ohm, so 2 A gives 0.192 W. The thickness must be above zero.
    m_dJouleHeat = 0.0;
    for (const auto& entity : m_entities)
    {
        if (!entity)
            continue;
        double area = 0.0;
        double length = 0.0;
        if (entity->GetKind() == CNewPcbLayerEntity::kLine)
        {
            const auto& line = static_cast<const CNewPcbLayerEntity_Line&>(*entity);
            if (line.GetAreaF() < kTinyTraceArea)
                continue;
            const TPoint2D a = line.GetP1();
            const TPoint2D b = line.GetP2();
            const float dx = static_cast<float>(b.x) - static_cast<float>(a.x);
            const float dy = static_cast<float>(b.y) - static_cast<float>(a.y);
            length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            area = line.GetAreaF();
        }
        else if (entity->GetKind() == CNewPcbLayerEntity::kPolygon)
        {
            const auto& polygon = static_cast<const CNewPcbLayerEntity_Polygon&>(*entity);
            area = polygon.GetArea();
            if (area < DBL_EPSILON)
                continue;
            // A polygon has no single direction, so the longer side of its box serves as length
            // and the width is an average: 60 mm2 in a 20 x 5 mm box counts as 20 mm long and 3 mm
            // wide.
            const TPoint2D size = polygon.GetBox().GetSize();
            length = std::max(std::fabs(size.x), std::fabs(size.y));
        }
        else
            continue;
        // Coincident ends give no length to divide the area by.
        if (length < DBL_EPSILON)
            continue;
        const double width = area / length;
        if (width < DBL_EPSILON)
            continue;
        m_dJouleHeat += m_dCurrent * m_dCurrent * kCopperResistivity * length /
                        (width * m_dThickness);
    }
}

double CNewPcbLayer::SumEntityAreas() const
{
    double sum = 0.0;
    for (const auto& entity : m_entities)
        if (entity)
            sum += entity->GetArea();
    return sum;
}

void CNewPcbLayer::Serialize(CArchive& ar)
{
    // The order of the fields is the file format, so both branches must change together, with a
    // new schema number for any added field. The Joule heat is not stored.
    if (ar.IsStoring())
    {
        ar.WriteCString(m_strName);
        ar << m_dThickness << m_dConductivity << m_dCoverage;
        ar << static_cast<std::int32_t>(m_nArtwork) << static_cast<std::int32_t>(m_nVisible)
           << static_cast<std::int32_t>(m_nNegative);
        // Null entries are counted and written too, which keeps the count equal to the objects
        // that follow.
        ar << static_cast<std::int32_t>(m_entities.size());
        for (const auto& entity : m_entities)
            ar.WriteObject(entity.get());
        ar << m_dDensity << m_dHeatCapacity << m_dZ << m_dCurrent << m_dArtworkArea;
        return;
    }
    unsigned int schema = ar.GetObjectSchema();
    // Newer files are read as the newest form this program knows.
    if (schema > kSchema)
        schema = kSchema;
    m_entities.clear();
    ar.ReadCString(m_strName);
    ar >> m_dThickness >> m_dConductivity >> m_dCoverage;
    std::int32_t value = 0;
    m_nArtwork = 0;
    if (schema >= 1)
    {
        ar >> value;
        m_nArtwork = value;
    }
    m_nVisible = 1;
    m_nNegative = 0;
    if (schema >= 2)
    {
        ar >> value;
        m_nVisible = value;
        ar >> value;
        m_nNegative = value;
    }
    if (schema >= 6)
    {
        std::int32_t count = 0;
        ar >> count;
        // Tested before the cast to unsigned, which would turn -1 into an enormous count.
        if (count < 0)
            ar.ThrowException(CArchiveException::genericException);
        // Each entity takes at least its two-byte tag.
        ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
        // With the room reserved, emplace_back cannot fail on a reallocation and lose the raw
        // pointer just read.
        m_entities.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
        {
            auto* entity = static_cast<CNewPcbLayerEntity*>(
                ar.ReadOwnedObject(RUNTIME_CLASS(CNewPcbLayerEntity)));
            m_entities.emplace_back(entity);
        }
    }
    else if (schema >= 2)
        ReadPackedEntities(ar, static_cast<int>(schema));
    // Files before schema 3 carry no density or heat capacity and get those of pure copper.
    m_dDensity = 9000.784;
    m_dHeatCapacity = 385.0217;
    if (schema >= 3)
        ar >> m_dDensity >> m_dHeatCapacity;
    m_dZ = 0.0;
    if (schema >= 4)
        ar >> m_dZ;
    m_dCurrent = 0.0;
    if (schema >= 5)
        ar >> m_dCurrent;
    m_dJouleHeat = 0.0;
    // Older files lack the area, so it is summed here, which works only once the entities have
    // been read.
    if (schema >= 7)
        ar >> m_dArtworkArea;
    else
        m_dArtworkArea = SumEntityAreas();
}

void CNewPcbLayer::ReadPackedEntities(CArchive& ar, int schema)
{
    // The block is read whole before it is parsed, so the archive stands at the next field even
    // when the record list ends early.
    std::int32_t records = 0;
    std::int32_t length = 0;
    ar >> records >> length;
    if (records < 0 || length < 0)
        ar.ThrowException(CArchiveException::genericException);
    ar.CheckRemaining(static_cast<std::uint64_t>(length));
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    if (length > 0 && ar.Read(bytes.data(), static_cast<unsigned int>(length)) !=
                          static_cast<unsigned int>(length))
        ar.ThrowException(CArchiveException::endOfFile);
    std::size_t offset = 0;
    for (std::int32_t i = 0; i < records && offset < bytes.size(); ++i)
    {
        // Only traces were ever packed; a record of another kind ends the list, as its size
        // is unknown.
        if (bytes[offset] != CNewPcbLayerEntity::kLine)
            break;
        auto line = std::make_unique<CNewPcbLayerEntity_Line>();
        const auto size = static_cast<std::size_t>(line->GetOldRecordSize(schema));
        // The loop condition keeps `offset` below the block's size, so the subtraction cannot
        // wrap. A last record that is cut short is dropped.
        if (size > bytes.size() - offset)
            break;
        line->ReadOldRecord(bytes.data() + offset, schema);
        m_entities.push_back(std::move(line));
        offset += size;
    }
}
