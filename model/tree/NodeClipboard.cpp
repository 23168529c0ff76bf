// The clipboard block over a memory file.
#include "model/tree/NodeClipboard.h"

#include "model/tree/CNodeObj.h"
#include "model/tree/TreeLinks.h"

#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <exception>
#include <limits>

namespace
{
constexpr unsigned int kGrowBytes = 2048;
constexpr int kArchiveBuffer = 4096;
} // namespace

std::vector<std::uint8_t> WriteNodeToClipboard(const CNodeObj* node, const CString& text)
{
    CMemFile file(kGrowBytes);
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    ar.WriteObject(node);
    ar << text;
    ar.Close();
    const std::uint8_t* data = file.GetBufferPtr();
    return std::vector<std::uint8_t>(data, data + file.GetLength());
}

bool ReadNodeFromClipboard(std::span<const std::uint8_t> block, ObjRefHolder<CNodeObj>& node,
                           CString& text)
{
    node.Clear();
    text.Empty();
    if (block.size() > std::numeric_limits<unsigned int>::max())
        return false;
    // The archive reads from its own copy: the block stays the clipboard's.
    std::vector<std::uint8_t> bytes(block.begin(), block.end());
    // Outside the read: a tree read whole but followed by a damaged text goes with its links
    // dropped, as every discarded tree goes.
    ObjRefHolder<CNodeObj> read;
    try
    {
        CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        read.Assign(ReadNodeObj(ar));
        CString readText;
        ar >> readText;
        if (!read)
            return false;
        node = std::move(read);
        text = readText;
        return true;
    }
    catch (const std::exception&)
    {
        // The archive's exceptions and a failed allocation alike: nothing is pasted.
    }
    ReleaseNodeTree(read);
    node.Clear();
    text.Empty();
    return false;
}
