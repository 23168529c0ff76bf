// TDrawEntry: what the 3-D draw list keeps of one preprocessed component between draws: the
// object, its placement as a GL matrix and the points the distance measure offers on it.
#pragma once

#include "foundation/TPoint3D.h"

#include <vector>

class CPreprocObj;

struct TDrawEntry
{
    /// Not owned: the preprocessed data owns it.
    CPreprocObj* object = nullptr;
    /// The placement, column-major with its translation, as glMultMatrixd takes it.
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    /// In the object's local coordinates.
    std::vector<TPoint3D> referencePoints;
    /// Fans: -1, 0 or +1, the way the air goes through the fan.
    int flowSign = 0;
    /// Inclined blocks: the slab's thickness.
    double slabThickness = 0.0;
    /// Where the entry's faces and outline lie in its bucket's vertex arrays (vertices).
    int faceFirst = 0;
    int faceCount = 0;
    int edgeFirst = 0;
    int edgeCount = 0;
};
