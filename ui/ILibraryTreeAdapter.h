// ILibraryTreeAdapter: what the library browser needs to know of one family of libraries (the
// data-centre equipment, the IC packages): the kind, name, pictures and children of a node,
// how a folder, a library and the open libraries change. The browser holds the nodes only as
// opaque pointers, the ones its tree items carry; TLibTreeAdapter serves every family whose
// libraries are folder trees of one node class.
#pragma once

#include "platform/CString.h"

#include <vector>

class CWnd;

class ILibraryTreeAdapter
{
public:
    /// The kinds a node answers (the values of the library nodes' own kinds).
    enum ENodeKind : int
    {
        NODE_NONE = -1,
        NODE_FOLDER = 0,
        NODE_LIBRARY = 1,
        NODE_ITEM = 2,
    };

    virtual ~ILibraryTreeAdapter() = default;

    // ---- The nodes ----
    virtual int KindOf(const void* node) const = 0;
    virtual bool IsReadOnly(const void* node) const = 0;
    /// What the tree shows: a library's title, any other node's name.
    virtual CString LabelOf(const void* node) const = 0;
    virtual CString NameOf(const void* node) const = 0;
    virtual void SetNameOf(void* node, const CString& name) = 0;
    /// The images (normal, selected) of the node in the browser's image list.
    virtual void ImagesOf(const void* node, int& image, int& selectedImage) const = 0;
    /// Every child of a folder or library, in order.
    virtual int ChildCount(const void* folder) const = 0;
    virtual void* ChildAt(const void* folder, int index) const = 0;
    /// The child's index in the folder; -1 for none.
    virtual int IndexOf(const void* folder, const void* child) const = 0;
    /// The children the tree shows: the sub-folders, then the items (a filter may hide some).
    virtual std::vector<void*> ShownChildren(const void* folder) const = 0;

    // ---- Changes of a library ----
    /// A new sub-folder after the last one; null when the folder refuses it.
    virtual void* AddFolder(void* folder, const CString& name) = 0;
    /// Removes (and deletes) a child of the folder; false when the folder refuses.
    virtual bool RemoveNode(void* folder, void* node) = 0;
    /// Deletes everything the library holds.
    virtual void ClearLibrary(void* library) = 0;
    virtual void SetModified(void* library) = 0;
    /// Whether a folder may take the typed name (told to the user through `owner` when not).
    virtual bool AcceptFolderName(const void* folder, const void* parent, const CString& text,
                                  CWnd* owner) const = 0;
    /// Copies or moves the dragged node from its folder into `dest`, beside `after` (a child of
    /// `dest` or `dest` itself); the node placed, or null when nothing was (a name asked for
    /// through `owner` and cancelled).
    virtual void* DropNode(void* source, void* dest, void* dragged, void* after, bool move,
                           CWnd* owner) = 0;

    // ---- The open libraries ----
    virtual int LibraryCount() const = 0;
    virtual void* LibraryAt(int index) const = 0;
    /// A new empty library of the name; null when one of that name is open.
    virtual void* NewLibrary(const CString& name) = 0;
    /// Asks for a library file and opens it; null when cancelled or not read.
    virtual void* OpenLibrary() = 0;
    /// Closes the library, asking to save its changes; false when it stays open.
    virtual bool CloseLibrary(void* library) = 0;
    /// Saves the library to its file, or to one asked for (always with `asNew`).
    virtual void SaveLibrary(void* library, bool asNew) = 0;
};
