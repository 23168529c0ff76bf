// The storable classes of the design studies. Naming them keeps them in a program that links
// the studies' library but reaches its classes only by name, as the project file does.
#pragma once

#include <span>

struct CRuntimeClass;

std::span<const CRuntimeClass* const> GetStorableStudyClasses();
