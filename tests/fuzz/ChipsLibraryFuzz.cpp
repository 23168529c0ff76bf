// Fuzz target: an IC packages library file (.scl) read as the library's load reads it, then
// walked, copied and written again.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipObjLayout_TO2.h"
#include "objects/packages/CChipsLib.h"

#include "platform/CMemFile.h"

#include <exception>
#include <memory>

// Naming the layout classes keeps them linked in, so that files holding them are read.
extern const CRuntimeClass* const kFuzzLayoutClasses[] = {
    RUNTIME_CLASS(CChipObjLayout_RES), RUNTIME_CLASS(CChipObjLayout_DEL),
    RUNTIME_CLASS(CChipObjLayout_Bga), RUNTIME_CLASS(CChipObjLayout_Dip),
    RUNTIME_CLASS(CChipObjLayout_Qfp), RUNTIME_CLASS(CChipObjLayout_TO2)};

namespace
{
int CountPackages(const CChipsBrowserNode_Dir& folder)
{
    int count = folder.GetPackageCount();
    for (int i = 0; i < folder.GetFolderCount(); ++i)
        count += CountPackages(*folder.GetFolder(i));
    for (int i = 0; i < folder.GetPackageCount(); ++i)
        (void)folder.GetPackage(i)->GetPackageType();
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    CChipsLib library("fuzz.scl", -1, 0);
    try
    {
        CArchive ar(&file, CArchive::load, CChipsLib::kArchiveBuffer);
        ar.m_strFileName = "fuzz.scl";
        library.Serialize(ar);
        ar.Close();
    }
    catch (const std::exception&)
    {
        return 0;
    }
    (void)CountPackages(library);
    (void)library.GetTitle();
    const std::unique_ptr<CChipsBrowserNode> copy(library.Clone());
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
