// TLibTreeAdapter: the library browser's adapter for a family of folder-tree libraries: nodes of
// the class `TNode` (kind, read-only flag, name), folders `TFolder` (sub-folders first, then
// items), libraries `TLib` (a folder with a file, a title and a modified flag) and a manager
// `TManager` of the open libraries. The family adds its pictures, its folder-name rule and its
// drop, which know the family's name checker.
#pragma once

#include "ui/ILibraryTreeAdapter.h"

template <class TNode, class TFolder, class TLib, class TManager>
class TLibTreeAdapter : public ILibraryTreeAdapter
{
public:
    explicit TLibTreeAdapter(TManager& manager) : m_manager(manager) {}

    static TNode* Node(const void* node) { return static_cast<TNode*>(const_cast<void*>(node)); }
    static TFolder* Folder(const void* node) { return static_cast<TFolder*>(Node(node)); }
    static TLib* Library(const void* node) { return static_cast<TLib*>(Node(node)); }
    static void* Handle(TNode* node) { return node; }

    int KindOf(const void* node) const override { return Node(node)->GetKind(); }
    bool IsReadOnly(const void* node) const override { return Node(node)->ReadOnly != 0; }
    CString LabelOf(const void* node) const override
    {
        return KindOf(node) == NODE_LIBRARY ? Library(node)->GetTitle() : Node(node)->GetName();
    }
    CString NameOf(const void* node) const override { return Node(node)->GetName(); }
    void SetNameOf(void* node, const CString& name) override { Node(node)->SetName(name); }
    int ChildCount(const void* folder) const override { return Folder(folder)->GetChildCount(); }
    void* ChildAt(const void* folder, int index) const override
    {
        return Handle(Folder(folder)->GetChild(index));
    }
    int IndexOf(const void* folder, const void* child) const override
    {
        return Folder(folder)->IndexOf(Node(child));
    }
    std::vector<void*> ShownChildren(const void* folder) const override
    {
        const TFolder* f = Folder(folder);
        std::vector<void*> shown;
        for (int i = 0; i < f->GetFolderCount(); ++i)
        {
            if (IsShown(*f->GetFolder(i)))
                shown.push_back(Handle(f->GetFolder(i)));
        }
        for (int i = 0; i < f->GetItemCount(); ++i)
        {
            if (IsShown(*f->GetItem(i)))
                shown.push_back(Handle(f->GetItem(i)));
        }
        return shown;
    }

    void* AddFolder(void* folder, const CString& name) override
    {
        return Handle(Folder(folder)->AddFolder(name));
    }
    bool RemoveNode(void* folder, void* node) override
    {
        return Folder(folder)->RemoveNode(Node(node), 0);
    }
    void ClearLibrary(void* library) override { Library(library)->Clear(); }
    void SetModified(void* library) override { Library(library)->Modified = 1; }

    int LibraryCount() const override { return m_manager.GetLibraryCount(); }
    void* LibraryAt(int index) const override { return Handle(m_manager.GetLibrary(index)); }
    void* NewLibrary(const CString& name) override { return Handle(m_manager.NewLibrary(name)); }
    void* OpenLibrary() override { return Handle(m_manager.OpenLibrary()); }
    bool CloseLibrary(void* library) override
    {
        return m_manager.QueryCloseLibrary(Library(library)->LibraryName);
    }
    void SaveLibrary(void* library, bool asNew) override
    {
        const CString name = Library(library)->LibraryName;
        (void)(asNew ? m_manager.SaveLibraryAs(name) : m_manager.SaveLibrary(name));
    }

protected:
    /// Whether the tree shows the sub-folder or item; all by default.
    virtual bool IsShown(const TNode& /*node*/) const { return true; }

    TManager& m_manager;
};
