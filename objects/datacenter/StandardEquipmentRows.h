// The rows of the Standard Library's equipment tables, compiled into the program (resources
// "sorvik/datacentre/*.tsv"): sub-folder rows (-1), closing rows (-2) and equipment rows, each
// equipment row turned into a new object through its kind's library setter.
#pragma once

#include "platform/CString.h"

#include <functional>
#include <stdexcept>

class CCoolMdl;

/// A compiled-in equipment table that is missing, unbalanced or has a row it cannot read: the
/// program was built wrong.
class CEquipmentTableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Walks the table of the equipment type (CCoolMdlLayout::EQUIPMENT_*) in order: `openFolder`
/// for a sub-folder row, `closeFolder` for its closing row, `addItem` with a new object (the
/// callee takes it) for each equipment row. The table is checked whole before the first call,
/// so every opened folder is closed and nothing closes more than was opened.
void ReadStandardEquipment(int type, const std::function<void(const CString&)>& openFolder,
                           const std::function<void()>& closeFolder,
                           const std::function<void(CCoolMdl*)>& addItem);
