// The storable classes of the higher folders that the project file reaches only by name (room
// settings, monitor data, model-error settings, study engines, view states, object grids, PCB
// components). A static library's object file that nothing names is left out of the program,
// and a class left out cannot be created when a file names it; naming them here keeps them.
#pragma once

#include <span>

struct CRuntimeClass;

std::span<const CRuntimeClass* const> GetProgramPartClasses();
