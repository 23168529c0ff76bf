// The templates read once and kept for the program's life, by resource name.
#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "platform/CResourceStore.h"
#include "platform/window/CDialogTemplate.h"

#include <map>
#include <memory>
#include <string>

const CDialogTemplate* FindViewerDialogTemplate(const char* resource)
{
    static std::map<std::string, std::unique_ptr<CDialogTemplate>> s_templates;
    std::unique_ptr<CDialogTemplate>& entry = s_templates[resource];
    if (!entry)
        if (const auto data = CResourceStore::Find(resource))
            entry = std::make_unique<CDialogTemplate>(CDialogTemplate::Parse(*data, resource));
    return entry.get();
}
