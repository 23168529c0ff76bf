// CSliderCtrl: a track bar with a position inside a range.
#pragma once

#include "platform/window/CWnd.h"

#include <vector>

/// What a back end's slider keeps beside its range: tick marks at chosen positions and the
/// length of its thumb. Both back ends' slider peers have it.
class ISliderMarks
{
public:
    virtual void SetThumbLength(int pixels) = 0;
    virtual int GetThumbLength() const = 0;
    virtual void ClearTics() = 0;
    virtual void SetTic(int pos) = 0;
    virtual std::vector<int> GetTics() const = 0;

protected:
    ~ISliderMarks() = default;
};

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
    /// The thumb's length across the track, in pixels.
    void SetThumbLength(int nLength);
    int GetThumbLength() const;
    /// Adds a tick mark at the position (the range's ends have theirs anyway).
    BOOL SetTic(int nTic);
    void ClearTics(BOOL bRedraw = FALSE);
    /// The ticks added with SetTic, in the order they were added.
    std::vector<int> GetTics() const;

private:
    ISliderMarks* GetMarks() const;
};
