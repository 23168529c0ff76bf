// The package layouts' common part: sizes, compact switches, comparison and archive form.
#include "objects/packages/CChipObjLayout.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/packages/PackageParts.h"

#include "model/ActiveDocument.h"
#include "model/ModelArchive.h"
#include "model/parametric/CParametricObj.h"
#include "model/parametric/CVisualPropsStorage.h"
#include "model/props/CHeatSourceOwnerProps.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"

#include "platform/CArchive.h"
#include "platform/IUiService.h"

#include <cstdint>

// Holds what the package layouts share and turns their part lists into generated children of the
// owner. BuildPackageParts either adds the parts one by one or, with CompactFlag set, replaces
// them by a single resistor block. The resistances of that block come from Compact, which
// RunCompactModel fills by running the solver, except for the custom variant, which uses what
// Compact already holds. Sizes are checked against GetMinSize, and Serialize keeps older records
// readable through the schema number.
IMPLEMENT_SERIAL(CChipObjLayout, CObjLayout, VERSIONABLE_SCHEMA | CChipObjLayout::kSchema)

CChipObjLayout::CChipObjLayout(const CChipObjLayout& other)
    : CObjLayout(other), Name(other.Name), Width(other.Width), Length(other.Length),
      Thickness(other.Thickness), CompactFlag(other.CompactFlag),
      CompactVariant(other.CompactVariant), Convection(other.Convection), HeatSink(other.HeatSink),
      Compact(other.Compact)
{
}

// A derived layout needs its own override, otherwise its clone would be cut down to this common
// part.
CObjLayout* CChipObjLayout::Clone() const
{
    return new CChipObjLayout(*this);
}

// Resets sizes and switches but leaves Name and the results in Compact as they are.
void CChipObjLayout::SetDefaults(IModelDocument* /*document*/)
{
    Width = kDefaultWidth;
    Length = kDefaultLength;
    Thickness = kDefaultThickness;
    CompactFlag = 0;
    CompactVariant = kDefaultVariant;
    Convection = 0;
    HeatSink = 0;
}

void CChipObjLayout::SetDefaultsWithSize(IModelDocument* document, double width, double length,
                                         double height)
{
    // Must come first, because it overwrites the three sizes.
    SetDefaults(document);
    Width = width;
    Length = length;
    Thickness = height;
}

bool CChipObjLayout::GetMinSize(double& x, double& y, double& z) const
{
    x = y = z = GetMinObjectSize();
    return true;
}

bool CChipObjLayout::IsAxisResizable(int /*axis*/) const
{
    return true;
}

bool CChipObjLayout::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    if (CModelProps* body = GetBodyProps())
        return body->GetTemperatureProp(prop);
    prop.Clear();
    return false;
}

bool CChipObjLayout::GetInitialTemperatureProp(TObjRef<IScalarProp>& prop)
{
    // The qualified name pins the call to this class's version, even where a derived layout
    // overrides GetTemperatureProp.
    return CChipObjLayout::GetTemperatureProp(prop);
}

bool CChipObjLayout::IsSmallRadiatingBody(const double* threshold) const
{
    return IsSmallPackageBody(GetBodyProps(), GetBodyExtent(), threshold);
}

void CChipObjLayout::SwitchOffSmallBodyRadiation(const double* threshold)
{
    if (CChipObjLayout::IsSmallRadiatingBody(threshold))
        GetBodyProps()->SwitchRadiationOff();
}

int CChipObjLayout::GetType() const
{
    return -1;
}

// The minimum itself is allowed; if no minimum can be had, the width counts as invalid.
bool CChipObjLayout::IsWidthValid() const
{
    double x = 0.0, y = 0.0, z = 0.0;
    return GetMinSize(x, y, z) && Width >= x;
}

bool CChipObjLayout::IsLengthValid() const
{
    double x = 0.0, y = 0.0, z = 0.0;
    return GetMinSize(x, y, z) && Length >= y;
}

bool CChipObjLayout::IsThicknessValid() const
{
    double x = 0.0, y = 0.0, z = 0.0;
    return GetMinSize(x, y, z) && Thickness >= z;
}

// Takes length before width, unlike SetDefaultsWithSize. Both are doubles, so swapped arguments
// would compile unnoticed.
void CChipObjLayout::InitBase(const CString& name, double length, double width, double thickness)
{
    Name = name;
    Length = length;
    Width = width;
    Thickness = thickness;
    CompactFlag = 0;
    Convection = 0;
    HeatSink = 0;
    CompactVariant = kDefaultVariant;
}

// Sizes are compared exactly, without a tolerance, so even a rounding difference makes two layouts
// unequal.
bool CChipObjLayout::EqualBase(const CChipObjLayout& other) const
{
    return Name == other.Name && Width == other.Width && Length == other.Length &&
           Thickness == other.Thickness && CompactFlag == other.CompactFlag &&
           CompactVariant == other.CompactVariant && Convection == other.Convection &&
           HeatSink == other.HeatSink && Compact.IsEqual(other.Compact);
}

// Looks at the common fields alone: two different package types with the same common fields are
// equal at this level.
bool CChipObjLayout::IsEqual(const CObjLayout& other) const
{
    const auto* same = dynamic_cast<const CChipObjLayout*>(&other);
    return same && EqualBase(*same);
}

