// Fuzz target: a configuration file, the eight camera states of the view panels read as the
// document reads them.
#include "tests/fuzz/FuzzSupport.h"

#include "document/CDocConfigFile.h"

#include "views/CViewUndoState.h"

#include <exception>

// Naming the class keeps it linked in: the document makes the states by name.
extern const CRuntimeClass* const kFuzzLinkedClasses[] = {RUNTIME_CLASS(CViewUndoState)};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    ViewStateList states;
    try
    {
        CArchive ar(&file, CArchive::load);
        CDocConfigFile::ReadStates(ar, states);
    }
    catch (const std::exception&)
    {
        // Refused with the archive's error; the states read before it stay the caller's.
    }
    return 0;
}
