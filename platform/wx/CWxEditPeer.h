// CWxEditPeer: an edit control on the wxWidgets back end: its text (cut to the layer's
// limit), read-only style, and the change and focus notifications.
#pragma once

#include "platform/wx/CWxPeer.h"

class CWxEditPeer : public CWxPeer
{
public:
    using CWxPeer::CWxPeer;

    CString GetText() const override;
    void SetText(const CString& text) override;
    void OnStyleChanged(DWORD oldStyle) override;

protected:
    void BindKindEvents() override;
};
