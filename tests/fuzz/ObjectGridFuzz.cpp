// Fuzz target: an object of the grid library, or a group with the object grid it carries, read
// from an archive as a project file's model holds them (the group, its grid, the grid's owner,
// axes, lines and settings through the archive's object map), with the program's grid factory.
// The grid-editing record of old project files is among the classes.
#include "tests/fuzz/FuzzSupport.h"

#include "grid/CObjectGridFactory.h"
#include "grid/edit/CGridUiPersistentData.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridInsSettings.h"
#include "grid/lines/CGridPersistentData.h"
#include "grid/lines/CGridPersistentNodes.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CObjectGridAxis.h"
#include "grid/lines/CObjectGridNode.h"

#include "model/ModelClasses.h"

#include "platform/TRegistry.h"

// Naming the classes keeps them linked in: the archive makes them by name.
extern const CRuntimeClass* const kFuzzLinkedClasses[] = {
    RUNTIME_CLASS(CObjectGrid),         RUNTIME_CLASS(CObjectGridAxis),
    RUNTIME_CLASS(CObjectGridNode),     RUNTIME_CLASS(CGridGenSettings),
    RUNTIME_CLASS(CGridInsSettings),    RUNTIME_CLASS(CGridPersistentData),
    RUNTIME_CLASS(CGridPersistentNodes), RUNTIME_CLASS(CGridUiPersistentData)};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Registered for the program's whole run, as the application does at start-up.
    static CObjectGridFactory factory;
    static const TScopedRegistration<IObjectGridFactory> registration(factory);
    static const bool linked = !GetStorableModelClasses().empty();
    if (!linked || fuzz::IsTooLarge(size))
        return 0;
    fuzz::ReadAnyObject(data, size);
    return 0;
}
