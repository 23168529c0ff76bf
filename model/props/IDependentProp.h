// IDependentPropConst and IDependentProp: a physical value that is either a constant or follows
// a piecewise-linear table (over temperature, time or pressure drop). Property sets hand them out
// to dialogs, reports, the solver input writer and equality tests; the read-only side offers
// the queries, the writable side adds the setters.
#pragma once

#include "foundation/IObjRefCounter.h"
#include "foundation/ObjRefHolder.h"

class CPieceLinearFunc;

class IDependentPropConst : public IObjRefCounter
{
public:
    /// True while the table is in force, false while the constant is.
    virtual bool IsDependent() const = 0;
    virtual double GetIndependentValue() const = 0;
    /// Puts the table (with a new reference) or null into `func`, releasing what it held;
    /// true when there is a table.
    virtual bool GetDependenceFunc(ObjRefHolder<CPieceLinearFunc>& func) const = 0;
    /// Same constant, same flag and the same table point for point (doubles compared
    /// exactly, so a NaN is never equal).
    virtual bool IsEqual(const IDependentPropConst& other) const = 0;
    /// Independent and exactly 0.
    virtual bool IsZero() const = 0;
    /// -1, 0 or +1: the sign of the constant, or the common sign of all table values (0 for
    /// mixed signs, all zeros or a NaN).
    virtual int GetValueSign() const = 0;
};

class IDependentProp : public IDependentPropConst
{
public:
    /// Copies `other` with its constant and table values multiplied by `valueFactor` and the
    /// table arguments by `argumentFactor`. A factor of exactly 0 leaves no table and clears
    /// the flag.
    virtual void AssignScaled(const IDependentPropConst& other, double valueFactor,
                              double argumentFactor) = 0;
    /// Sets the constant and makes it the value in force.
    virtual void SetIndependentValue(double value) = 0;
    /// Sets the constant; the flag stays.
    virtual void SetValue(double value) = 0;
    /// Takes a reference to the table and gives back the old one. A table sets the flag; null
    /// leaves the flag as it is (callers then settle it with SetDependent).
    virtual void SetDependenceFunc(CPieceLinearFunc* func) = 0;
    /// As SetDependenceFunc, but a table leaves the flag as it is and null clears it.
    virtual void ReplaceDependenceFunc(CPieceLinearFunc* func) = 0;
    /// Sets the flag when asked and a table is present, clears it otherwise; true when the
    /// flag now is what was asked.
    virtual bool SetDependent(bool dependent) = 0;
};
