// CModelProps: the base behaviour of every property set, its equality, the factory by type
// code and the kind-table questions asked of a set.
#include "model/props/CModelProps.h"

#include "model/props/CProps_HSx.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"

#include "platform/CStringTable.h"

#include <new>

// Gives property sets neutral answers that a kind overrides where it has something of its own:
// empty accessors, no dialog, no size rule, no solver input. IsEqual, GetMassDensity and the free
// functions at the end work through the virtual accessors and GetTypeCode, so a kind that
// overrides those is served by them without further code. CreateModelProps goes the other way,
// from a type code through the kind table to a runtime class. The one field of the base, the props
// flags, takes no part in IsEqual or Serialize here.
IMPLEMENT_SERIAL(CModelProps, CObjBase, VERSIONABLE_SCHEMA | 0)

namespace
{
/// String id of the text "Unknown".
constexpr unsigned int kUnknownTextId = 1023;

/// Equal when neither set offers the accessor; when one does, the other must offer it too and
/// `same` must hold for the two values. (Offering is part of the value: a set whose radiation was
/// switched off differs from one where it is on, whichever of the two is asked.)
template <class I, class Get, class Same>
bool EqualWhereOffered(const CModelProps& a, const CModelProps& b, Get get, Same same)
{
    TObjRef<I> mine;
    TObjRef<I> theirs;
    const bool offered = get(a, mine);
    // A difference in offering settles the matter. Past this line `offered` speaks for both
    // holders, so the next one may dereference them; when neither set offers the value, the short
    // circuit leaves the empty holders alone and the answer is true.
    if (get(b, theirs) != offered)
        return false;
    return !offered || same(*mine, *theirs);
}

bool SameScalar(const IScalarPropConst& a, const IScalarPropConst& b)
{
    return a.Get() == b.Get();
}

bool SameDependent(const IDependentPropConst& a, const IDependentPropConst& b)
{
    return a.IsEqual(b);
}

bool SameSurface(const ISurfacePropConst& a, const ISurfacePropConst& b)
{
    // Six numbers are compared, three indices on each of the two sides, and the first difference
    // ends the loop.
    for (int index = 0; index < 3; ++index)
        if (a.Get(index, 0) != b.Get(index, 0) || a.Get(index, 1) != b.Get(index, 1))
            return false;
    return true;
}

bool SameConductivity(const CModelProps& a, const CModelProps& b)
{
    // The components are compared through the parameters, as the kinds define them.
    for (int type = kParamConductivityX; type <= kParamConductivityZ; ++type)
    {
        // Both start at zero because the answers of GetParamValue are not checked. A component
        // that neither set knows compares as 0 with 0 and counts as equal; one that a single set
        // knows is compared with 0.
        double mine = 0.0;
        double theirs = 0.0;
        a.GetParamValue(type, mine);
        b.GetParamValue(type, theirs);
        if (mine != theirs)
            return false;
    }
    return true;
}
} // namespace

// The list names the bases and not m_nPropsFlags, so the flags of the new set start from their
// initializer, 0. A field added to this class must be named here too if copies are to carry it.
CModelProps::CModelProps(const CModelProps& other)
    : CObjBase(other), IParamProperty(other), IObjFunc(other)
{
}

void CModelProps::Serialize(CArchive& /*ar*/)
{
}

// A kind has to override this: the base version makes a plain CModelProps, whose type code is -1
// and which offers no values, whatever the class of the set it is called on.
CModelProps* CModelProps::Clone() const
{
    return new CModelProps;
}

void CModelProps::CopyFrom(const CModelProps& /*other*/)
{
}

void CModelProps::SetDefaults(IModelDocument* /*document*/)
{
}

void CModelProps::ApplyDocumentSettings(IModelDocument* /*document*/)
{
}

int CModelProps::GetTypeCode() const
{
    return -1;
}

bool CModelProps::IsFlowSource() const
{
    return false;
}

