// The objective-function row's stored form; rows of schema 0 are minimised with weight 1.
#include "studies/CObjFuncInstance.h"

#include "studies/StudyArchive.h"

#include "model/tree/CNodeObj.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

// Stores an objective-function row and reads it back, and checks that the row names an object and
// a function that this object supports.
IMPLEMENT_SERIAL(CObjFuncInstance, CObject, VERSIONABLE_SCHEMA | 1)

void CObjFuncInstance::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(object);
        ar << static_cast<std::int32_t>(function) << static_cast<std::int32_t>(sense) << weight;
        return;
    }
    const unsigned int schema = CheckArchiveSchema(ar, 1);
    *this = CObjFuncInstance();
    object = study_archive::ReadNodeRef(ar);
    // Ids travel as 32-bit integers, so the stored size does not depend on the width of int.
    std::int32_t value = -1;
    ar >> value;
    function = value;
    if (schema >= 1)
    {
        ar >> value >> weight;
        sense = value;
    }
}

bool CObjFuncInstance::IsValid(CString& message) const
{
    // The text doubles as the result: emptied first, it cannot let a message from an earlier call
    // make a good row fail.
    message.Empty();
    if (!object)
        message = "Object not selected";
    else if (function == -1)
        message = "Objective Function not selected";
    else if (!object->IsObjFuncSupported(function))
        message = "Specified Object and Objective Function incompatible";
    return message.IsEmpty();
}
