// IPointArrayWriter: the sink through which a table of (argument, value) points is written out
// point by point, for instance into the solver input or the project report. The table says
// how many points follow before it hands over the first one.
#pragma once

class IPointArrayWriter
{
public:
    /// Announces the number of points that follow.
    virtual void BeginPoints(int count) = 0;
    /// One point; indexes run 0 .. count - 1 in table order.
    virtual void WritePoint(int index, double argument, double value) = 0;

protected:
    // Writers live with their caller; nobody deletes one through this interface.
    ~IPointArrayWriter() = default;
};
