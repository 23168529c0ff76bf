// CProgressCtrl: a bar that shows how far long work has come.
#pragma once

#include "platform/window/CWnd.h"

class CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    /// Sets the position, kept inside the range; returns the previous one.
    int SetPos(int nPos);
    int GetPos() const;
    int OffsetPos(int nPos) { return SetPos(GetPos() + nPos); }
    int SetStep(int nStep);
    /// Advances by the step, wrapping to the start past the end as the control does.
    int StepIt();

private:
    int m_nStep = 10;
};
