// The constraint row's stored form.
#include "studies/CConstraintInstance.h"

#include "studies/StudyArchive.h"

#include "model/tree/CNodeObj.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

IMPLEMENT_SERIAL(CConstraintInstance, CObject, VERSIONABLE_SCHEMA | 0)

void CConstraintInstance::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The order written here is the order read below; a change to either side breaks stored
        // studies.
        ar.WriteObject(object);
        ar << static_cast<std::int32_t>(function) << static_cast<std::int32_t>(kind) << limit;
        return;
    }
    CheckArchiveSchema(ar, 0);
    *this = CConstraintInstance();
    object = study_archive::ReadNodeRef(ar);
    // Read through 32-bit locals because the stored width is fixed, whatever the size of int.
    std::int32_t storedFunction = -1;
    std::int32_t storedKind = 0;
    ar >> storedFunction >> storedKind >> limit;
    function = storedFunction;
    kind = storedKind;
}

bool CConstraintInstance::IsValid(CString& message) const
{
    message.Empty();
    // The order matters: the last test dereferences the object and passes the function on, so a
    // null object and -1 must be caught first.
    if (!object)
        message = "Object not selected";
    else if (function == -1)
        message = "Constraint not selected";
    else if (!object->IsConstraintSupported(function))
        message = "Specified Object and Constraint Function incompatible";
    return message.IsEmpty();
}
