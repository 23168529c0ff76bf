// Fuzz target: the component tree of a plot file's component-data block, built as the viewer
// builds it, through the library loaded at run time from beside the target. In the fuzz build
// the function sanitizer checks every call through the library's entry pointers.
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"
#include "viewer/componentdata/ComponentTree.h"

#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    static const TZuvLibraryFactory factory = MakeZuvLibraryFactory(ZUVDATA_FOLDER);
    const std::map<int, std::vector<CPlotComponent*>> links;
    TComponentTreeContext context;
    context.links = &links;
    const std::string block(reinterpret_cast<const char*>(data), size);
    (void)LoadComponentData(block, factory, context);
    return 0;
}
