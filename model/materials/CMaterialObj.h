// CMaterialObj: the base of the five material kinds. A material is a named record of physical
// values in SI units; the kinds hand their values out and take them by property index through
// VARIANTs, and measure how far apart two materials of one kind lie.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Variant.h"

#include <limits>
#include <memory>
#include <span>

class CArchive;
class CUnitsTable;

class CMaterialObj : public CObject
{
    DECLARE_SERIAL(CMaterialObj)

public:
    /// The distance to a material that cannot be compared: the largest double.
    static constexpr double kNoDistance = std::numeric_limits<double>::max();

    CMaterialObj() = default;
    ~CMaterialObj() override = default;
    CMaterialObj& operator=(const CMaterialObj&) = delete;

    /// The name, then the kind's values (the kinds add theirs).
    void Serialize(CArchive& ar) override;

    /// A new material of the same kind with the same name and values.
    [[nodiscard]] virtual std::unique_ptr<CMaterialObj> Clone() const;
    /// Puts the property at `index` into `value` (VT_R8, or VT_BOOL for the monatomic flag).
    /// False, with `value` empty, for an index the kind does not answer or a value not set.
    virtual bool GetProperty(int index, VARIANT* value) const;
    /// Stores the property at `index`: a double from VT_R8, the monatomic flag from VT_BOOL;
    /// any other type stores the not-set value. True for every index the kind answers; false,
    /// changing nothing, for the others.
    virtual bool SetProperty(int index, const VARIANT& value);
    /// Sum of the squared differences of the kind's values in SI units, skipping those whose
    /// exclusion bit is set in `flags`. The largest double when `other` is null, not of this
    /// material's class (or derived), or a compared value is not set on either side.
    virtual double GetDistance(const CMaterialObj* other, unsigned int flags) const;

    /// Reads a boolean property: true only when it comes back as VT_BOOL; `value` becomes 1 for
    /// a non-zero boolean, else 0. Left alone on failure.
    bool GetBoolProperty(int index, int* value) const;
    /// Reads a double property: true only when it comes back as VT_R8. With a units table the
    /// value is converted to the display unit of the property's quantity; without one the SI
    /// value is given. Left alone on failure.
    bool GetDoubleProperty(int index, double* value, const CUnitsTable* units = nullptr) const;

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }

protected:
    CMaterialObj(const CMaterialObj&) = default;

    /// One value compared by GetDistance: its property index and its exclusion bit.
    struct TDistanceTerm
    {
        int index;
        unsigned int excludeBit;
    };

    /// The stored double behind property `index`; null when the kind keeps none under it.
    /// GetProperty and SetProperty hand such values out and store them.
    virtual const double* FindDoubleValue(int index) const;
    double* FindMutableDoubleValue(int index);

    /// The class test of GetDistance: `other` exists and is of this material's class.
    bool IsComparable(const CMaterialObj* other) const;
    /// The sum of GetDistance over `terms`, in their order; `other` must be comparable.
    double SumOfSquares(const CMaterialObj& other, std::span<const TDistanceTerm> terms,
                        unsigned int flags) const;

private:
    CString m_strName;
};
