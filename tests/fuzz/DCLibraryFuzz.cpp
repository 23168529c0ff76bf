// Fuzz target: a data-centre library file (.dcl) read as the library's load reads it, then
// walked, counted by equipment type, copied and written again.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CDCLib.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CTile.h"

#include "platform/CMemFile.h"

#include <exception>
#include <memory>

// Naming the equipment classes keeps them linked in, so that files holding them are read.
extern const CRuntimeClass* const kFuzzEquipmentClasses[] = {
    RUNTIME_CLASS(CCRAC), RUNTIME_CLASS(CCoolDevice), RUNTIME_CLASS(CRack), RUNTIME_CLASS(CTile)};

namespace
{
int CountItems(const CDCLibDir& folder)
{
    int count = folder.GetItemCount();
    for (int i = 0; i < folder.GetFolderCount(); ++i)
        count += CountItems(*folder.GetFolder(i));
    for (int i = 0; i < folder.GetItemCount(); ++i)
        (void)folder.GetEquipment(i)->GetName();
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    CDCLib library("fuzz.dcl", -1, 0);
    try
    {
        CArchive ar(&file, CArchive::load, CDCLib::kArchiveBuffer);
        ar.m_strFileName = "fuzz.dcl";
        library.Serialize(ar);
        ar.Close();
    }
    catch (const std::exception&)
    {
        return 0;
    }
    (void)CountItems(library);
    for (int type = -1; type < 4; ++type)
        (void)library.CountItemsOfType(type);
    (void)library.GetTitle();
    const std::unique_ptr<CDCLibNode> copy(library.Clone());
    try
    {
        CMemFile out;
        CArchive ar(&out, CArchive::store);
        library.Serialize(ar);
        ar.Close();
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
