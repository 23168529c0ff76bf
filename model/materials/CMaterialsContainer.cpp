// The material list: ownership, ordered insertion, the closest-material search, the built-in
// database and the archive form.
#include "model/materials/CMaterialsContainer.h"

#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialPCM.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <cstdint>
#include <limits>
#include <vector>

IMPLEMENT_SERIAL(CMaterialsContainer, CObject, 0)

namespace
{

using MaterialList = std::vector<std::unique_ptr<CMaterialObj>>;

/// The fewest bytes one stored material takes: a class back-reference (2), an empty name (1)
/// and the two doubles of a surface (16).
constexpr std::uint64_t kSmallestStoredMaterial = 2 + 1 + 2 * sizeof(double);

/// The archive's object schema, left in place (the archive hands it out only once).
unsigned int PeekObjectSchema(CArchive& ar)
{
    const unsigned int schema = ar.GetObjectSchema();
    ar.SetObjectSchema(schema);
    return schema;
}

/// Reads one material written as an object with its class. Unlike the archive's general
/// object reader it refuses a null entry and a second reference to an object read before
/// (the container would own that object twice), and frees a material whose data turns out
/// damaged.
std::unique_ptr<CMaterialObj> ReadMaterial(CArchive& ar)
{
    unsigned int schema = 0;
    std::uint32_t tag = 0;
    const CRuntimeClass* cls = ar.ReadClass(RUNTIME_CLASS(CMaterialObj), &schema, &tag);
    if (!cls)
        ar.ThrowException(tag == 0 ? CArchiveException::badClass : CArchiveException::badIndex);
    std::unique_ptr<CObject> object(cls->CreateObject());
    auto* material = DynamicDowncast<CMaterialObj>(object.get());
    if (!material)
        ar.ThrowException(CArchiveException::badClass);
    object.release();
    std::unique_ptr<CMaterialObj> result(material);

    ar.MapObject(material);
    const RestoreArchiveSchema restore(ar, PeekObjectSchema(ar));
    ar.SetObjectSchema(schema);
    material->Serialize(ar);
    return result;
}

std::unique_ptr<CMaterialObj> MakeBuiltInMaterial(const TBuiltInMaterialRow& row)
{
    const auto& v = row.values;
    switch (row.kind)
    {
    case EMaterialKind::Solid:
    {
        auto solid = std::make_unique<CMaterialSolid>();
        solid->Init(row.name, v[0], v[1], v[2], v[3], v[4], row.category);
        return solid;
    }
    case EMaterialKind::Liquid:
    {
        auto liquid = std::make_unique<CMaterialLiquid>();
        liquid->Init(row.name, v[0], v[1], v[2], v[3], v[4]);
        return liquid;
    }
    case EMaterialKind::Gas:
    {
        auto gas = std::make_unique<CMaterialGas>();
        gas->Init(row.name, v[0], v[1], row.monatomic, v[2], v[3]);
        return gas;
    }
    case EMaterialKind::Surface:
    {
        auto surface = std::make_unique<CMaterialSurface>();
        surface->Init(row.name, v[0], v[1]);
        return surface;
    }
    case EMaterialKind::PCM:
    {
        auto pcm = std::make_unique<CMaterialPCM>();
        pcm->Init(row.name, v[0], v[1], v[2], v[3], v[4], v[5]);
        return pcm;
    }
    }
    return nullptr;
}

} // namespace

CMaterialsContainer::~CMaterialsContainer()
{
    Clear();
}

void CMaterialsContainer::Add(CMaterialObj* material)
{
    if (material)
        m_materials.Add(material);
}

void CMaterialsContainer::Clear()
{
    for (CMaterialObj* material : m_materials)
        delete material;
    m_materials.RemoveAll();
}

bool CMaterialsContainer::Remove(CMaterialObj* material)
{
    const int index = IndexOf(material);
    if (index < 0)
        return false;
    m_materials.RemoveAt(index);
    return true;
}

bool CMaterialsContainer::RemoveAndDelete(CMaterialObj* material)
{
    if (!Remove(material))
        return false;
    delete material;
    return true;
}

void CMaterialsContainer::RemoveAtAndDelete(int index)
{
    if (index < 0 || index >= m_materials.GetCount())
        return;
    CMaterialObj* material = m_materials[index];
    m_materials.RemoveAt(index);
    delete material;
}

int CMaterialsContainer::IndexOf(const CMaterialObj* material) const
{
    for (int i = 0; i < m_materials.GetCount(); ++i)
    {
        if (m_materials[i] == material)
            return i;
    }
    return -1;
}

int CMaterialsContainer::InsertNear(CMaterialObj* material, const CMaterialObj* anchor, bool before)
{
    if (!material)
        return -1;
    int position = 0;
    if (anchor)
        position = IndexOf(anchor) + (before ? 0 : 1);
    else
        position = before ? 0 : m_materials.GetCount();
    // A missing anchor before the front would give -1: the material still goes to the front,
    // and the caller is told where it is.
    if (position < 0)
        position = 0;
    m_materials.InsertAt(position, material);
    return position;
}

const CMaterialObj* CMaterialsContainer::FindClosest(const CMaterialObj* probe, unsigned int flags,
                                                     double* distance) const
{
    if (!probe || m_materials.IsEmpty())
        return nullptr;
    const CMaterialObj* best = nullptr;
    double bestDistance = CMaterialObj::kNoDistance;
    for (const CMaterialObj* material : m_materials)
    {
        const double d = material->GetDistance(probe, flags);
        if (d < bestDistance)
        {
            best = material;
            bestDistance = d;
        }
    }
    if (best && distance)
        *distance = bestDistance;
    return best;
}

void CMaterialsContainer::FillBuiltIn()
{
    const std::vector<TBuiltInMaterialRow> rows = LoadBuiltInMaterialRows();
    // The kinds follow one another in this order whatever the order of the table's lines.
    constexpr EMaterialKind kOrder[] = {EMaterialKind::Solid, EMaterialKind::Liquid,
                                        EMaterialKind::Gas, EMaterialKind::Surface,
                                        EMaterialKind::PCM};
    MaterialList built;
    built.reserve(rows.size());
    for (const EMaterialKind kind : kOrder)
    {
        for (const TBuiltInMaterialRow& row : rows)
        {
            if (row.kind == kind)
                built.push_back(MakeBuiltInMaterial(row));
        }
    }
    Clear();
    m_materials.Reserve(static_cast<int>(built.size()));
    for (std::unique_ptr<CMaterialObj>& material : built)
        m_materials.Add(material.release());
}

void CMaterialsContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::uint32_t>(m_materials.GetCount());
        for (const CMaterialObj* material : m_materials)
            ar.WriteObject(material);
        return;
    }

    std::uint32_t count = 0;
    ar >> count;
    // A damaged count is refused before anything is reserved for it.
    ar.CheckRemaining(count, kSmallestStoredMaterial);
    const std::int64_t total = static_cast<std::int64_t>(m_materials.GetCount()) + count;
    if (total > std::numeric_limits<int>::max())
        ar.ThrowException(CArchiveException::genericException);

    MaterialList loaded;
    loaded.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        loaded.push_back(ReadMaterial(ar));

    m_materials.Reserve(static_cast<int>(total));
    for (std::unique_ptr<CMaterialObj>& material : loaded)
        m_materials.Add(material.release());
}

std::unique_ptr<CMaterialsContainer> CreateBuiltInMaterials()
{
    auto container = std::make_unique<CMaterialsContainer>();
    container->FillBuiltIn();
    return container;
}
