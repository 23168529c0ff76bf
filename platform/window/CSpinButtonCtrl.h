// CSpinButtonCtrl: up and down arrows that step a position, optionally shown in a buddy edit.
#pragma once

#include "platform/window/CWnd.h"

class CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& nLower, int& nUpper) const;
    /// Returns the previous position.
    int SetPos32(int nPos);
    /// The position; with UDS_SETBUDDYINT it is read back from the buddy's text.
    int GetPos32(BOOL* pError = nullptr) const;
    int SetPos(int nPos) { return SetPos32(nPos); }
    int GetPos() const { return GetPos32(); }
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
};