// The base offers no accessor: each one empties the caller's holder and answers false.
#define SORVIK_PROPS_NO_ACCESSOR(name, iface)                                                      \
    bool CModelProps::name(TObjRef<iface>& prop)                                                   \
    {                                                                                              \
        prop.Clear();                                                                              \
        return false;                                                                              \
    }                                                                                              \
    bool CModelProps::name(TObjRef<iface##Const>& prop) const                                      \
    {                                                                                              \
        prop.Clear();                                                                              \
        return false;                                                                              \
    }

// Each of these lines defines two overloads, the writable and the read-only one, so the pair
// cannot drift apart. Emptying the holder matters to a caller that reuses it for several sets,
// since it would otherwise still refer to a value of the previous one. Conductivity is written out
// by hand further down because its accessors take a second argument.
SORVIK_PROPS_NO_ACCESSOR(GetHeatPowerProp, IDependentProp)
SORVIK_PROPS_NO_ACCESSOR(GetThicknessProp, IScalarProp)
SORVIK_PROPS_NO_ACCESSOR(GetEmissivityProp, ISurfaceProp)
SORVIK_PROPS_NO_ACCESSOR(GetExtraDependentProp, IDependentProp)
SORVIK_PROPS_NO_ACCESSOR(GetAmbientTemperatureProp, IDependentProp)
SORVIK_PROPS_NO_ACCESSOR(GetTemperatureProp, IScalarProp)
SORVIK_PROPS_NO_ACCESSOR(GetDensityProp, IScalarProp)
SORVIK_PROPS_NO_ACCESSOR(GetHeatCapacityProp, IScalarProp)
SORVIK_PROPS_NO_ACCESSOR(GetSolarAbsorptivityProp, IScalarProp)

#undef SORVIK_PROPS_NO_ACCESSOR

bool CModelProps::GetMassDensity(double& density) const
{
    TObjRef<IScalarPropConst> prop;
    // The virtual read-only accessor is asked, so a kind that offers a scalar density needs no
    // override of this method. `density` is written only after both the answer and the holder have
    // been checked.
    if (!GetDensityProp(prop) || !prop)
        return false;
    density = prop->Get();
    return true;
}

bool CModelProps::GetConductivityProp(TObjRef<IScalarProp>& prop, bool /*smallest*/)
{
    prop.Clear();
    return false;
}

bool CModelProps::GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool /*smallest*/) const
{
    prop.Clear();
    return false;
}

bool CModelProps::IsConductivityZero() const
{
    return false;
}

bool CModelProps::IsConducting() const
{
    return false;
}

void CModelProps::DisableEmissivity()
{
}

void CModelProps::WriteReport(IReportWriter& /*writer*/, const CTransform* /*transform*/,
                              CNodeObj* /*node*/, IModelDocument* /*document*/)
{
}

bool CModelProps::CloneTransformed(CCompObj* /*component*/, const CTransform& /*placement*/,
                                   double /*fraction*/, ObjRefHolder<CModelProps>& clone)
{
    // Here false does not mean an empty holder, unlike with the accessors: it says that no new
    // copy was made, and `clone` refers to this very set. A change made through it would change
    // the component's own values.
    clone.Assign(this);
    return false;
}

bool CModelProps::IsSolverCopyUnchanged(const CTransform& /*placement*/,
                                        double /*fraction*/) const
{
    return false;
}

bool CModelProps::GetHeatSourceProps(ObjRefHolder<CProps_HSx>& heatSource)
{
    heatSource.Clear();
    return false;
}

void CModelProps::WriteSolverInput(CStdioFile& /*file*/, const TSolverElement* /*element*/,
                                   IModelDocument* /*document*/, CSolverGrid* /*grid*/) const
{
}

int CModelProps::GetMaxTableSize() const
{
    return 1;
}

bool CModelProps::HasPropertiesDialog() const
{
    return false;
}

bool CModelProps::EditPropertiesDialog(CCompObj* /*component*/, IModelDocument* /*document*/,
                                       CWnd* /*parent*/)
{
    return false;
}

