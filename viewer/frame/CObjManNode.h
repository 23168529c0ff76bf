// CObjManNode and CObjManGroup: one entry of the viewer's objects-manager tree and an entry
// with children. The flag word carries the display state (checked, hidden, collapsed) and the
// current-object marks; a group hands hiding and the current-object mark down to its subtree.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CObjManGroup;

class CObjManNode
{
public:
    /// Flag bits of the node's flag word.
    enum EFlag : std::uint32_t
    {
        kChecked = 0x1,
        kHidden = 0x2,
        kCollapsed = 0x4,
        kInsideCurrent = 0x8,
        kCurrent = 0x10,
        kActive = 0x20,
        kCheckable = 0x10000,
        kRenamable = 0x40000,
        kHasAppearance = 0x80000,
    };

    /// Appearance modes.
    enum EAppearance : std::uint32_t
    {
        kWireframe = 0,
        kTypeColour = 1,
        kOwnColour = 2,
        kVariableColour = 3,
        kVariableMaxColour = 4,
    };

    explicit CObjManNode(std::uint32_t flags = 0, std::uint32_t appearance = 0)
        : m_flags(flags), m_appearance(appearance)
    {
    }
    CObjManNode(const CObjManNode&) = delete;
    CObjManNode& operator=(const CObjManNode&) = delete;
    virtual ~CObjManNode() = default;

    std::uint32_t GetFlags() const { return m_flags; }
    bool HasFlags(std::uint32_t mask) const { return (m_flags & mask) == mask; }
    std::uint32_t GetAppearance() const { return m_appearance; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    CObjManGroup* GetParent() const { return m_parent; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    /// Clears then sets flag bits (a set 0x1 needs 0x10000; 0x10 brings 0x8 along).
    virtual void ModifyFlags(std::uint32_t clear, std::uint32_t set);
    /// Sets the appearance when the node has one (0x80000).
    virtual void SetAppearance(std::uint32_t mode);
    /// The position of the node's icon in the tree's icon strip.
    virtual int GetImageIndex() const { return 0; }

    /// The names from below the root down to this node, each after a "/".
    CString GetPath() const;
    /// True when `group` is among the node's ancestors.
    bool IsDescendantOf(const CObjManGroup* group) const;

protected:
    /// The masks as a node of this kind takes them: 0x1 only when checkable, 0x8 with 0x10.
    std::uint32_t AdjustSetMask(std::uint32_t set) const;

    std::uint32_t m_flags;
    std::uint32_t m_appearance;
    CString m_name;
    CObjManGroup* m_parent = nullptr;
    int m_index = -1;

    friend class CObjManGroup;
};

class CObjManGroup : public CObjManNode
{
public:
    explicit CObjManGroup(std::uint32_t flags = 0, std::uint32_t appearance = 0)
        : CObjManNode(flags, appearance)
    {
    }
    ~CObjManGroup() override;

    void ModifyFlags(std::uint32_t clear, std::uint32_t set) override;
    /// Itself, then every child (mode 3 skips cooling devices and racks, which keep theirs).
    void SetAppearance(std::uint32_t mode) override;

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CObjManNode* GetChild(int i) const { return m_children[static_cast<std::size_t>(i)].get(); }
    /// Takes the node and inserts it at `index`: -1 or at/after the end appends, any other
    /// negative index inserts first.
    CObjManNode* InsertChild(std::unique_ptr<CObjManNode> node, int index = -1);
    int IndexOfChild(const CObjManNode* node) const;
    /// Hands the node back to the caller; null when it is not a child.
    std::unique_ptr<CObjManNode> RemoveChild(const CObjManNode* node);
    void DeleteAllChildren();

private:
    std::vector<std::unique_ptr<CObjManNode>> m_children;
};