bool CChipObjLayout::RunCompactModel()
{
    // Cleared before the run, so a message from an earlier failure does not survive a success.
    m_compactFailure.Empty();
    if (Compact.RunSolver(CompactVariant, HeatSink, Convection, m_compactFailure))
        return true;
    AfxMessageBox(m_compactFailure, MB_OK | MB_ICONWARNING);
    return false;
}

void CChipObjLayout::BuildPackageParts(CParametricObj* owner,
                                       const std::vector<TPackagePart>& parts,
                                       const CModelProps* body, const CModelProps* die,
                                       double junctionSide)
{
    if (!owner)
        return;
    // The looks have to be stored before the generated children are removed and put back after the
    // new ones exist, or a rebuild would lose them.
    CVisualPropsStorage looks(owner);
    looks.Store();
    owner->RemoveGeneratedChildren();
    if (!CompactFlag)
    {
        for (const TPackagePart& part : parts)
            AddPackagePart(this, owner, part.props.Get(), part.corner, part.size, part.name, 0, -1,
                           0);
    }
    else
    {
        if (CompactVariant != kCustomVariant)
        {
            // The solver works on the boxes, so all parts must be added before it runs. Its result
            // is not used here: the block below is added either way, after the user has seen the
            // message.
            for (const TPackagePart& part : parts)
                Compact.AddBox(part.corner, part.size, part.conductivity, part.kind,
                               part.powerShare);
            (void)RunCompactModel();
        }
        AddCompactResistorBlock(owner, body, die, junctionSide);
    }
    looks.Restore(false);
}

void CChipObjLayout::AddCompactResistorBlock(CParametricObj* owner, const CModelProps* body,
                                             const CModelProps* die, double junctionSide)
{
    ObjRefHolder<CModelProps> props(CreateModelProps(kPackagePropsResistor));
    auto* resistor = dynamic_cast<CProps_RES*>(props.Get());
    if (!resistor || !owner)
        return;
    // Applied before the setters below, so that the package's own values prevail over the
    // document's.
    if (IModelDocument* const document = GetActiveSorvikDoc())
        resistor->ApplyDocumentSettings(document);
    resistor->SetModelType(RESISTOR_MODEL_NETWORK);
    resistor->SetNetworkType(CompactVariant == 0 ? 4 : CompactVariant == 1 ? 3 : 5);
    resistor->SetResistanceJC(Compact.GetJunctionCase());
    resistor->SetResistanceJB(Compact.GetJunctionBoard());
    // Variant 0 alone uses junctionSide; for the others the argument is ignored and the side path
    // is marked as absent.
    resistor->SetResistanceJS(CompactVariant == 0 ? junctionSide : CProps_RES::kNoPathResistance);
    // A null body or one of another property kind fails the cast, and the resistor then keeps the
    // emissivity and temperature it had.
    if (const auto* surface = dynamic_cast<const CProps_SBL*>(body))
    {
        resistor->SetEmissivity(surface->GetEmissivity());
        resistor->SetInitialTemperature(surface->GetInitialTemperature());
    }
    // Carries the die's heat source over to the block, since no separate die part exists in
    // compact form.
    if (const auto* heated = dynamic_cast<const CHeatSourceOwnerProps*>(die))
        resistor->GetHeatSource().CopyFrom(heated->GetHeatSource());
    // One box from the origin over the full package size, named after the owner.
    AddPackagePart(this, owner, resistor, {}, {Width, Length, Thickness}, owner->GetName(), 0, -1,
                   0);
}

void CChipObjLayout::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
        ar << Name;
        // Length is stored before Width, and loading reads them in the same order. Changing one
        // side alone would swap the two without any error.
        ar << Length << Width << Thickness;
        ar << static_cast<std::int32_t>(CompactFlag) << static_cast<std::int32_t>(CompactVariant)
           << static_cast<std::int32_t>(Convection) << static_cast<std::int32_t>(HeatSink);
        Compact.Serialize(ar);
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, kSchema);
    // All ones: a direct call reads the current form.
    const unsigned int s = schema > kSchema ? kSchema : schema;
    LoadBasePart(ar, RUNTIME_CLASS(CObjLayout), [&] { CObjLayout::Serialize(ar); });
    ar >> Name;
    ar >> Length >> Width >> Thickness;
    std::int32_t value = 0;
    ar >> value;
    CompactFlag = value;
    // Records before schema 2 have no variant, so the default stands in. A schema 1 record holds
    // CompactFlag, Convection, HeatSink and then the compact model; from schema 2 the variant
    // follows CompactFlag.
    CompactVariant = kDefaultVariant;
    if (s >= 2)
    {
        ar >> value;
        CompactVariant = value;
    }
    ar >> value;
    Convection = value;
    ar >> value;
    HeatSink = value;
    // Clears results left from earlier use of this object. A schema 0 record has no compact model,
    // so there it stays marked invalid.
    Compact = CCompactModel();
    Compact.SetValid(false);
    if (s >= 1)
        Compact.Serialize(ar);
}

// The writer must not be null, as it is dereferenced without a test.
void CChipObjLayout::WriteReport(IReportWriter* writer, CNodeObj* /*owner*/,
                                 IModelDocument* /*document*/)
{
    WriteBodyRows(*writer, ReportRow::kBody);
}

void CChipObjLayout::WriteBodyRows(IReportWriter& writer, int section) const
{
    using namespace ReportRow;
    writer.BeginSection(section);
    Real(writer, kBodyWidth, Width);
    Real(writer, kBodyLength, Length);
    Real(writer, kBodyThickness, Thickness);
    writer.EndSection();
}
