// CWxDialogPeer: a dialog (or a child dialog's panel) on the wxWidgets back end: its title,
// and closing by the window's close box or the Escape key, which the layer decides on.
#pragma once

#include "platform/wx/CWxPeer.h"

class CWxDialogPeer : public CWxPeer
{
public:
    using CWxPeer::CWxPeer;

    CString GetText() const override;
    void SetText(const CString& text) override;

protected:
    void BindKindEvents() override;
};
