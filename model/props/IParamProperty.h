// IParamProperty: the numeric parameters an object offers to the design studies and the
// parameter panels, chosen by an integer type: 0 to 2 the position of a node in the model
// root's coordinates, 3 to 5 its size, 6 its enabled state, 7 and higher values of the
// object's property set (each kind defines its own).
#pragma once

class CDependentPropImpl;

/// Parameter types every node may offer.
enum EParamType : int
{
    PARAM_POS_X = 0,
    PARAM_POS_Y = 1,
    PARAM_POS_Z = 2,
    PARAM_SIZE_X = 3,
    PARAM_SIZE_Y = 4,
    PARAM_SIZE_Z = 5,
    /// 1.0 enabled, 0.0 disabled.
    PARAM_ENABLED = 6,
    /// The first type of the property sets' own parameters.
    PARAM_FIRST_PROPS = 7,
};

/// Each operation answers false for a type the object does not offer; an object overrides
/// those it supports.
class IParamProperty
{
public:
    virtual bool IsParamSupported(int /*type*/) const { return false; }
    /// Copies the parameter's dependent value into `value`.
    virtual bool GetParamDependent(int /*type*/, CDependentPropImpl& /*value*/) const
    {
        return false;
    }
    virtual bool GetParamValue(int /*type*/, double& /*value*/) const { return false; }
    /// Replaces the parameter's dependent value with a copy of `value`.
    virtual bool SetParamDependent(int /*type*/, const CDependentPropImpl& /*value*/)
    {
        return false;
    }
    virtual bool SetParamValue(int /*type*/, double /*value*/) { return false; }

protected:
    // A part of model objects, which are given back through their reference count.
    IParamProperty() = default;
    IParamProperty(const IParamProperty&) = default;
    IParamProperty& operator=(const IParamProperty&) = default;
    ~IParamProperty() = default;
};
