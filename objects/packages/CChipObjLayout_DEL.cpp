// The DELPHI network package: its block, its node names and its archive forms.
#include "objects/packages/CChipObjLayout_DEL.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/CScalarPropImpl.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <algorithm>
#include <cstdint>

// Holds a package as a list of thermal resistances with its powers and sizes, and turns that into
// one block of the model. A layout is filled by SetDefaults, InitFromRow or a load through
// Serialize; Build then replaces the owner's generated children from the current members, so a
// changed member shows only after another build. Sizes are kept in metres. A new data member has
// to be added to the copy constructor, to IsEqual and to both halves of Serialize, or clones,
// comparisons and archives lose it. The node name list stays out of all three, being a cache.
IMPLEMENT_SERIAL(CChipObjLayout_DEL, CChipObjLayout,
                 VERSIONABLE_SCHEMA | CChipObjLayout_DEL::kSchema)

namespace
{
constexpr unsigned int kNetworkNameId = 1582;

struct TNodeName
{
    unsigned int id;
    const char* name;
};
// The position in this table is the index in GetNodeNames, so entries must not be reordered. A
// missing entry would still compile and leave a null name at the end.
constexpr TNodeName kNodeNames[CChipObjLayout_DEL::kNodeCount] = {
    {4931, "-"},        {4918, "Bottom Outer"}, {4920, "Bottom Inner"}, {4923, "Package Side"},
    {4925, "Junction"}, {4927, "Top Outer"},    {4929, "Top Inner"}};
constexpr double kDefaultStored[5] = {0.012, 0.012, 0.001, 0.001, 0.9};
} // namespace

CChipObjLayout_DEL::CChipObjLayout_DEL()
{
    // Gives a new layout a body set before SetDefaults or a load replaces it; no document is
    // needed here.
    BodyProps.Assign(CreateModelProps(kPackagePropsSolidBlock));
}

// The node name cache is left out, so a copy loads its own names on first use.
CChipObjLayout_DEL::CChipObjLayout_DEL(const CChipObjLayout_DEL& other)
    : CChipObjLayout(other), InitialTemperature(other.InitialTemperature), Power(other.Power),
      BoundPower(other.BoundPower), BoundPowerInForce(other.BoundPowerInForce),
      BodyProps(ClonePackageProps(other.BodyProps))
{
    std::copy(std::begin(other.Stored), std::end(other.Stored), std::begin(Stored));
    for (int i = 0; i < other.Resistors.GetCount(); ++i)
        Resistors.Add(other.Resistors[i]);
}

CObjLayout* CChipObjLayout_DEL::Clone() const
{
    return new CChipObjLayout_DEL(*this);
}

const std::vector<CString>& CChipObjLayout_DEL::GetNodeNames() const
{
    // An empty vector means not loaded yet. The returned reference is to the member, so it lasts
    // only as long as this layout, and later calls return the names as first loaded.
    if (m_nodeNames.empty())
        for (const TNodeName& node : kNodeNames)
            m_nodeNames.push_back(LoadResStringOr(node.id, node.name));
    return m_nodeNames;
}

void CChipObjLayout_DEL::SetDefaults(IModelDocument* document)
{
    // The base defaults come first, as the lines below put this package's own values over them.
    CChipObjLayout::SetDefaults(document);
    Width = 0.027;
    Length = 0.027;
    Thickness = 0.003;
    std::copy(std::begin(kDefaultStored), std::end(kDefaultStored), std::begin(Stored));
    InitialTemperature = 293.15;
    Power = CDependentPropImpl();
    BoundPower = CDependentPropObjImpl();
    BoundPowerInForce = false;
    double conductivity = 0.0;
    MakeMaterialProps(this, document, BodyProps, kPackagePropsSolidBlock, PACKAGE_COPPER,
                      conductivity);
}

// Loads a library row, turning 27 mm into 0.027 m. SetDefaults has to run first, because it would
// overwrite the row's sizes.
void CChipObjLayout_DEL::InitFromRow(const CString& name, double width, double length,
                                     double thickness, const Array<TResistorRecord>& resistors)
{
    SetDefaults(GetActiveSorvikDoc());
    Name = name;
    Width = width * 0.001;
    Length = length * 0.001;
    Thickness = thickness * 0.001;
    // SetDefaults leaves the resistors alone, so without this the row's list would be added to the
    // old one.
    Resistors.RemoveAll();
    for (int i = 0; i < resistors.GetCount(); ++i)
        Resistors.Add(resistors[i]);
}

// Rebuilds the generated children from scratch; a null owner is ignored. The block gets its
// thermal data from the powers and the resistor list, while BodyProps and Stored play no part
// here.
void CChipObjLayout_DEL::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    (void)GetNodeNames();
    CVisualPropsStorage looks(owner);
    // The looks must be stored before the children are removed and restored once the new block
    // exists, as they are taken from the children being replaced.
    looks.Store();
    owner->RemoveGeneratedChildren();
    if (!CompactFlag)
    {
        const ObjRefHolder<CProps_RNT> network = CreateResistorsNetworkProps(
            GetActiveSorvikDoc(), Power, BoundPower, BoundPowerInForce, Resistors);
        // Without a network no block is added, and the owner is left with no generated part, just
        // as in compact mode.
        if (network)
            AddPackagePart(this, owner, network.Get(), {}, {Width, Length, Thickness},
                           LoadResStringOr(kNetworkNameId, "Resistors Network"), 0, -1, 0);
    }
    looks.Restore(false);
    owner->ModifyFlags(NODE_NO_DISASSEMBLE, 0);
}

