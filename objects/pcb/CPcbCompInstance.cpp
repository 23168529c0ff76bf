// Placements of the older board: their gap layer, type sharing and merging into a project's
// types, designator checks and archive forms.
#include "objects/pcb/CPcbCompInstance.h"

#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/PcbArchive.h"

#include "model/UniqueName.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/VisualPropsFactory.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

// Places a component on the board while keeping it apart from its type: the type is shared by
// reference, the gap is owned, and the look is a separate object that may differ from the type's.
// SetCompType starts a placement afresh, whereas MergeCompType keeps its values and settles which
// type object it shares with a container. In the archive the type comes before the look, because
// loading an older record needs the type's codes to make one.
IMPLEMENT_SERIAL(CPcbCompInterface, CObject, 1)
IMPLEMENT_SERIAL(CPcbCompInstance, CObject, VERSIONABLE_SCHEMA | CPcbCompInstance::kSchema)

void CPcbCompInterface::SetDefaults()
{
    Kind = kNone;
    Height = 0.001;
    Conductivity = 38.7;
}

void CPcbCompInterface::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(Kind) << Height << Conductivity;
        return;
    }
    std::int32_t kind = 0;
    ar >> kind >> Height >> Conductivity;
    Kind = kind;
}

// A new placement has a gap with default values but neither a type nor a look.
CPcbCompInstance::CPcbCompInstance() : Gap(std::make_unique<CPcbCompInterface>()) {}

CPcbCompInstance::CPcbCompInstance(const CPcbCompInstance& other)
    : CObject(), Name(other.Name), X(other.X), Y(other.Y), Rotation(other.Rotation),
      Side(other.Side), OwnPowerEnabled(other.OwnPowerEnabled), OwnPower(other.OwnPower),
      m_type(other.m_type)
{
    if (other.Gap)
        Gap = std::make_unique<CPcbCompInterface>(*other.Gap);
    if (other.m_look)
        m_look.Assign(other.m_look->Clone());
}

CPcbCompInstance::~CPcbCompInstance() = default;

void CPcbCompInstance::SetCompType(CPcbComp_Box* type)
{
    Name.Empty();
    Gap.reset();
    X = Y = 0.0;
    Rotation = 0;
    Side = 0;
    OwnPower = 0.0;
    // Without a type there is no other power for GetPower to fall back on, so the placement's own
    // is switched on.
    OwnPowerEnabled = type ? 0 : 1;
    m_type.Assign(type);
    Gap = std::make_unique<CPcbCompInterface>();
    // Cloned, so that changing the look of this placement does not alter the type or its other
    // placements.
    if (type && type->GetVisualProps())
        m_look.Assign(type->GetVisualProps()->Clone());
}

double CPcbCompInstance::GetPower() const
{
    if (OwnPowerEnabled)
        return OwnPower;
    return m_type ? m_type->Power : 0.0;
}

void CPcbCompInstance::MergeCompType(CPcbCompsContainer& container)
{
    if (!m_type)
        return;
    // The comparison includes the name and is by value. A type that is already in the container
    // therefore matches and is not added twice, while one with the same name but another power
    // does not match and goes on to be renamed.
    const int equal = container.FindEqual(*m_type);
    if (equal >= 0)
    {
        m_type.Assign(container.GetAt(equal));
        return;
    }
    // With null as the edited type, no type of the container is left out of the uniqueness test.
    const CPcbCompNameChecker checker(&container, nullptr);
    CString unique;
    // The name is changed on the type itself, so other placements sharing that type show the new
    // name too.
    if (!MakeUniqueName(checker, m_type->Name, unique, "-%d", 0))
        m_type->Name = unique;
    // The container takes its own reference, and from here on both sides hold the same object.
    container.Add(m_type.Get());
}

void CPcbCompInstance::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << Name << X << Y << static_cast<std::int32_t>(Rotation)
           << static_cast<std::int32_t>(Side) << static_cast<std::int32_t>(OwnPowerEnabled)
           << OwnPower;
        ar.WriteObject(Gap.get());
        ar.WriteObject(m_type.Get());
        ar.WriteObject(m_look.Get());
        return;
    }
    const unsigned int stored = CheckArchiveSchema(ar, kSchema);
    const unsigned int schema = stored > kSchema ? kSchema : stored;
    std::int32_t rotation = 0;
    std::int32_t side = 0;
    std::int32_t ownPower = 0;
    ar >> Name >> X >> Y >> rotation >> side >> ownPower >> OwnPower;
    Rotation = rotation;
    Side = side;
    OwnPowerEnabled = ownPower;
    Gap = ReadOwned<CPcbCompInterface>(ar);
    m_type.Assign(static_cast<CPcbComp_Box*>(ar.ReadObject(RUNTIME_CLASS(CPcbComp_Box))));
    if (schema == kSchema)
    {
        m_look.Assign(static_cast<CVisualProps*>(ar.ReadObject(RUNTIME_CLASS(CVisualProps))));
        return;
    }
    // Stays empty for schemas 0 and 1, which have no look in the record to read.
    ObjRefHolder<CVisualProps> older;
    if (schema == 2)
        older.Assign(static_cast<CVisualProps*>(ar.ReadObject(RUNTIME_CLASS(CVisualProps))));
    // The type decides which look is made, with the older one passed along as its source. Without
    // a type the older look is kept as it is, and with neither a plain one is made.
    if (m_type)
        m_look.Assign(CreateVisualProps(m_type->GetGeomCode(), m_type->GetPropsCode(), older.Get()));
    else if (older)
        m_look = older;
    else
        m_look.Assign(new CVisualProps);
}

bool CPcbCompInstNameChecker::IsValid(const char* name) const
{
    return IsValidPcbName(name);
}

bool CPcbCompInstNameChecker::IsUnique(const char* name) const
{
    if (!m_layout)
        return true;
    for (const auto& placement : m_layout->Placements)
    {
        // The edited placement is skipped by address, so it may keep the designator it already
        // has.
        if (placement.get() != m_edited && placement->Name == name)
            return false;
    }
    return true;
}

void CPcbCompInstance::SetVisualProps(CVisualProps* look)
{
    m_look.Assign(look);
}
