// CModelProps: the common base of the component property sets, the physics of a component in
// one of 29 kinds. It fixes the operations every kind answers (typed accessors of its values,
// equality, archive form, copies for solver pieces, report and solver input, dialogs, size
// rules) with the base behaviour a kind keeps unless it overrides it; and the functions that
// make a set by type code and ask the kind table about a set.
#pragma once

#include "model/CObjBase.h"
#include "model/props/IDependentProp.h"
#include "model/IObjFunc.h"
#include "model/props/IParamProperty.h"
#include "model/props/IScalarProp.h"
#include "model/props/ISurfaceProp.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"

#include "platform/CArchive.h"
#include "platform/CString.h"

#include <utility>

class CCompGeom;
class CCompObj;
class CNodeObj;
class CProps_HSx;
class CSolverGrid;
class CStdioFile;
class CTransform;
class CWnd;
class IModelDocument;
class IReportWriter;
struct TSolverElement;
struct TPoint3D;

/// Accessors take a holder, which they first empty; they then fill it and answer true, or
/// leave it empty and answer false. Writable and read-only forms of one accessor answer alike.
class CModelProps : public CObjBase, public IParamProperty, public IObjFunc
{
    DECLARE_SERIAL(CModelProps)

public:
    /// Bit of the props flags: the gauge pressure was already made relative to the document's
    /// reference pressure (by the conversion of older projects), so it is never done twice.
    static constexpr int kGaugePressureRelative = 0x1;

    CModelProps() = default;
    /// A new set with the same values; the props flags are not copied.
    CModelProps(const CModelProps& other);
    CModelProps& operator=(const CModelProps&) = delete;
    ~CModelProps() override = default;

    /// The base part stores nothing.
    void Serialize(CArchive& ar) override;

    /// A new set of the same class with equal values and no reference.
    virtual CModelProps* Clone() const;
    /// Copies every value of a set of the same class; nothing for another class.
    virtual void CopyFrom(const CModelProps& other);
    /// Resets every member to its default; some come from the application's default settings.
    virtual void SetDefaults(IModelDocument* document);
    /// Adapts the set to the document it is put into.
    virtual void ApplyDocumentSettings(IModelDocument* document);
    /// The kind's type code; -1 for sets of no kind.
    virtual int GetTypeCode() const;
    virtual bool IsFlowSource() const;

