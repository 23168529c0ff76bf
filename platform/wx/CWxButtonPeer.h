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

protected:
    void BindKindEvents() override;

private:
    void BindCheckBoxEvents();
};
