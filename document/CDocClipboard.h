// CDocClipboard: Copy, Cut, Paste and Delete of the document's current object through the
// model clipboard. The clipboard carries one subtree as an archive record (the node, then the
// path of the group to paste into) under the program's own registered format, so that objects
// move between the model, the project objects, the open objects library and other running
// instances. The part remembers the object it copied last, so that its library copy can hand
// the source its identities.
#pragma once

#include "foundation/ObjRefHolder.h"

#include <cstddef>
#include <cstdint>
#include <span>

class CNodeObj;
class CSorvikDoc;

class CDocClipboard
{
public:
    /// Records larger than this are refused unread.
    static constexpr std::size_t kMaxClipboardRecordBytes = std::size_t{1} << 30;
    /// The text shown when the clipboard's object cannot be read.
    static constexpr unsigned int kUnreadableClipboardId = 4120;

    explicit CDocClipboard(CSorvikDoc& document);
    ~CDocClipboard();
    CDocClipboard(const CDocClipboard&) = delete;
    CDocClipboard& operator=(const CDocClipboard&) = delete;

    /// Copy, Cut, Paste and Delete of the current object.
    void Copy();
    void Cut();
    void Paste();
    void Delete();

    /// The node this document copied last (the source, not the copy); null when none.
    CNodeObj* GetLastCopiedObject() const { return m_pAnnouncedNode.Get(); }
    /// Another copy was made (the copy notice): the clipboard no longer holds this document's
    /// record, so nothing pasted can take the copied object's identities.
    void ForgetLastCopiedObject();

private:
    /// Whether the clipboard still holds the record this document wrote at its last copy.
    bool IsOwnClipboardRecord(std::span<const std::uint8_t> record) const;

    CSorvikDoc& m_document;
    /// Held, so that a node removed by any edit (or an undo) is never reached freed; it counts
    /// as copied only while it lies in the model or the project objects.
    ObjRefHolder<CNodeObj> m_pAnnouncedNode;
    /// The size and checksum of the record written at the last copy.
    std::size_t m_nAnnouncedSize = 0;
    std::uint64_t m_nAnnouncedSum = 0;
};
