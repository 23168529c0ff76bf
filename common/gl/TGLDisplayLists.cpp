// TGLDisplayLists: display-list ranges tied to their context.
#include "common/gl/TGLDisplayLists.h"

#include "platform/gl/GLProcs.h"

#include <GL/gl.h>

// Reserves a block of consecutive list names and records the context it came from, which later
// decides whether the names may be used or deleted.
bool TGLDisplayLists::Allocate(int n)
{
    Free();
    if (n <= 0 || GLCurrentContextId() == 0)
        return false;
    const GLuint names = glGenLists(n);
    // Zero is never a valid list name, so it also marks an empty range.
    if (names == 0)
        return false;
    first = static_cast<int>(names);
    count = n;
    m_context = GLCurrentContextId();
    return true;
}

void TGLDisplayLists::Free()
{
    if (first != 0 && m_context == GLCurrentContextId())
        glDeleteLists(static_cast<GLuint>(first), count);
    first = 0;
    count = 0;
    m_context = 0;
}

bool TGLDisplayLists::IsAllocatedHere() const
{
    return first != 0 && m_context == GLCurrentContextId();
}
