// TGLDisplayLists: a contiguous range of display-list names owned by one GL object (a gadget,
// the draw list). The names belong to the context current when they were made; the owner frees
// them while that context is still current.
#pragma once

#include <cstdint>

class TGLDisplayLists
{
public:
    /// Frees the old range, then asks GL for n names; false (and no range) when GL gives none.
    [[nodiscard]] bool Allocate(int n);
    /// Deletes the range (only in the context that made it: in any other the names are not
    /// this range's) and leaves it empty.
    void Free();
    /// Whether a range exists that was made in the context current now.
    bool IsAllocatedHere() const;

    int count = 0;
    int first = 0;

private:
    std::uintptr_t m_context = 0;
};
