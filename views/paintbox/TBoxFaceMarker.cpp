// The face marker loads each face's index as the selection name.
#include "views/paintbox/TBoxFaceMarker.h"

#include <GL/gl.h>

void TBoxFaceMarker::BeginFace(int face)
{
    glLoadName(static_cast<GLuint>(face));
}
