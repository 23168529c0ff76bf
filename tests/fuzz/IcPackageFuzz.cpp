// Fuzz target: the reader of IC package files (.icp). The input either is refused or gives a
// group whose children are named components of at most 255 bytes of name, each of the three
// kinds a file may hold.
#include "tests/fuzz/FuzzSupport.h"

#include "document/IcPackageFile.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const ObjRefHolder<CGroupObj> group = ReadIcPackage(data, size, "fuzz");
    if (!group)
        return 0;
    for (int i = 0; i < group->GetChildCount(); ++i)
    {
        const CNodeObj* child = group->GetChild(i);
        const int kind = PropsCodeOf(child);
        if (child->GetName().GetLength() > kIcPackageMaxName ||
            (kind != PROPS_SBL && kind != PROPS_HS2 && kind != PROPS_HS3 && kind != PROPS_PLT))
            __builtin_trap();
    }
    return 0;
}
