// CAppDocumentHost: the application's side of the project document's commands: the usage
// counts in the profile, the optimiser dialog's state, the remembered choices of the drop-down
// menus, the main window that takes posted commands, the delete confirmation and the model
// clipboard's format.
#pragma once

#include "document/IDocumentHost.h"

class CAppObj;

class CAppDocumentHost : public IDocumentHost
{
public:
    explicit CAppDocumentHost(CAppObj& app) : m_app(app) {}

    void CountCommandUse(UINT id) override;
    bool IsOptCenterOpen() const override;
    int GetLastMenuChoice(int group) const override;
    void SetLastMenuChoice(int group, int commandId) override;
    bool PostCommand(UINT id) override;
    UINT GetObjectClipboardFormat() const override;
    bool Confirm(EDocConfirm question) override;
    bool WriteViewPicture(CSorvikDoc& document, const CString& path) override;

private:
    CAppObj& m_app;
};
