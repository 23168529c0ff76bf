// The two-resistor package: its block and its archive form.
#include "objects/packages/CChipObjLayout_RES.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/packages/PackageParts.h"

#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/PropsKindTable.h"

#include "platform/CArchive.h"

// Models a package as one box whose thermal data sit in a single property set. SetDefaults or
// InitFromRow makes the set, Build hands it to the box it adds under the owner, and the
// temperature getters, the report and the archive read that same set. It can be absent, so the
// code tests it before calling into it. A copy gets a clone of the set, so editing the copy leaves
// the source alone.
IMPLEMENT_SERIAL(CChipObjLayout_RES, CChipObjLayout,
                 VERSIONABLE_SCHEMA | CChipObjLayout_RES::kSchema)

CChipObjLayout_RES::CChipObjLayout_RES() = default;

CChipObjLayout_RES::CChipObjLayout_RES(const CChipObjLayout_RES& other)
    : CChipObjLayout(other), ResistorProps(ClonePackageProps(other.ResistorProps))
{
}

CChipObjLayout_RES::~CChipObjLayout_RES() = default;

CObjLayout* CChipObjLayout_RES::Clone() const
{
    return new CChipObjLayout_RES(*this);
}

CProps_RES* CChipObjLayout_RES::GetResistorProps() const
{
    // Null in two cases: there is no set, or the set held is of another class.
    return dynamic_cast<CProps_RES*>(ResistorProps.Get());
}

void CChipObjLayout_RES::SetDefaults(IModelDocument* document)
{
    CChipObjLayout::SetDefaults(document);
    ResistorProps.Assign(CreateModelProps(kPackagePropsResistor));
    // Without a document the new set keeps the values it was created with.
    if (ResistorProps && document)
        ResistorProps->ApplyDocumentSettings(document);
}

void CChipObjLayout_RES::InitFromRow(const CString& name, double length, double width,
                                     double thickness, double power, double junctionCase,
                                     double junctionBoard, double junctionSide,
                                     double modelParameter)
{
    InitBase(name, length, width, thickness);
    // A set of another class is replaced just like a missing one. A fitting set is kept, along
    // with the values the row does not give.
    if (!GetResistorProps())
        ResistorProps.Assign(CreateModelProps(kPackagePropsResistor));
    // Asked for again, as the set may have just been made. If it is still null, the name and sizes
    // are already in place and the rest of the row is dropped.
    CProps_RES* const resistor = GetResistorProps();
    if (!resistor)
        return;
    resistor->GetHeatSource().SetPower(power);
    resistor->SetResistanceJC(junctionCase);
    resistor->SetResistanceJB(junctionBoard);
    resistor->SetResistanceJS(junctionSide);
    resistor->SetBodyConductivity(modelParameter);
    resistor->SetModelType(RESISTOR_MODEL_NETWORK);
    resistor->SetNetworkType(CProps_RES::kDefaultNetworkType);
}

void CChipObjLayout_RES::Build(CParametricObj* owner)
{
    if (!owner)
        return;
    CVisualPropsStorage looks(owner);
    // Must come before the old children are removed, as Restore puts back what was stored here.
    looks.Store();
    owner->RemoveGeneratedChildren();
    if (ResistorProps)
        (void)AddPackagePart(this, owner, ResistorProps.Get(), {}, {Width, Length, Thickness},
                             owner->GetName(), 0, -1, 0);
    looks.Restore(false);
}

bool CChipObjLayout_RES::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    if (ResistorProps)
        return ResistorProps->GetTemperatureProp(prop);
    prop.Clear();
    return false;
}

bool CChipObjLayout_RES::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    return GetTemperatureProp(prop);
}

bool CChipObjLayout_RES::IsEqual(const CObjLayout& other) const
{
    const auto* same = dynamic_cast<const CChipObjLayout_RES*>(&other);
    // The cast comes first, so the base and the sets are compared between layouts of this class
    // alone.
    return same && EqualBase(*same) && SamePackageProps(ResistorProps, same->ResistorProps);
}

void CChipObjLayout_RES::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
        ar.WriteObject(ResistorProps.Get());
        return;
    }
    (void)CheckArchiveSchema(ar, kSchema);
    // Reads in the order of the storing branch: the base part, then the set.
    LoadBasePart(ar, RUNTIME_CLASS(CChipObjLayout), [&] { CChipObjLayout::Serialize(ar); });
    ReadModelPropsRef(ar, ResistorProps);
}

void CChipObjLayout_RES::WriteReport(IReportWriter* writer, CNodeObj* owner,
                                     IModelDocument* document)
{
    // The writer is dereferenced below, so callers must pass one.
    CChipObjLayout::WriteReport(writer, owner, document);
    ReportRow::PropsRows(*writer, ResistorProps.Get(), owner, document);
}
