// IGraphPointReader: the table of (x, y) points a graph window shows, read through its owner,
// which also keeps which point is the chosen one.
#pragma once

class IGraphPointReader
{
public:
    virtual ~IGraphPointReader() = default;
    virtual int GetCount() = 0;
    virtual void GetPoint(int index, double& x, double& y) = 0;
    /// The chosen point's index, or -1.
    virtual int GetSelectedIndex() = 0;
    virtual void SelectPoint(int index) = 0;
};