bool CModelProps::EditPropertiesDialogAt(CCompObj* component, IModelDocument* document,
                                         CWnd* parent, int& distributePower)
{
    // Set before the dialog runs, so the caller finds a defined value after Cancel as well as
    // after OK.
    distributePower = 0;
    // The call is virtual and reaches the kind's own dialog, so a kind without a power choice need
    // override only EditPropertiesDialog.
    return EditPropertiesDialog(component, document, parent);
}

CWnd* CModelProps::CreatePropertiesDialog(CCompObj* /*component*/, IModelDocument* /*document*/,
                                          CWnd* /*parent*/)
{
    return nullptr;
}

double CModelProps::GetAltitudeFactor(const IModelDocument* /*document*/) const
{
    // One is the neutral value for a factor: multiplying by it changes nothing.
    return 1.0;
}

bool CModelProps::ControlsSize() const
{
    return false;
}

bool CModelProps::IsSizeFixed(int /*axis*/) const
{
    return false;
}

bool CModelProps::HasAxisSizeRule() const
{
    return false;
}

bool CModelProps::IsSizeAxisEditable(int /*axis*/) const
{
    return false;
}

bool CModelProps::GetMinimumSize(double& /*x*/, double& /*y*/, double& /*z*/) const
{
    return false;
}

void CModelProps::ApplySize(const TPoint3D& /*size*/, CCompObj* /*component*/, CCompGeom* /*shape*/)
{
}

// The values are compared in a fixed order, each only where this set offers it; doubles
// compare exactly, so a NaN makes a set unequal even to itself.
bool CModelProps::IsEqual(const CModelProps& other) const
{
    // Sets of different kinds are unequal even if the values they offer agree. Past this check
    // both have the same code, though one may still offer a value that the other has switched off.
    // Two plain base sets share the code -1, offer nothing and so come out equal.
    if (other.GetTypeCode() != GetTypeCode())
        return false;
    using P = const CModelProps&;
    // The chain stops at the first difference. For conductivity the accessor only tells whether
    // the value is offered; its scalar is the largest component and would hide differences.
    // Components 1, 1, 5 and 5, 1, 1 both have 5 as the largest, yet SameConductivity finds 1
    // against 5 at X. Values that no accessor or conductivity parameter exposes are not seen here,
    // so a kind holding such values must extend the comparison, as CProps_CLP does.
    return EqualWhereOffered<IScalarPropConst>(
               *this, other,
               [](P p, TObjRef<IScalarPropConst>& r) { return p.GetSolarAbsorptivityProp(r); },
               SameScalar) &&
           EqualWhereOffered<IDependentPropConst>(
               *this, other,
               [](P p, TObjRef<IDependentPropConst>& r) { return p.GetExtraDependentProp(r); },
               SameDependent) &&
           EqualWhereOffered<IDependentPropConst>(
               *this, other,
               [](P p, TObjRef<IDependentPropConst>& r) { return p.GetAmbientTemperatureProp(r); },
               SameDependent) &&
           EqualWhereOffered<IScalarPropConst>(
               *this, other, [](P p, TObjRef<IScalarPropConst>& r) { return p.GetDensityProp(r); },
               SameScalar) &&
           EqualWhereOffered<ISurfacePropConst>(
               *this, other,
               [](P p, TObjRef<ISurfacePropConst>& r) { return p.GetEmissivityProp(r); },
               SameSurface) &&
           EqualWhereOffered<IScalarPropConst>(
               *this, other,
               [](P p, TObjRef<IScalarPropConst>& r) { return p.GetHeatCapacityProp(r); },
               SameScalar) &&
           EqualWhereOffered<IScalarPropConst>(
               *this, other,
               [](P p, TObjRef<IScalarPropConst>& r) { return p.GetTemperatureProp(r); },
               SameScalar) &&
           EqualWhereOffered<IDependentPropConst>(
               *this, other,
               [](P p, TObjRef<IDependentPropConst>& r) { return p.GetHeatPowerProp(r); },
               SameDependent) &&
           EqualWhereOffered<IScalarPropConst>(
               *this, other,
               [](P p, TObjRef<IScalarPropConst>& r) { return p.GetConductivityProp(r, false); },
               [this, &other](const IScalarPropConst&, const IScalarPropConst&)
               { return SameConductivity(*this, other); }) &&
           EqualWhereOffered<IScalarPropConst>(
               *this, other,
               [](P p, TObjRef<IScalarPropConst>& r) { return p.GetThicknessProp(r); }, SameScalar);
}

