// The storable classes of the design studies.
#include "studies/StudyClasses.h"

#include "studies/CCmdParameter.h"
#include "studies/CConstraintInstance.h"
#include "studies/CObjFuncInstance.h"
#include "studies/COptCaseInstance.h"
#include "studies/COptCenter.h"
#include "studies/COptCenterCase.h"
#include "studies/CParametrizationCenter.h"

// Gathers the runtime class descriptors of both kinds of study, together with the rows, parameters
// and case parts they are stored with, into one fixed table.
std::span<const CRuntimeClass* const> GetStorableStudyClasses()
{
    // Static because the returned span only points at the array, which must outlive the call.
    static const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CCmdParameter),          RUNTIME_CLASS(CCmdParametersLib),
        RUNTIME_CLASS(COptCaseInstance),       RUNTIME_CLASS(CObjFuncInstance),
        RUNTIME_CLASS(CConstraintInstance),    RUNTIME_CLASS(COptCenterCasePart),
        RUNTIME_CLASS(COptCenterFuncPart),     RUNTIME_CLASS(COptCenterConstraintPart),
        RUNTIME_CLASS(COptCenterCase),         RUNTIME_CLASS(COptCenter),
        RUNTIME_CLASS(CParametrizationCenter),
    };
    return classes;
}