    virtual bool GetHeatPowerProp(TObjRef<IDependentProp>& prop);
    virtual bool GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const;
    /// Thickness of a planar object.
    virtual bool GetThicknessProp(TObjRef<IScalarProp>& prop);
    virtual bool GetThicknessProp(TObjRef<IScalarPropConst>& prop) const;
    /// Emissivity of the two sides.
    virtual bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop);
    virtual bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const;
    /// A dependent value that no kind offers yet.
    virtual bool GetExtraDependentProp(TObjRef<IDependentProp>& prop);
    virtual bool GetExtraDependentProp(TObjRef<IDependentPropConst>& prop) const;
    virtual bool GetAmbientTemperatureProp(TObjRef<IDependentProp>& prop);
    virtual bool GetAmbientTemperatureProp(TObjRef<IDependentPropConst>& prop) const;
    /// Initial or fixed temperature.
    virtual bool GetTemperatureProp(TObjRef<IScalarProp>& prop);
    virtual bool GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const;
    /// The largest conductivity component, or the smallest with `smallest` set.
    virtual bool GetConductivityProp(TObjRef<IScalarProp>& prop, bool smallest);
    virtual bool GetConductivityProp(TObjRef<IScalarPropConst>& prop, bool smallest) const;
    virtual bool IsConductivityZero() const;
    virtual bool IsConducting() const;
    /// Switches the set's radiation off. Kinds whose radiation depends on their conduction
    /// decide themselves whether it goes (a solid block only while it conducts).
    virtual void DisableEmissivity();
    /// What the document's pass over components too small to radiate calls: the kind's
    /// DisableEmissivity.
    void SwitchRadiationOff() { DisableEmissivity(); }
    virtual bool GetDensityProp(TObjRef<IScalarProp>& prop);
    virtual bool GetDensityProp(TObjRef<IScalarPropConst>& prop) const;
    /// The density that a component's mass is reckoned with: the scalar density
    /// (GetDensityProp) where the kind has one; false, leaving `density` alone, for a kind
    /// without a density.
    virtual bool GetMassDensity(double& density) const;
    virtual bool GetHeatCapacityProp(TObjRef<IScalarProp>& prop);
    virtual bool GetHeatCapacityProp(TObjRef<IScalarPropConst>& prop) const;
    virtual bool GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop);
    virtual bool GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const;

    /// The set's rows of the project report. `transform` is the component's placement; the
    /// component and the document may be null.
    virtual void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                             IModelDocument* document);
    /// The set to use for one solver piece covering `fraction` of the component, turned by
    /// `placement`. The base hands out this same set and answers false.
    virtual bool CloneTransformed(CCompObj* component, const CTransform& placement, double fraction,
                                  ObjRefHolder<CModelProps>& clone);
    /// Whether the copy CloneTransformed makes for `placement` and `fraction` would hold this
    /// set's own values bit for bit, so that a solver piece may hold the set itself and no
    /// copy is made. False unless the kind can tell cheaply.
    virtual bool IsSolverCopyUnchanged(const CTransform& placement, double fraction) const;
    /// The heat source that carries the set's power.
    virtual bool GetHeatSourceProps(ObjRefHolder<CProps_HSx>& heatSource);
    /// The set's lines of the solver input for one element; the element, the document and the
    /// grid may be null. Write errors come as the file's exceptions. Kinds the solver needs
    /// no table of write nothing.
    virtual void WriteSolverInput(CStdioFile& file, const TSolverElement* element,
                                  IModelDocument* document, CSolverGrid* grid) const;
    /// The largest point count among the set's dependent values (1 when none follows a table).
    virtual int GetMaxTableSize() const;
    virtual bool HasPropertiesDialog() const;
    /// The kind's dialog, modal; true on OK.
    virtual bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent);
    /// As EditPropertiesDialog, for kinds that offer to distribute their power among the
    /// selected components: the choice comes back in `distributePower` (0 unless offered).
    virtual bool EditPropertiesDialogAt(CCompObj* component, IModelDocument* document, CWnd* parent,
                                        int& distributePower);
    /// The kind's dialog, modeless; null when it cannot be created.
    virtual CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent);
    /// The density of the air at the fan over that of standard air, offered to a fan curve's
    /// altitude adjustment; 1 for every set but the fans'. A null document stands for the
    /// active one, and without one the application's default settings count.
    virtual double GetAltitudeFactor(const IModelDocument* document) const;
    /// Whether the set fixes its component's size.
    virtual bool ControlsSize() const;
    /// Whether the size along axis 0 to 2 may not be given to the shape directly (the set
    /// applies it, ApplySize).
    virtual bool IsSizeFixed(int axis) const;
    /// Whether the set decides per size axis whether the user may edit the component's size
    /// (the size page's fields, the 2-D view's resize handles); false in the base.
    virtual bool HasAxisSizeRule() const;
    /// With a per-axis rule: whether the user may edit the size along axis 0 to 2; false in
    /// the base and for any other axis.
    virtual bool IsSizeAxisEditable(int axis) const;
    /// The smallest size the set allows; false (nothing written) when it sets none.
    virtual bool GetMinimumSize(double& x, double& y, double& z) const;
    /// Gives the shape the size, raised to the minimum size.
    virtual void ApplySize(const TPoint3D& size, CCompObj* component, CCompGeom* shape);
    /// Same type code and equal values: see CModelProps.cpp for the values compared.
    virtual bool IsEqual(const CModelProps& other) const;
    /// Short text of the main values for lists.
    virtual CString GetDescription() const;

    /// Whether components of the set shade others from the sun. A vent also writes the share
    /// of the sunlight it lets through into `transmittance`; other kinds leave it alone. The
    /// base answers the kind table's flag.
    virtual bool InterceptsSolarRadiation(double& transmittance) const;

    bool IsObjFuncSupported(int index) const override;

    int GetPropsFlags() const { return m_nPropsFlags; }
    void SetPropsFlags(int flags) { m_nPropsFlags = flags; }

private:
    int m_nPropsFlags = 0;
};

/// A new set of the kind with its defaults and no reference; null for a code outside 0 to 28,
/// for a kind whose class is not in this program, and when memory runs out.
CModelProps* CreateModelProps(int typeCode);

bool IsApproximatedKind(const CModelProps& props);
bool IsCellRangeKind(const CModelProps& props);
/// The keyword of the set's solver element record; empty when its kind has none.
const char* GetSolverKeyword(const CModelProps& props);
/// Whether the set shades others from the sun (false for none); see InterceptsSolarRadiation.
bool PropsInterceptsRadiation(const CModelProps* props, double& transmittance);
bool HasEmissivityProp(const CModelProps& props);
bool HasHeatPowerProp(const CModelProps& props);
bool HasThicknessProp(const CModelProps& props);

/// The base part of a stored property set. Storing: the base's class tag, then
/// `serializeBase`. Loading schema 0 (files from before the base tag): `serializeBase` under
/// schema 0. Loading a higher schema: the base's class tag, which must name exactly
/// `baseClass` (a derived class would be read with the wrong fields; CArchiveException::badClass
/// otherwise), then `serializeBase` under the schema stored with that tag.
template <class Fn>
void SerializePropsBasePart(CArchive& ar, unsigned int schema, const CRuntimeClass* baseClass,
                            Fn&& serializeBase)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, baseClass, std::forward<Fn>(serializeBase));
        return;
    }
    if (schema == 0)
    {
        ar.SetObjectSchema(0);
        std::forward<Fn>(serializeBase)();
        return;
    }
    unsigned int baseSchema = 0;
    if (ar.ReadClass(baseClass, &baseSchema) != baseClass)
        ar.ThrowException(CArchiveException::badClass);
    const RestoreArchiveSchema restore(ar, ar.GetObjectSchema());
    ar.SetObjectSchema(baseSchema);
    std::forward<Fn>(serializeBase)();
}
