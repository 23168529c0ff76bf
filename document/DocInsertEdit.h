// The undoable edit around a command that adds or moves an object: the objects library's own
// undo step when the current object lies in the open library, and the document's edit.
#pragma once

#include "foundation/UpdateHints.h"

#include "platform/window/WinTypes.h"

#include <cstdint>

class CNodeObj;
class CObjLib;
class CSorvikDoc;

/// Whether the command's update rule lets it run now (a command may be posted while its menu
/// item is disabled).
bool IsDocCommandEnabled(CSorvikDoc& doc, UINT id);

/// Opens the library's step when the current object lies in the open library, and always an
/// undoable edit of the document. The library that took a step, or null.
CObjLib* BeginInsertEdit(CSorvikDoc& doc);

/// Ends what BeginInsertEdit opened. Nothing `placed` leaves nothing behind; otherwise the step
/// is kept by the library when `node` is in the library and by the document's edit otherwise,
/// the node's tree is marked modified, the node becomes current (with `makeCurrent`) and `hint`
/// is sent, in one update batch.
void EndInsertEdit(CSorvikDoc& doc, CObjLib* library, CNodeObj* node, bool placed,
                   std::uint64_t hint = kHintPropertiesApplied, bool makeCurrent = true);
