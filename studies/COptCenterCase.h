// COptCenterCase: one solver case of a design study: the value each varied property takes,
// the objective functions and constraints read back from its run, its status and results.
// Its three kinds of part are declared here with it.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class CArchive;
class CNodeObj;

/// One varied property of a case and the value it takes (internal units).
class COptCenterCasePart : public CObject
{
    DECLARE_SERIAL(COptCenterCasePart)

public:
    COptCenterCasePart() = default;
    /// Object, property (int32), value (double).
    void Serialize(CArchive& ar) override;

    CNodeObj* object = nullptr;
    /// Parameter-type id; -1 none.
    int property = -1;
    double value = 0.0;
};

/// One objective function of a case, with the value read back from its run.
class COptCenterFuncPart : public CObject
{
    DECLARE_SERIAL(COptCenterFuncPart)

public:
    COptCenterFuncPart() = default;
    /// Object, function (int32), value (double); from schema 1 on sense (int32), weight and
    /// divisor (doubles).
    void Serialize(CArchive& ar) override;

    CNodeObj* object = nullptr;
    int function = -1;
    /// 0 minimise, 1 maximise; any other value does not count.
    int sense = 0;
    double weight = 1.0;
    /// The value is divided by it in the objective; 0 counts as 1.
    double divisor = 1.0;
    double value = 0.0;
};

/// One constraint of a case, with the value read back from its run.
class COptCenterConstraintPart : public CObject
{
    DECLARE_SERIAL(COptCenterConstraintPart)

public:
    COptCenterConstraintPart() = default;
    /// Object, function (int32), value, limit (doubles), kind (int32).
    void Serialize(CArchive& ar) override;

    CNodeObj* object = nullptr;
    int function = -1;
    /// 0 value at most the limit, 1 equal to it, 2 at least the limit.
    int kind = 1;
    double limit = 0.0;
    double value = 0.0;
};

class COptCenterCase : public CObject
{
    DECLARE_SERIAL(COptCenterCase)

public:
    /// Status values of a case.
    enum : int
    {
        kNotRunnable = 0,
        kWaiting = 1,
        kFinished = 2,
        kFailed = 3,
        kStarted = 4,
        kResultsOnly = 5,
    };

    COptCenterCase() = default;
    COptCenterCase(const COptCenterCase&) = delete;
    COptCenterCase& operator=(const COptCenterCase&) = delete;

    /// Parts, function parts and status; the name from schema 1; the constraint parts,
    /// objective and penalty from schema 2; the in-map flag from schema 3. The run slot and
    /// location are never stored.
    void Serialize(CArchive& ar) override;

    /// Names the case at 0-based `position` after its 1-based number ("Case-%d").
    void SetDefaultName(int position);

    std::vector<std::unique_ptr<COptCenterCasePart>> parts;
    std::vector<std::unique_ptr<COptCenterFuncPart>> functions;
    std::vector<std::unique_ptr<COptCenterConstraintPart>> constraints;
    int status = kWaiting;
    CString name;
    /// The largest finite double while not computed.
    double objective = std::numeric_limits<double>::max();
    double penalty = 0.0;
    /// 1 for the cases the set-up made, 0 for those added for the search.
    int inMap = 0;
    /// The run executing the case; not stored.
    std::uint64_t runSlot = 0;
    /// Where the case runs; not stored.
    CString runLocation;

private:
    void Reset();
};
