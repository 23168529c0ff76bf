// IConstraint: the design-study constraints an object can report (constraint type 0 is the
// total mass, which groups and components compute themselves; the others are evaluated by the
// solver).
#pragma once

class IConstraint
{
public:
    /// Whether the object can be given a constraint of this type (false for -1).
    virtual bool IsConstraintSupported(int type) const = 0;
    /// The constraint's value where the object computes it itself; false otherwise.
    virtual bool GetConstraintValue(int type, double& value) const = 0;

protected:
    IConstraint() = default;
    IConstraint(const IConstraint&) = default;
    IConstraint& operator=(const IConstraint&) = default;
    ~IConstraint() = default;
};
