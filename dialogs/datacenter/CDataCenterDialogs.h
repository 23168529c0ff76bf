// CDataCenterDialogs: the table behind the equipment's dialog seam (the dialog of the object's
// kind, modal or modeless) and the room command's seam. The application registers it at
// start-up.
#pragma once

#include "objects/datacenter/IDataCenterDialogs.h"

#include "document/IRoomDialog.h"

class CDataCenterDialogs : public IDataCenterDialogs, public IRoomDialog
{
public:
    bool RunDialog(CCoolMdl& object, IModelDocument* document, CWnd* parent,
                   bool libraryView) override;
    CDialog* CreateDialog(CCoolMdl& object, IModelDocument* document, CWnd* parent) override;
    bool RunRoomDialog(CSorvikDoc* document, CWnd* parent) override;
};
