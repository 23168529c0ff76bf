// The packages of the standard IC packages library, made from the tables compiled into the
// program (resources "sorvik/packages/*.tsv"): each row through its layout's row initialiser.
#pragma once

#include "foundation/ObjRefHolder.h"

#include <stdexcept>
#include <string>
#include <vector>

class CChipObjLayout;

/// A row of a compiled-in package table that cannot be read: the program was built wrong.
class CPackageTableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Every standard package in filling order: the two-resistor row, the BGA, DIP, QFP and TO-220
/// rows, then the DELPHI rows, each table in its order. Throws CPackageTableError for a table
/// that is missing or has a row it cannot read.
std::vector<ObjRefHolder<CChipObjLayout>> MakeStandardPackages();
