// IScalarMapping: a counted one-to-one mapping of numbers, with its inverse. The table editor
// shows a derived column through one (a fan's velocity beside its flow rate) and turns what
// the user types there back into the column it derives from.
#pragma once

#include "foundation/IObjRefCounter.h"

class IScalarMapping : public IObjRefCounter
{
public:
    virtual double Map(double x) const = 0;
    virtual double Unmap(double y) const = 0;
};
