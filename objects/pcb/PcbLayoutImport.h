// The import of a PCB layout text file: the board and its components as solid blocks and
// plates in one new group named after the file, their numbers turned into SI with the units the
// file names.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

class CGroupObj;
class CUnitsTable;
struct PcbLayoutFile;

/// String ids of the import's refusals.
inline constexpr unsigned int kPcbLayoutBadPositionId = 525;
inline constexpr unsigned int kPcbLayoutInvalidId = 526;
inline constexpr unsigned int kPcbLayoutBadUnitsId = 527;

/// The group of the file's board and components, named `groupName`; empty with `messageId` the
/// refusal's string when a units pair is missing, a footprint is empty or inverted, or the
/// board has no positive size or thickness.
ObjRefHolder<CGroupObj> BuildPcbLayoutGroup(const PcbLayoutFile& file, const CString& groupName,
                                            const CUnitsTable& units, unsigned int& messageId);

/// Reads the file and builds its group, named after the file (with its extension, without its
/// folders); empty with `messageId` set when the file cannot be read or is refused.
ObjRefHolder<CGroupObj> ImportPcbLayout(const char* path, const CUnitsTable& units,
                                        unsigned int& messageId);
