// CHeatSourceOwnerProps: the base of the property sets that own an embedded heat source (solid
// block, plate, planar and volume porous resistances, resistor model). It holds the heat source,
// never null once the set is made or loaded and never shared with another set, and answers for it
// in one place: copies, equality, the power accessor, the power parameter and the hand-out of the
// heat source while the set uses it. Each set keeps its own archive form; the heat source is one
// object of it.
#pragma once

#include "model/props/CModelProps.h"
#include "model/props/CProps_HSx.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"

#include <utility>

struct CRuntimeClass;

class CHeatSourceOwnerProps : public CModelProps
{
public:
    CHeatSourceOwnerProps& operator=(const CHeatSourceOwnerProps&) = delete;
    ~CHeatSourceOwnerProps() override;

    /// The heat source's power in use, while the set uses its heat source.
    bool GetHeatPowerProp(TObjRef<IDependentProp>& prop) override;
    bool GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const override;
    /// Hands out the set's own heat source (a reference added), while the set uses it.
    bool GetHeatSourceProps(ObjRefHolder<CProps_HSx>& heatSource) override;
    /// Same class and equal values, the heat sources compared by their own IsEqual; a set
    /// compares its own values beside this.
    bool IsEqual(const CModelProps& other) const override;

    // The power parameter (type 7), answered by the heat source; other types are refused. Sets
    // with more parameters answer those and hand type 7 on to these.
    bool IsParamSupported(int type) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    bool SetParamValue(int type, double value) override;

    /// The embedded heat source, never null and never shared with another set.
    CProps_HSx& GetHeatSource() { return *m_heatSource; }
    const CProps_HSx& GetHeatSource() const { return *m_heatSource; }

protected:
    /// Selects the constructor of a set made for a loading archive: it has no heat source until
    /// its stored form gives one (see CRuntimeClass::CreateObjectForLoading).
    struct TLoadingTag
    {
    };

    /// A set with a new heat source of `heatSourceClass` (the planar or the volume kind).
    explicit CHeatSourceOwnerProps(const CRuntimeClass* heatSourceClass);
    /// A set for loading, without a heat source yet.
    CHeatSourceOwnerProps(const CRuntimeClass* heatSourceClass, TLoadingTag);
    /// A new heat source of the set's own kind holding the other's values.
    CHeatSourceOwnerProps(const CHeatSourceOwnerProps& other);

    /// Whether the set's heat source is in force; the power accessor and the hand-out answer
    /// only while it is. Always, unless a set says otherwise (a body held at a temperature).
    virtual bool IsHeatSourceInUse() const;

    /// The other's heat source values into this set's own heat source (its CopyFrom).
    void CopyHeatSourceFrom(const CHeatSourceOwnerProps& other);
    /// The heat source's defaults, when the set has one (a set made for loading has none yet).
    void SetHeatSourceDefaults(IModelDocument* document);
    /// Gives the set a new heat source of its kind with the defaults when it has none: one made
    /// for loading whose file stored none, or whose reading stopped before it.
    void EnsureHeatSource();
    /// Runs `load` (the set's reading of its stored form); when it throws, the set gets a heat
    /// source before the exception goes on, so that no set is left without one.
    template <class Fn> void LoadKeepingHeatSource(Fn&& load)
    {
        try
        {
            std::forward<Fn>(load)();
        }
        catch (...)
        {
            EnsureHeatSource();
            throw;
        }
    }
    /// Gives `copy` (this set's copy for one solver piece) the piece of the heat source that
    /// carries `fraction` of the power; the copy keeps its own heat source when the piece would
    /// be none or this set's own.
    void TakeHeatSourcePiece(CHeatSourceOwnerProps& copy, CCompObj* component,
                             const CTransform& placement, double fraction);

    ObjRefHolder<CProps_HSx> m_heatSource;

private:
    /// The kind of heat source the set makes for itself.
    const CRuntimeClass* m_pHeatSourceClass;
};
