/*
 * Opens a library into the caller's object and offers its content through the registered host's
 * picker; a step that fails returns null before the next one runs, so the picker only ever sees
 * opened content.
 */
#include "dialogs/properties/PickLibraryObject.h"

#include "dialogs/properties/IPropDialogHost.h"

#include "model/library/CObjLib.h"
#include "model/tree/CContainerObj.h"

#include "platform/TRegistry.h"

#include <vector>

CNodeObj* PickLibraryObject(CObjLib& library, const CString& path, CWnd* parent)
{
    if (path.IsEmpty() || !library.Open(path.GetString()) || !library.GetContent())
        return nullptr;
    std::vector<CNodeObj*> chosen;
    if (!TRegistry<IPropDialogHost>::Get().PickLibraryObjects(*library.GetContent(), chosen,
                                                              parent) ||
        chosen.empty())
        return nullptr;
    return chosen.front();
}
