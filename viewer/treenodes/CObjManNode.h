// CObjManNode and CObjManGroup: one entry of the viewer's objects-manager tree and an entry
// with children. The flag word carries the display state (checked, hidden, collapsed) and the
// current-object marks; a group hands hiding and the current-object mark down to its subtree.
// Nodes are made by class name when read: the class decides the high flag bits, the stored
// word only the low sixteen.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDocument;
class CObjManGroup;
class CObjManLeafIterator;
class CObjManNodeState;

/// Display states of a tree in pre-order, held by value: a snapshot of a large tree makes no
/// allocation per node.
using CObjManNodeStateList = std::vector<CObjManNodeState>;

class CObjManNode : public CObject
{
    DECLARE_SERIAL(CObjManNode)

public:
    static constexpr unsigned int kSchema = 0;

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

    CObjManNode() = default;
    explicit CObjManNode(std::uint32_t flags, std::uint32_t appearance = 0)
        : m_flags(flags), m_appearance(appearance)
    {
    }
    CObjManNode(const CObjManNode&) = delete;
    CObjManNode& operator=(const CObjManNode&) = delete;
    ~CObjManNode() override = default;

    /// The flag word as int32 and the name; loading keeps the class's bits from 0x10000 up.
    void Serialize(CArchive& ar) override;

    std::uint32_t GetFlags() const { return m_flags; }
    bool HasFlags(std::uint32_t mask) const { return (m_flags & mask) == mask; }
    std::uint32_t GetAppearance() const { return m_appearance; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetIdText() const { return m_idText; }
    void SetIdText(const CString& text) { m_idText = text; }
    CObjManGroup* GetParent() const { return m_parent; }
    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* document) { m_pDocument = document; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    /// A new node of the same class with the same flags, appearance, name, parent, document
    /// and index; the id text stays empty.
    virtual std::unique_ptr<CObjManNode> Clone() const;
    /// Clears then sets flag bits (a set 0x1 needs 0x10000; 0x10 brings 0x8 along).
    virtual void ModifyFlags(std::uint32_t clear, std::uint32_t set);
    /// Flips flag bits, with the masks adjusted as ModifyFlags does.
    virtual void ToggleFlags(std::uint32_t mask);
    /// Sets the appearance when the node has one (0x80000).
    virtual void SetAppearance(std::uint32_t mode);
    /// The position of the node's icon in the tree's icon strip.
    virtual int GetImageIndex() const { return 0; }
    /// Appends the node's display state (a group: then its subtree's, in pre-order).
    virtual void SaveState(CObjManNodeStateList& states) const;
    /// Takes states from `cursor` on; false when the list ran out first.
    virtual bool RestoreState(const CObjManNodeStateList& states, int& cursor);
    /// A point that stands for the node; false when it has none.
    virtual bool GetAnchorPoint(TPoint3D& /*point*/) const { return false; }
    /// Moves the node's anchor from `old` to `point` (world coordinates) during a drag of the
    /// 3-D cursor; the node may correct `point` (clamp it into the domain). The first move opens
    /// the node's state change, the final one closes it (with `commit`) or drops it. `axis` is
    /// the axis dragged along, -1 for the one of the largest displacement. Nodes that cannot
    /// move leave `point` at `old`.
    virtual void MoveTo(TPoint3D& point, const TPoint3D& old, bool /*first*/, bool /*final*/,
                        bool /*commit*/, int /*axis*/)
    {
        point = old;
    }
    /// A power in watts; false when none is known.
    virtual bool GetTotalPower(double& /*power*/) const { return false; }
    /// The node's box in world coordinates: without `accumulate` the box is first emptied
    /// (see ResetBox), with it the node's extent is added to what `min` and `max` hold. False
    /// when the node has no extent.
    virtual bool GetBoundingBox(TPoint3D& /*min*/, TPoint3D& /*max*/, bool /*accumulate*/) const
    {
        return false;
    }
    /// The empty box: the minimum at the largest double, the maximum at the lowest.
    static void ResetBox(TPoint3D& min, TPoint3D& max);
    /// Lowers the minimum and raises the maximum per axis so that the box holds `point`.
    static void AddToBox(const TPoint3D& point, TPoint3D& min, TPoint3D& max);
    /// Appends the node (a group: the leaves and whole-object groups below it).
    virtual void CollectNodes(std::vector<CObjManNode*>& nodes);

    /// The names from below the root down to this node, each after a "/".
    CString GetPath() const;
    /// True when `group` is among the node's ancestors.
    bool IsDescendantOf(const CObjManGroup* group) const;
    /// The node at `path`, whose first element names `start` itself; null when none.
    static CObjManNode* FindByPath(CObjManNode* start, const CString& path);

protected:
    /// The set mask as a node of this kind takes it: 0x1 only when checkable, 0x8 with 0x10.
    std::uint32_t AdjustSetMask(std::uint32_t set) const;
    /// Copies what Clone copies into `copy`.
    void CopyTo(CObjManNode& copy) const;

    std::uint32_t m_flags = 0;
    std::uint32_t m_appearance = 0;
    CString m_name;
    CString m_idText;
    CObjManGroup* m_parent = nullptr;
    CDocument* m_pDocument = nullptr;
    int m_index = -1;

    friend class CObjManGroup;
};

class CObjManGroup : public CObjManNode
{
    DECLARE_DYNAMIC(CObjManGroup)

public:
    /// What a group's maximum temperature holds when none was given.
    static constexpr double kNoTemperature = -1.7976931348623157e308;

