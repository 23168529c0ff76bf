// The IC packages library manager: its texts and its standard library's folders.
#include "objects/packages/CChipsManager.h"

#include "objects/packages/CChipObjLayout.h"
#include "objects/packages/PackageParts.h"
#include "objects/packages/StandardPackageRows.h"

#include "platform/CStringTable.h"

// Supplies the library texts and builds the standard library in two steps. Construction makes the
// empty read-only folders in package type order, then FillStandardLibrary files each compiled-in
// package into the folder whose index is its type. The folder order, the capacity table and the
// GetType values must therefore agree.
const TLibManagerTexts CChipsManager::kTexts = {
    "scl",
    "Sorvik Chips Library (*.scl)|*.scl||",
    4911,
    "You can not make this action now,\n becouse library with name %s is open.",
    4909,
    "IC Packages Library %s is not saved. Would you like to save it?",
    4930,
    "Unable to open IC Packages library %s",
    5105,
    "IC Packages Library %s was not saved.",
    5106,
    "IC Packages Library %s is open in another program. It is opened read-only.",
};

namespace
{
// Indexed by package type: type 0, the two-resistor layout, has room for 1 and type 5, the
// transistor outlines, for 5.
constexpr int kStandardCapacities[CChipsManager::kStandardFolderCount] = {1, 5, 185, 12, 36, 5};
} // namespace

int GetStandardFolderCapacity(int type)
{
    return type >= 0 && type < CChipsManager::kStandardFolderCount ? kStandardCapacities[type] : 0;
}

// InitStandardLibrary is static, so it can run here before the manager itself exists.
CChipsManager::CChipsManager() : TLibManager(kTexts, InitStandardLibrary())
{
}

std::unique_ptr<CChipsLib> CChipsManager::InitStandardLibrary()
{
    const CString name = LoadResStringOr(kStandardNameId, "Standard IC Packages Library");
    auto library = std::make_unique<CChipsLib>(name, kStandardFolderCount, 1);
    for (int type = 0; type < kStandardFolderCount; ++type)
    {
        auto folder = std::make_unique<CChipsBrowserNode_Dir>(
            LoadResString(GetChipTypeNameId(type)), GetStandardFolderCapacity(type), 1);
        // The root is read-only: its folders go in as the filling of the standard library.
        CChipsBrowserNode* after = type == 0 ? static_cast<CChipsBrowserNode*>(library.get())
                                             : library->GetFolder(type - 1);
        (void)library->InsertNode(folder.release(), after);
    }
    return library;
}

void CChipsManager::AddStandardPackage(CChipObjLayout* layout)
{
    // Taken first, so the early returns below release the layout.
    ObjRefHolder<CChipObjLayout> held(layout);
    if (!layout)
        return;
    CChipsBrowserNode_Dir* folder = GetStandardLibrary()->GetFolder(layout->GetType());
    if (!folder)
        return;
    auto node = std::make_unique<CChipsBrowserNode_Chip>(layout);
    // Set on the node itself; the folder's own flag is separate.
    node->ReadOnly = 1;
    (void)folder->AddStandardItem(std::move(node));
}

void CChipsManager::FillStandardLibrary()
{
    for (const ObjRefHolder<CChipObjLayout>& layout : MakeStandardPackages())
        AddStandardPackage(layout.Get());
}

std::unique_ptr<CChipsManager> CreateChipsManager()
{
    auto manager = std::make_unique<CChipsManager>();
    manager->FillStandardLibrary();
    return manager;
}
