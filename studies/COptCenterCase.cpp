// The stored forms of a study case and its parts. Older schemas read with the defaults of
// the fields they lack.
#include "studies/COptCenterCase.h"

#include "studies/StudyArchive.h"

#include "model/tree/CNodeObj.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

// Turns a study case and its three kinds of part into archive data and back. Each Serialize
// handles both directions: storing writes the newest layout, while loading first checks the
// schema, puts the object back to its defaults and then reads in the order of writing. The case
// holds its parts as lists that go through study_archive, so a part's own Serialize decides its
// layout inside the case. A new field therefore needs a higher schema number, a place at the end
// of the write order and a schema test on reading.
IMPLEMENT_SERIAL(COptCenterCasePart, CObject, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(COptCenterFuncPart, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(COptCenterConstraintPart, CObject, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(COptCenterCase, CObject, VERSIONABLE_SCHEMA | 3)

namespace
{
constexpr unsigned int kCaseNameId = 1222;
constexpr const char* kCaseName = "Case-%d";
} // namespace

void COptCenterCasePart::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(object);
        ar << static_cast<std::int32_t>(property) << value;
        return;
    }
    CheckArchiveSchema(ar, 0);
    *this = COptCenterCasePart();
    object = study_archive::ReadNodeRef(ar);
    property = ReadValue<std::int32_t>(ar);
    ar >> value;
}

void COptCenterFuncPart::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(object);
        ar << static_cast<std::int32_t>(function) << value << static_cast<std::int32_t>(sense)
           << weight << divisor;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, 1);
    *this = COptCenterFuncPart();
    object = study_archive::ReadNodeRef(ar);
    function = ReadValue<std::int32_t>(ar);
    ar >> value;
    // A part of schema 0 ends after its value, so reading on would take bytes of the next item;
    // sense 0, weight 1 and divisor 1 stay.
    if (schema >= 1)
    {
        sense = ReadValue<std::int32_t>(ar);
        ar >> weight >> divisor;
    }
}

void COptCenterConstraintPart::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(object);
        ar << static_cast<std::int32_t>(function) << value << limit
           << static_cast<std::int32_t>(kind);
        return;
    }
    CheckArchiveSchema(ar, 0);
    *this = COptCenterConstraintPart();
    object = study_archive::ReadNodeRef(ar);
    function = ReadValue<std::int32_t>(ar);
    ar >> value >> limit;
    kind = ReadValue<std::int32_t>(ar);
}

void COptCenterCase::Reset()
{
    parts.clear();
    functions.clear();
    constraints.clear();
    status = kWaiting;
    name.Empty();
    // An unscored case compares as worse than any scored one.
    objective = std::numeric_limits<double>::max();
    penalty = 0.0;
    inMap = 0;
    runSlot = 0;
    runLocation.Empty();
}

void COptCenterCase::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        study_archive::WriteList(ar, parts);
        study_archive::WriteList(ar, functions);
        ar << static_cast<std::int32_t>(status);
        ar.WriteCString(name);
        study_archive::WriteList(ar, constraints);
        ar << objective << penalty << static_cast<std::int32_t>(inMap);
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, 3);
    // The case cannot be assigned from a fresh one as its parts are, because its copy assignment
    // is deleted; a new stored field must be added to Reset too.
    Reset();
    study_archive::ReadList(ar, parts);
    study_archive::ReadList(ar, functions);
    status = ReadValue<std::int32_t>(ar);
    if (schema >= 1)
        ar.ReadCString(name);
    // The constraints follow the name, not the functions, because they joined the layout later.
    if (schema >= 2)
    {
        study_archive::ReadList(ar, constraints);
        ar >> objective >> penalty;
    }
    if (schema >= 3)
        inMap = ReadValue<std::int32_t>(ar);
}

void COptCenterCase::SetDefaultName(int position)
{
    // Position 0 gives "Case-1" with the fallback format.
    name.Format(LoadResStringOr(kCaseNameId, kCaseName), position + 1);
}
