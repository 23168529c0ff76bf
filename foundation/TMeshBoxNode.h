// TMeshBoxNode: a node of the bounding-box tree over the triangles of a closed mesh, and the
// queries that run on the tree: the candidate search along a +x ray and the exact test
// whether a point lies inside the mesh. Queries only read the tree and the mesh, so several
// threads may run them on one tree at once.
#pragma once

#include "foundation/TMeshBox.h"
#include "foundation/TMeshBoxCell.h"

#include <cstdio>
#include <memory>

class TMeshVertex;

class TMeshBoxNode
{
public:
    /// A node with no links holding `box` (an empty record when null).
    explicit TMeshBoxNode(std::unique_ptr<TMeshBox> box);
    /// Unlinks the node from its parent and siblings, then destroys its children and their
    /// records (without recursion, so that a deep tree cannot exhaust the stack).
    ~TMeshBoxNode();
    TMeshBoxNode(const TMeshBoxNode&) = delete;
    TMeshBoxNode& operator=(const TMeshBoxNode&) = delete;

    const TMeshBox& GetBox() const { return *m_box; }
    TMeshBoxNode* GetParent() const { return m_parent; }
    TMeshBoxNode* GetFirstChild() const { return m_firstChild; }
    TMeshBoxNode* GetNextSibling() const { return m_next; }
    TMeshBoxNode* GetPrevSibling() const { return m_prev; }

    /// Makes `child` the first child and takes it over. Refused (false, `child` left as it
    /// is) for a null child, one that has a parent or siblings, this node itself or one of its
    /// ancestors, and when the current first child names another parent.
    [[nodiscard]] bool AttachChild(std::unique_ptr<TMeshBoxNode>& child);

private:
    /// Takes the node out of its parent's child list and its siblings' links.
    void Unlink();

    std::unique_ptr<TMeshBox> m_box;
    TMeshBoxNode* m_parent = nullptr;
    TMeshBoxNode* m_firstChild = nullptr; // owned, like the siblings that follow it
    TMeshBoxNode* m_next = nullptr;
    TMeshBoxNode* m_prev = nullptr;
};

/// The chain of the leaf records whose boxes the +x ray from p can reach, in child order; the
/// caller owns the cells. Empty for a missing node or point and when the node's box cannot be
/// reached.
std::unique_ptr<TMeshBoxCell> CollectCandidates(const TMeshBoxNode* node, const TMeshVertex* p);

/// Whether p lies inside the closed mesh under the tree `root` (null for a mesh without
/// faces), negated when `invert` is set; false, whatever `invert`, for a missing p.
///
/// The segment from p in +x to beyond the mesh's box crosses the triangles an odd number of
/// times exactly when p is inside, counted with exact predicates under a perturbation that
/// ranks p ahead of every mesh vertex. A point on the surface is thereby decided as if moved
/// by an infinitely small step along +z, then +y, then +x: on an axis-aligned box, the faces
/// at the minimum belong to the body and those at the maximum do not, so bodies that share a
/// face never both claim its points. A point with a non-finite coordinate lies outside.
/// Allocates nothing once this thread's search stack has grown to the tree's size; for many
/// queries on one mesh, TMeshBoxTree gives the same answers faster.
bool PointInMesh(const TMeshBoxNode* root, const TMeshVertex* p, bool invert);

/// Diagnostic listing of a tree, one line per node in depth-first order, indented two spaces
/// per level: the depth (1 for `node`), then min.x, max.x, min.y, max.y, min.z and max.z.
void DumpBoxTree(std::FILE* file, const TMeshBoxNode* node);