    CObjManGroup() = default;
    explicit CObjManGroup(std::uint32_t flags, std::uint32_t appearance = 0)
        : CObjManNode(flags, appearance)
    {
    }
    ~CObjManGroup() override;

    /// The node part, the child count as int32 and each child as an object of its class.
    /// Loading replaces the children only once every child was read.
    void Serialize(CArchive& ar) override;

    /// A plain group with clones of every child.
    std::unique_ptr<CObjManNode> Clone() const override;
    void ModifyFlags(std::uint32_t clear, std::uint32_t set) override;
    void ToggleFlags(std::uint32_t mask) override;
    /// Itself, then every child (mode 3 skips cooling devices and racks, which keep theirs).
    void SetAppearance(std::uint32_t mode) override;
    void SaveState(CObjManNodeStateList& states) const override;
    bool RestoreState(const CObjManNodeStateList& states, int& cursor) override;
    /// Zero plus the power of every child that knows one; always true.
    bool GetTotalPower(double& power) const override;
    /// The union of the children's boxes; true when one child has a box.
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const override;
    /// Component arrays, hollow boxes and heat sinks go whole; other groups give their children.
    void CollectNodes(std::vector<CObjManNode*>& nodes) override;

    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    CObjManNode* GetChild(int i) const { return m_children[static_cast<std::size_t>(i)].get(); }
    /// Takes the node and inserts it at `index`: -1 or at/after the end appends, any other
    /// negative index inserts first.
    CObjManNode* InsertChild(std::unique_ptr<CObjManNode> node, int index = -1);
    int IndexOfChild(const CObjManNode* node) const;
    /// Hands the node back to the caller; null when it is not a child.
    std::unique_ptr<CObjManNode> RemoveChild(const CObjManNode* node);
    /// Moves a child to another place; false (nothing moved) for equal or outside indices.
    bool MoveChild(int from, int to);
    void DeleteAllChildren();

    /// The number of non-group nodes below the group.
    int CountLeaves() const;
    /// Whether a shown leaf below the group that takes appearances uses one of the modes
    /// `first` to `last`.
    bool AnyLeafWithAppearance(std::uint32_t first, std::uint32_t last) const;
    /// `base` itself when `keepIfFree`, it ends in no digit and no child carries it; otherwise
    /// the base's prefix followed by the first free number after its trailing one.
    CString MakeUniqueChildName(const CString& base, bool keepIfFree) const;
    /// The same among `taken`, which gets the result. `next` remembers per prefix and number
    /// where the search for a free number stopped: while names are only added to `taken`,
    /// a series of names gets each one in a single step.
    static CString MakeUniqueName(const CString& base, bool keepIfFree,
                                  std::set<std::string>& taken,
                                  std::map<std::string, long long>& next);
    /// The names of the children.
    std::set<std::string> GetChildNames() const;
    CObjManLeafIterator BeginLeaves() const;
    CObjManLeafIterator EndLeaves() const;

    double GetMaxTemperature() const { return m_maxTemperature; }
    void SetMaxTemperature(double value) { m_maxTemperature = value; }

    /// Copies the node part into `copy` and appends clones of every child to it: the clone of
    /// each group kind.
    void CloneInto(CObjManGroup& copy) const;
    /// The first node carrying every bit of `flags`, depth first with the group itself first;
    /// null when none.
    CObjManNode* FindFlaggedNode(std::uint32_t flags);
    /// Clears then sets flag bits on the group and on every node below it, each node alone.
    void ModifyFlagsDeep(std::uint32_t clear, std::uint32_t set);

protected:
    /// Loads the group part, refusing (bad class) a child that is not a kind of `accepted`.
    void SerializeGroup(CArchive& ar, const CRuntimeClass* accepted);

private:
    std::vector<std::unique_ptr<CObjManNode>> m_children;
    double m_maxTemperature = kNoTemperature;
};

/// One node's display state: its flags and, unless read from the first schema, its appearance.
class CObjManNodeState : public CObject
{
    DECLARE_SERIAL(CObjManNodeState)

public:
    static constexpr unsigned int kSchema = 1;

    CObjManNodeState() = default;
    CObjManNodeState(std::uint32_t flags, std::uint32_t appearance)
        : m_flags(flags), m_bHasAppearance(true), m_appearance(appearance)
    {
    }

    void Serialize(CArchive& ar) override;

    std::uint32_t m_flags = 0;
    bool m_bHasAppearance = false;
    std::uint32_t m_appearance = 0;
};

/// Visits the leaves of a group's subtree depth first; groups themselves are never visited.
class CObjManLeafIterator
{
public:
    /// The next leaf, or the end.
    void Next();
    bool IsEqual(const CObjManLeafIterator& other) const;
    /// The current leaf; null at the end.
    CObjManNode* GetLeaf() const;

private:
    friend class CObjManGroup;
    CObjManLeafIterator(const CObjManGroup* root, int firstCursor);
    /// Walks on until the top cursor is on a leaf or the root's children are done.
    void Settle();

    const CObjManGroup* m_root;
    const CObjManGroup* m_current;
    /// One cursor into the children of each group from the root down to the current one.
    std::vector<int> m_cursors;
};
