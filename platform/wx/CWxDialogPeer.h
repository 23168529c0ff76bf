// CWxDialogPeer: a dialog (or a child dialog's panel) on the wxWidgets back end: its title,
// closing by the window's close box or the Escape key, which the layer decides on, and the keys
// its pre-translation filters see first.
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

private:
    /// The layer's window that a key in this dialog goes to: the focus window's, or the
    /// dialog's own when the focus is elsewhere.
    CWndPeer* KeyTarget() const;
};
