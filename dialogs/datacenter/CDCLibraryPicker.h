// CDCLibraryPicker: the equipment dialogs' "Library" button: the data-centre library dialog in
// select mode over the application's library manager, showing the items of one equipment type.
#pragma once

#include "objects/datacenter/IDataCenterDialogs.h"

#include <functional>

class CDCManager;

class CDCLibraryPicker : public IDataCenterLibraryPicker
{
public:
    /// `manager` answers the library manager when asked (null while there is none).
    explicit CDCLibraryPicker(std::function<CDCManager*()> manager) : m_manager(std::move(manager))
    {
    }

    bool IsAvailable() const override;
    /// Runs the library dialog in select mode; the object of the item chosen and its name, or
    /// null when the dialog was closed without one.
    const CCoolMdl* ChooseItem(int equipmentType, CWnd* parent, CString& name) override;

private:
    std::function<CDCManager*()> m_manager;
};
