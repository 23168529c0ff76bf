// IGraphPointEditor: the table of points a graph window may also change. The owner may keep
// the table sorted, so moving a point answers where it went.
#pragma once

#include "ui/IGraphPointReader.h"

class IGraphPointEditor : public IGraphPointReader
{
public:
    /// Gives the point new coordinates; answers its index afterwards.
    virtual int MovePoint(int index, double x, double y) = 0;
    /// Adds a point; answers its index, or a negative value when the owner refused it.
    virtual int InsertPoint(double x, double y) = 0;
    virtual void DeletePoint(int index) = 0;
};
