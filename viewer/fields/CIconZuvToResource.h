// CIconZuvToResource: the tree image of each kind of model component, for the component
// nodes of the objects manager.
#pragma once

class CIconZuvToResource
{
public:
    /// The tree image index of a component kind code; 0 for a kind without an image.
    static int Lookup(int kind);
};
