// Fuzz target: one object of any storable class read from an archive, as a model or project
// file's objects are read (the class tag, then the object's data, its children and references
// through the archive's object map).
#include "tests/fuzz/FuzzSupport.h"

#include "model/ModelClasses.h"

#include "studies/StudyClasses.h"

#include "objects/pcb/CPcbCompsContainer.h"

#include "document/CDocHistory.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CUnitsTable.h"

// Naming the classes keeps them linked in (the model's and the studies' lists name every
// storable class of theirs; the document's history is stored in project files among them).
extern const CRuntimeClass* const kFuzzLinkedClasses[] = {
    RUNTIME_CLASS(CUnitsTable), RUNTIME_CLASS(CPieceLinearFunc), RUNTIME_CLASS(CPcbCompsContainer),
    RUNTIME_CLASS(CDocHistory)};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool linked =
        !GetStorableModelClasses().empty() && !GetStorableStudyClasses().empty();
    if (!linked || fuzz::IsTooLarge(size))
        return 0;
    fuzz::ReadAnyObject(data, size);
    return 0;
}
