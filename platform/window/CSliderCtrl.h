// CSliderCtrl: a track bar with a position inside a range.
#pragma once

#include "platform/window/CWnd.h"

class CSliderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSliderCtrl)

public:
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    /// Sets the position, kept inside the range.
    void SetPos(int nPos);
    int GetPos() const;
    /// A tick mark every nFreq positions from the range's start.
    void SetTicFreq(int nFreq);
    /// The positions a page key or a click beside the thumb moves it; returns the old size.
    int SetPageSize(int nSize);
    int GetPageSize() const;
};
