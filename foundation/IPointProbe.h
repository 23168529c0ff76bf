// IPointProbe: a yes-or-no test of a point, which a search (an edge found by bisection) asks
// again and again without knowing what is tested.
#pragma once

class IPointProbe
{
public:
    /// Whether the point (client coordinates of the probed window) passes the test.
    virtual bool Test(int x, int y) const = 0;

protected:
    // Probes live with their caller; nobody deletes one through this interface.
    ~IPointProbe() = default;
};
