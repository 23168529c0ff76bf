// Fuzz target: the model clipboard's record as a paste reads it from another process (a node
// of any node class, then the path text). A record that reads must store again and read back
// to the same bytes, as a copy of the pasted object would.
#include "tests/fuzz/FuzzSupport.h"

#include "model/ModelClasses.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodeClipboard.h"
#include "model/tree/TreeLinks.h"

#include "objects/pcb/CPcbCompsContainer.h"

#include <cstdlib>
#include <exception>
#include <span>
#include <vector>

// Naming the PCB content class keeps it linked in, as the programs do.
extern const CRuntimeClass* const kFuzzLinkedClasses[] = {RUNTIME_CLASS(CPcbCompsContainer)};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool linked = !GetStorableModelClasses().empty();
    if (!linked || fuzz::IsTooLarge(size))
        return 0;
    ObjRefHolder<CNodeObj> node;
    CString path;
    if (!ReadNodeFromClipboard(std::span<const std::uint8_t>(data, size), node, path))
    {
        // Refused: nothing may be handed out.
        if (node || !path.IsEmpty())
            std::abort();
        return 0;
    }
    std::vector<std::uint8_t> again;
    try
    {
        again = WriteNodeToClipboard(node.Get(), path);
    }
    catch (const std::exception&)
    {
        // A node read but not storable (a value out of a writer's range) is not copied again.
        ReleaseNodeTree(node);
        return 0;
    }
    ObjRefHolder<CNodeObj> reread;
    CString rereadPath;
    if (!ReadNodeFromClipboard(again, reread, rereadPath) || rereadPath != path ||
        WriteNodeToClipboard(reread.Get(), rereadPath) != again)
        std::abort();
    ReleaseNodeTree(reread);
    ReleaseNodeTree(node);
    return 0;
}
