// The component-data library as the viewer loads it at run time from beside its program: the
// factory that opens it for one block, and the node views over what it read. The library
// stays loaded after use only when it says it cannot be unloaded yet.
#pragma once

#include "viewer/componentdata/IZuvNodeView.h"

#include <string>

/// The factory of the library in `folder` (the program's own folder when empty).
TZuvLibraryFactory MakeZuvLibraryFactory(const std::string& folder = {});