bool CChipObjLayout_DEL::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    // The property is built on the address of the member, not on a copy of its value, so it must
    // not be used after this layout is gone.
    prop = new CScalarPropImpl(&InitialTemperature);
    return true;
}

bool CChipObjLayout_DEL::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    return GetTemperatureProp(prop);
}

bool CChipObjLayout_DEL::IsSmallRadiatingBody(const double* threshold) const
{
    // The largest dimension decides, and the comparison is strict: a 0.027 x 0.027 x 0.003 body is
    // small for a threshold of 0.03 but not for 0.027. A null threshold or a missing body set
    // gives false before either is dereferenced.
    return threshold && BodyProps && std::max({Width, Length, Thickness}) < *threshold &&
           HasEmissivityProp(*BodyProps) && BodyProps->IsConducting();
}

void CChipObjLayout_DEL::SwitchOffSmallBodyRadiation(const double* threshold)
{
    // The test also proves that BodyProps is set, which the next line relies on.
    if (IsSmallRadiatingBody(threshold))
        BodyProps->SwitchRadiationOff();
}

bool CChipObjLayout_DEL::GetMinSize(double& x, double& y, double& z) const
{
    x = y = z = 3 * GetMinObjectSize();
    return true;
}

bool CChipObjLayout_DEL::IsEqual(const CObjLayout& other) const
{
    // A layout of another type gives null here and so compares unequal. Numbers are compared
    // exactly, with no tolerance.
    const auto* o = dynamic_cast<const CChipObjLayout_DEL*>(&other);
    if (!o || !EqualBase(*o) || !std::equal(std::begin(Stored), std::end(Stored), o->Stored) ||
        InitialTemperature != o->InitialTemperature || !Power.IsEqual(o->Power) ||
        !BoundPower.IsEqual(o->BoundPower) || BoundPowerInForce != o->BoundPowerInForce ||
        Resistors.GetCount() != o->Resistors.GetCount())
        return false;
    // The counts are known to match by now, so the index is valid in both lists. Order matters:
    // the same resistors in another sequence are not equal.
    for (int i = 0; i < Resistors.GetCount(); ++i)
        if (!(Resistors[i] == o->Resistors[i]))
            return false;
    return SamePackageProps(BodyProps, o->BodyProps);
}

// The order of the values is the archive format, so the storing and loading halves must change
// together. Storing writes the current form; loading also accepts schema 0.
void CChipObjLayout_DEL::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
        ar << Stored[0] << Stored[1] << Stored[2] << Stored[3];
        ar.WriteObject(BodyProps.Get());
        // The fifth value follows the body set, apart from the other four, and the loading half
        // reads it at the same place.
        ar << Stored[4] << InitialTemperature;
        WriteDependentProp(ar, Power);
        ar << static_cast<std::int32_t>(Resistors.GetCount());
        for (int i = 0; i < Resistors.GetCount(); ++i)
            ar << Resistors[i].nodeA << Resistors[i].nodeB << Resistors[i].resistance;
        WriteDependentPropObj(ar, BoundPower);
        ar << static_cast<unsigned char>(BoundPowerInForce ? 1 : 0);
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // A schema above the current one is read as the current one: all ones becomes 1, so the bound
    // power is still read.
    const unsigned int s = schema > kSchema ? kSchema : schema;
    LoadBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    ar >> Stored[0] >> Stored[1] >> Stored[2] >> Stored[3];
    ReadModelPropsRef(ar, BodyProps);
    ar >> Stored[4] >> InitialTemperature;
    ReadDependentProp(ar, Power);
    std::int32_t count = 0;
    ar >> count;
    // The records must fit the bytes left before any is made.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Negative counts are already rejected, so the cast can't turn -1 into a huge unsigned count.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), sizeof(TResistorRecord));
    Resistors.RemoveAll();
    for (std::int32_t i = 0; i < count; ++i)
    {
        TResistorRecord record{};
        ar >> record.nodeA >> record.nodeB >> record.resistance;
        Resistors.Add(record);
    }
    if (s >= 1)
    {
        ReadDependentPropObj(ar, BoundPower);
        unsigned char flag = 0;
        ar >> flag;
        BoundPowerInForce = flag != 0;
    }
    else
    {
        // Schema 0 has no bound power, so it is derived from Power, which must have been read
        // already. The cast assigns just the CDependentPropImpl part of the freshly reset object,
        // and the value is in force only if Power is dependent.
        BoundPower = CDependentPropObjImpl();
        static_cast<CDependentPropImpl&>(BoundPower).Assign(Power);
        BoundPowerInForce = Power.IsDependent();
    }
}

// The writer must not be null, as it is dereferenced at once.
void CChipObjLayout_DEL::WriteReport(IReportWriter* writer, CNodeObj* /*owner*/,
                                     IModelDocument* /*document*/)
{
    WriteBodyRows(*writer, ReportRow::kBody);
    WriteBodyRows(*writer, ReportRow::kMold);
}
