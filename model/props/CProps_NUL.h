// CProps_NUL: the empty kind (type code 25): an object without physics of its own that may
// carry a heat power, as the generated parts of racks and cooling units do.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"
#include "model/CNodeLink.h"

class CNodeObj;

class CProps_NUL : public CModelProps
{
    DECLARE_SERIAL(CProps_NUL)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 2;

    CProps_NUL() = default;
    /// Copies the power (not a node kept from an old file).
    CProps_NUL(const CProps_NUL& other);
    ~CProps_NUL() override = default;

    /// Archive form, schema 2: the base's class tag, then the power. Every schema carries the
    /// tag; schema 1 follows it with a node that is read and dropped, schema 0 with nothing.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// The power from a set of this kind.
    void CopyFrom(const CModelProps& other) override;
    int GetTypeCode() const override;
    bool GetHeatPowerProp(TObjRef<IDependentProp>& prop) override;
    bool GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const override;

    /// The power becomes independent with the value.
    void SetPower(double power);
    /// Heat power, W; a table over time when dependent.
    CDependentPropImpl& GetPower() { return m_power; }
    const CDependentPropImpl& GetPower() const { return m_power; }

private:
    CDependentPropImpl m_power{0.0};
    // The node that files of schema 1 store after the tag has no use any more, but a later
    // part of the same file may refer to it again: the set keeps it alive so that such a
    // reference never finds a deleted object. A link, since the node may be the set's own
    // component or one around it.
    CNodeLink m_legacyNode;
};