CString CModelProps::GetDescription() const
{
    return LoadResString(kUnknownTextId);
}

bool CModelProps::InterceptsSolarRadiation(double& /*transmittance*/) const
{
    // GetTypeCode is virtual, so a kind gets the flag of its own table row without overriding
    // this. `transmittance` is not written, so a caller that reads it must give it a value first.
    return HasKindFlag(GetTypeCode(), PROPS_KIND_INTERCEPTS_SOLAR);
}

bool CModelProps::IsObjFuncSupported(int /*index*/) const
{
    return false;
}

// Goes from the type code to the table row, from there to a class name, and from the name to the
// runtime class that makes the object. Each lookup that fails ends in null, so callers must test
// the result.
CModelProps* CreateModelProps(int typeCode)
{
    const TPropsKind* kind = GetPropsKind(typeCode);
    if (!kind)
        return nullptr;
    // The kind's class is found by its name, so a kind joins the factory by being registered.
    const CString className = CString("CProps_") + kind->code;
    // A row whose code reads CLP would lead to CProps_CLP. The class name and the table's code
    // must therefore stay in step: renaming one alone makes the factory answer null for that kind.
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    // The three tests cover a name that is not registered, a class that cannot be created
    // dynamically, and a class of that name outside this hierarchy. The last one is what makes the
    // static_cast below valid.
    if (!cls || !cls->m_pfnCreateObject || !cls->IsDerivedFrom(RUNTIME_CLASS(CModelProps)))
        return nullptr;
    CObject* object = nullptr;
    try
    {
        object = cls->CreateObject();
    }
    catch (const std::bad_alloc&)
    {
        // Only running out of memory becomes null; any other exception from the constructor passes
        // on to the caller.
        return nullptr;
    }
    auto* props = static_cast<CModelProps*>(object);
    // The submodel takes its defaults (a file name among them) from SetDefaults alone.
    if (typeCode == PROPS_SMO)
        props->SetDefaults(nullptr);
    return props;
}

bool IsApproximatedKind(const CModelProps& props)
{
    return HasKindFlag(props.GetTypeCode(), PROPS_KIND_APPROXIMATED);
}

bool IsCellRangeKind(const CModelProps& props)
{
    return HasKindFlag(props.GetTypeCode(), PROPS_KIND_CELL_RANGE);
}

const char* GetSolverKeyword(const CModelProps& props)
{
    const TPropsKind* kind = GetPropsKind(props.GetTypeCode());
    // A set without a table row, such as the plain base, yields an empty text instead of null, so
    // the result can be used as a string without a test.
    return kind ? kind->solverKeyword : "";
}

bool PropsInterceptsRadiation(const CModelProps* props, double& transmittance)
{
    // Without a set the answer is false and `transmittance` stays as it was.
    return props && props->InterceptsSolarRadiation(transmittance);
}

// Asks the accessor itself with a holder that is then dropped, so the answer follows the set's
// present state and not just its kind: a set that stops offering emissivity once its radiation is
// off answers false. The two functions below work the same way.
bool HasEmissivityProp(const CModelProps& props)
{
    TObjRef<ISurfacePropConst> prop;
    return props.GetEmissivityProp(prop);
}

bool HasHeatPowerProp(const CModelProps& props)
{
    TObjRef<IDependentPropConst> prop;
    return props.GetHeatPowerProp(prop);
}

bool HasThicknessProp(const CModelProps& props)
{
    TObjRef<IScalarPropConst> prop;
    return props.GetThicknessProp(prop);
}
