// CButton: push button, check box, radio button or group box.
#pragma once

#include "platform/window/CWnd.h"

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)

public:
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
};
