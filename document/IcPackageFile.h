// IC package files (.icp): three sections of named boxes with their thermal values (solid
// blocks, heat sources, plates) read into a new group of components.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <cstddef>

class CGroupObj;

/// The longest name a record of an IC package file may have, in bytes.
inline constexpr int kIcPackageMaxName = 255;

/// The group named `groupName` that the bytes of an IC package file describe: the solid blocks
/// by decreasing volume, the heat sources, then the plates of thin boxes. Null when a count or a
/// name length does not fit in the bytes left, a name is longer than kIcPackageMaxName, or the
/// bytes end inside a record; nothing is allocated for a count the bytes cannot hold.
ObjRefHolder<CGroupObj> ReadIcPackage(const unsigned char* data, size_t size,
                                      const CString& groupName);

/// The same for a file; null also when the file cannot be read.
ObjRefHolder<CGroupObj> ReadIcPackageFile(const char* path, const CString& groupName);
