// The clipboard block of a node: the node's archive form (its class, then its data, children
// included) followed by a text, in one block of bytes. The document's Copy and Paste put it on
// the clipboard under the program's own format.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <cstdint>
#include <span>
#include <vector>

class CNodeObj;

/// The node (WriteObject) and then the text (a string with its length prefix). Throws the
/// archive's exception when the node cannot be stored.
std::vector<std::uint8_t> WriteNodeToClipboard(const CNodeObj* node, const CString& text);

/// Reads a block of WriteNodeToClipboard. On any failure (not an archive, damaged, a class
/// that is no node, no node at all) the node is null, the text empty and the result false.
[[nodiscard]] bool ReadNodeFromClipboard(std::span<const std::uint8_t> block,
                                         ObjRefHolder<CNodeObj>& node, CString& text);
