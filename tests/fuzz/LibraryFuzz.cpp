// Fuzz target: the user library files (objects, materials, PCB components). The first byte
// picks the kind; the rest is the file, read as opening it reads it (header, then content).
#include "tests/fuzz/FuzzSupport.h"

#include "model/library/CMaterialsLib.h"
#include "model/library/CObjLib.h"
#include "model/library/CPcbLib.h"

#include "objects/pcb/CPcbCompsContainer.h"

#include <exception>
#include <memory>

namespace
{
std::unique_ptr<CSorvikLib> MakeLibrary(std::uint8_t kind)
{
    switch (kind % 3)
    {
    case 0:
        return std::make_unique<CObjLib>(nullptr);
    case 1:
        return std::make_unique<CMaterialsLib>(nullptr);
    default:
        return std::make_unique<CPcbLib>(nullptr);
    }
}
} // namespace

// Naming the PCB content class keeps it linked in, as the programs do.
extern const CRuntimeClass* const kFuzzLinkedClasses[] = {RUNTIME_CLASS(CPcbCompsContainer)};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || fuzz::IsTooLarge(size))
        return 0;
    const std::unique_ptr<CSorvikLib> library = MakeLibrary(data[0]);
    fuzz::CInputFile file(data + 1, size - 1);
    // As CSorvikLib::Open reads, without the file system.
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.lib";
        library->DeleteContent();
        library->Serialize(ar);
        ar.Close();
    }
    catch (const std::exception&)
    {
        library->DeleteContent();
    }
    return 0;
}
