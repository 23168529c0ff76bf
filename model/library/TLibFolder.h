// TLibFolder: a folder of a library tree (IC packages, data-centre equipment): its sub-folders
// first, then its items, with the split kept by every operation, and the archive form the
// library files share. Written once against the family's node base class `TNode`; `TFolder`
// is the family's folder class, which the template makes for new sub-folders.
#pragma once

#include "platform/CArchive.h"
#include "platform/CString.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// The kinds a library node answers.
enum ELibNodeKind : int
{
    LIB_NODE_NONE = -1,
    LIB_NODE_FOLDER = 0,
    LIB_NODE_LIBRARY = 1,
    LIB_NODE_ITEM = 2,
};

template <class TNode, class TFolder> class TLibFolder : public TNode
{
public:
    /// An empty, writable folder without a name (the archive's creation).
    TLibFolder() = default;
    /// Capacity -1 leaves the folder writable and reserves nothing; otherwise exactly that
    /// capacity is reserved and the read-only flag is `readOnly`.
    TLibFolder(const CString& name, int capacity, int readOnly) : m_name(name)
    {
        if (capacity == -1)
            return;
        m_children.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
        this->ReadOnly = readOnly;
    }
    /// A deep copy: the name, the split and a clone of every child; writable throughout.
    TLibFolder(const TLibFolder& other) : TNode(), m_folderCount(other.m_folderCount), m_name(other.m_name)
    {
        m_children.reserve(other.m_children.size());
        for (const auto& child : other.m_children)
            m_children.emplace_back(child->Clone());
    }
    TLibFolder& operator=(const TLibFolder&) = delete;
    ~TLibFolder() override = default;

    int GetKind() const override { return LIB_NODE_FOLDER; }
    CString GetName() const override { return m_name; }
    void SetName(const CString& name) override { m_name = name; }

    /// A new writable folder after the last sub-folder; null in a read-only folder.
    TFolder* AddFolder(const CString& name)
    {
        if (this->ReadOnly)
            return nullptr;
        auto* folder = new TFolder(name, -1, 0);
        m_children.emplace(m_children.begin() + m_folderCount, folder);
        ++m_folderCount;
        return folder;
    }
    /// Appends an item (owned from now on) after the last child; refused (null, the item
    /// deleted) in a read-only folder. AddStandardItem appends whatever the flag.
    TNode* AddItem(std::unique_ptr<TNode> item)
    {
        if (this->ReadOnly || !item)
            return nullptr;
        return AddStandardItem(std::move(item));
    }
    TNode* AddStandardItem(std::unique_ptr<TNode> item)
    {
        m_children.push_back(std::move(item));
        return m_children.back().get();
    }
    /// Puts a node (owned from now on) beside `after`, a child of this folder or the folder
    /// itself (then first of its kind): an item after the reference when that is an item, else
    /// first among the items; a folder after the reference when that is a folder, else after
    /// the last folder. False, the node not taken, when either is null or `after` is neither.
    bool InsertNode(TNode* node, TNode* after)
    {
        if (!node || !after)
            return false;
        int reference = -1;
        if (after != static_cast<TNode*>(this))
        {
            reference = IndexOf(after);
            if (reference < 0)
                return false;
        }
        int at = 0;
        if (node->GetKind() == LIB_NODE_FOLDER || node->GetKind() == LIB_NODE_LIBRARY)
        {
            at = reference >= m_folderCount ? m_folderCount : reference + 1;
            ++m_folderCount;
        }
        else
        {
            at = reference >= m_folderCount ? reference + 1 : m_folderCount;
        }
        m_children.emplace(m_children.begin() + at, node);
        return true;
    }
    /// Takes a child out: deleted unless `keep` (then the caller owns it). False in a read-only
    /// folder or for a node that is no child.
    bool RemoveNode(TNode* node, int keep)
    {
        if (this->ReadOnly)
            return false;
        const int index = IndexOf(node);
        if (index < 0)
            return false;
        if (keep)
            (void)m_children[index].release();
        m_children.erase(m_children.begin() + index);
        if (index < m_folderCount)
            --m_folderCount;
        return true;
    }
    /// Sets the read-only flag of the folder and of everything below it.
    void SetReadOnlyTree(int readOnly)
    {
        this->ReadOnly = readOnly;
        for (const auto& child : m_children)
        {
            if (child->GetKind() == LIB_NODE_FOLDER)
                static_cast<TLibFolder*>(static_cast<TFolder*>(child.get()))->SetReadOnlyTree(readOnly);
            else
                child->ReadOnly = readOnly;
        }
    }
    /// Deletes every child.
    void ClearChildren()
    {
        m_children.clear();
        m_folderCount = 0;
    }

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    TNode* GetChild(int i) const
    {
        return i >= 0 && i < GetChildCount() ? m_children[i].get() : nullptr;
    }
    int GetFolderCount() const { return m_folderCount; }
    int GetItemCount() const { return GetChildCount() - m_folderCount; }
    TFolder* GetFolder(int i) const
    {
        return i >= 0 && i < m_folderCount ? static_cast<TFolder*>(m_children[i].get()) : nullptr;
    }
    TNode* GetItem(int i) const
    {
        return i >= 0 && m_folderCount + i < GetChildCount() ? m_children[m_folderCount + i].get()
                                                              : nullptr;
    }
    int IndexOf(const TNode* node) const
    {
        for (std::size_t i = 0; i < m_children.size(); ++i)
        {
            if (m_children[i].get() == node)
                return static_cast<int>(i);
        }
        return -1;
    }

    /// The folder body: the node base's class tag, the child count, one object record per
    /// child, the sub-folder count and the name. Reading reserves the children only after the
    /// count is checked against the bytes left, takes only nodes of the family, and refuses a
    /// sub-folder count that does not match the folders read.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar.WriteClass(TNode::GetThisClass());
            ar << static_cast<std::int32_t>(m_children.size());
            for (const auto& child : m_children)
                ar.WriteObject(child.get());
            ar << static_cast<std::int32_t>(m_folderCount) << m_name;
            return;
        }
        ReadBaseClassTag(ar);
        std::int32_t count = 0;
        ar >> count;
        // Each child takes at least its two-byte tag.
        if (count < 0)
            ar.ThrowException(CArchiveException::genericException);
        ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
        ClearChildren();
        m_children.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
        {
            auto* child = static_cast<TNode*>(ar.ReadOwnedObject(TNode::GetThisClass()));
            if (!child)
                ar.ThrowException(CArchiveException::genericException);
            m_children.emplace_back(child);
        }
        std::int32_t folders = 0;
        ar >> folders >> m_name;
        // The folders come first: a count that does not say where they end is a damaged file.
        if (folders < 0 || folders > count)
            ar.ThrowException(CArchiveException::genericException);
        for (std::int32_t i = 0; i < count; ++i)
        {
            // Only folders and items have a place in a tree (a plain base node has none).
            const int kind = m_children[i]->GetKind();
            if (kind != (i < folders ? LIB_NODE_FOLDER : LIB_NODE_ITEM))
                ar.ThrowException(CArchiveException::genericException);
        }
        m_folderCount = folders;
    }

    /// Reads the node base's class tag, which must name that class itself (whatever schema it
    /// gives).
    static void ReadBaseClassTag(CArchive& ar)
    {
        unsigned int schema = 0;
        if (ar.ReadClass(TNode::GetThisClass(), &schema) != TNode::GetThisClass())
            ar.ThrowException(CArchiveException::badClass);
    }

protected:
    std::vector<std::unique_ptr<TNode>> m_children;
    int m_folderCount = 0;
    CString m_name;
};
