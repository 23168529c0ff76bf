// The data-centre library manager: its texts and its Standard Library.
#include "objects/datacenter/CDCManager.h"

#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/StandardEquipmentRows.h"

#include "platform/CStringTable.h"

// Supplies the texts for the library manager and builds its Standard Library in two stages:
// CreateStandardLibrary makes one empty folder per equipment type, then FillStandardLibrary reads
// the tables into them. Both rely on a folder's index being equal to its equipment type. The
// initialisers below are positional and must follow the member order of TLibManagerTexts.
const TLibManagerTexts CDCManager::kTexts = {
    "dcl",
    "Sorvik DC Library (*.dcl)|*.dcl||",
    4911,
    "You can not make this action now,\n becouse library with name %s is open.",
    5390,
    "DC Library %s is not saved. Would you like to save it?",
    5391,
    "Unable to open DC library %s",
    5392,
    "DC Library %s was not saved.",
    5393,
    "DC Library %s is open in another program. It is opened read-only.",
};

namespace
{
// Indexed by equipment type, so the order must match EEquipmentType.
constexpr int kStandardFolderSizes[CDCManager::kStandardFolderCount] = {413, 0, 150, 31};
} // namespace

int CDCManager::StandardLibraryFolderSize(int type)
{
    return type >= 0 && type < kStandardFolderCount ? kStandardFolderSizes[type] : 0;
}

// The base class needs the library with its folders first; filling follows in the body because it
// goes through GetStandardLibrary.
CDCManager::CDCManager() : TLibManager(kTexts, CreateStandardLibrary())
{
    FillStandardLibrary();
}

std::unique_ptr<CDCLib> CDCManager::CreateStandardLibrary()
{
    const CString name = LoadResStringOr(kStandardNameId, "Standard Library");
    auto library = std::make_unique<CDCLib>(name, kStandardFolderCount, 1);
    for (int type = 0; type < kStandardFolderCount; ++type)
    {
        auto* folder = new CDCLibDir(LoadResString(GetEquipmentTypeNameId(type)),
                                     StandardLibraryFolderSize(type), 1);
        // The root is read-only: its folders go in as the filling of the standard library.
        CDCLibNode* after = type == 0 ? static_cast<CDCLibNode*>(library.get())
                                      : library->GetFolder(type - 1);
        (void)library->InsertNode(folder, after);
    }
    return library;
}

void CDCManager::FillStandardLibrary()
{
    CDCLib& library = *GetStandardLibrary();
    for (int type = 0; type < kStandardFolderCount; ++type)
    {
        // The top of the stack is the folder currently being filled; the type's own folder lies at
        // the bottom. Each folder start pushes and each folder end pops, so the two must balance.
        // The pointers do not own the folders.
        std::vector<CDCLibDir*> stack{library.GetFolder(type)};
        ReadStandardEquipment(
            type,
            [&stack](const CString& folderName)
            {
                CDCLibDir& parent = *stack.back();
                auto* folder = new CDCLibDir(folderName, 1, 1);
                CDCLibNode* after = parent.GetFolderCount() == 0
                                        ? static_cast<CDCLibNode*>(&parent)
                                        : parent.GetFolder(parent.GetFolderCount() - 1);
                (void)parent.InsertNode(folder, after);
                stack.push_back(folder);
            },
            [&stack] { stack.pop_back(); },
            [&stack](CCoolMdl* object)
            {
                // AddEquipment would refuse here because these folders are read-only, so the item
                // is made directly and marked read-only itself.
                auto item = std::make_unique<CDCLibItem>(object);
                item->ReadOnly = 1;
                (void)stack.back()->AddStandardItem(std::move(item));
            });
    }
}
