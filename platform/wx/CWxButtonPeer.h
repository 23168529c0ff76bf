// CWxButtonPeer: push buttons, check boxes and radio buttons on the wxWidgets back end: the
// check state and the click notification.
#pragma once

#include "platform/wx/CWxPeer.h"

class CWxButtonPeer : public CWxPeer
{
public:
    using CWxPeer::CWxPeer;

    int GetCheck() const override;
    void SetCheck(int check) override;
    /// A button showing a picture keeps its caption as its text, off the screen.
    CString GetText() const override;
    void SetText(const CString& text) override;
    void OnButtonImageChanged() override;

protected:
    void BindKindEvents() override;

private:
    void BindCheckBoxEvents();
    bool ShowsPicture() const { return !GetButtonImage().pixels.empty(); }

    CString m_caption; // while a picture is shown in its place
};
