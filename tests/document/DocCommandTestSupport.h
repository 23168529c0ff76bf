// What the tests of the document's commands and selection share: an application side that
// counts commands and remembers drop-down choices, an undo history in a folder of its own, a
// hint recorder, a document that keeps its messages, a new document with a few objects in
// both trees, a stand-in parametric group, the command-state probe, and the fixtures
// that register the application side and the undo history.
#pragma once

#include "document/CSorvikDoc.h"
#include "document/IDocumentHost.h"
#include "document/IUndoHost.h"

#include "model/parametric/CParametricObj.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/ObjRefHolder.h"

#include "foundation/IUpdateListener.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

/// Counts command uses, answers the optimiser dialog's state and the delete question, and keeps
/// posted commands.
class CFakeDocumentHost : public IDocumentHost
{
public:
    void CountCommandUse(UINT id) override { ++counts[id]; }
    bool IsOptCenterOpen() const override { return optCenterOpen; }
    int GetLastMenuChoice(int group) const override
    {
        const auto it = choices.find(group);
        return it == choices.end() ? -1 : it->second;
    }
    void SetLastMenuChoice(int group, int commandId) override { choices[group] = commandId; }
    bool PostCommand(UINT id) override
    {
        posted.push_back(id);
        return true;
    }
    UINT GetObjectClipboardFormat() const override
    {
        return TRegistry<IDocumentHost>::Headless().GetObjectClipboardFormat();
    }
    bool Confirm(EDocConfirm question) override
    {
        asked.push_back(question);
        if (question == EDocConfirm::deleteObject)
        {
            ++deleteQuestions;
            return confirmDelete;
        }
        return confirm;
    }

    CWnd* GetFocusFrameWnd() const override { return focusFrame; }
    bool CanImportIdf() const override { return idfLoader; }
    bool RunIdfImport(CSorvikDoc&, ObjRefHolder<CGroupObj>& group) override
    {
        ++idfImports;
        group = idfGroup;
        return group.Get() != nullptr;
    }

    std::map<UINT, int> counts;
    std::map<int, int> choices;
    std::vector<UINT> posted;
    std::vector<EDocConfirm> asked;
    bool confirm = true;
    CWnd* focusFrame = nullptr;
    bool optCenterOpen = false;
    /// The IDF loader was found; the group the import wizard builds (none: cancelled).
    bool idfLoader = true;
    ObjRefHolder<CGroupObj> idfGroup;
    int idfImports = 0;
    bool confirmDelete = true;
    int deleteQuestions = 0;
};

/// An undo history in a folder of its own, no objects library.
class CFolderUndoHost : public IUndoHost
{
public:
    int GetMaxUndoLevels() const override { return levels; }
    CString GetTempFolder() const override { return folderName; }
    CObjLib* GetOpenObjLib() const override { return nullptr; }

    TempFolder folder;
    int levels = 10;
    /// The folder as the document is told it (with the closing separator); a test may empty it.
    CString folderName{folder.Path().string() + "/"};
};

/// Keeps the messages instead of showing them, and shows no box for a failed load or save:
/// the tests check what the open or save answered.
class CQuietDoc : public CSorvikDoc
{
public:
    void ShowMessage(const CString& text) override { messages.push_back(text.GetString()); }
    void ReportSaveLoadException(const char*, const std::exception*, BOOL) override {}

    std::vector<std::string> messages;
};

/// Keeps every hint the document's listeners hear.
class CHintRecorder : public IUpdateListener
{
public:
    void OnUpdate(const void*, std::uint64_t hint, CObject*) override { hints.push_back(hint); }
    std::uint64_t Last() const { return hints.empty() ? 0 : hints.back(); }

    std::vector<std::uint64_t> hints;
};

/// A document with, in the model's interior, a group "G" holding components "A" and "B" and a
/// component "C"; in the project objects a group "P" holding component "Q".
struct TDocWithObjects
{
    TDocWithObjects()
    {
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        group = Add(interior, new CGroupObj, "G");
        a = Add(group, new CCompObj, "A");
        b = Add(group, new CCompObj, "B");
        c = Add(interior, new CCompObj, "C");
        loose = Add(doc.GetComponentsRoot(), new CGroupObj, "P");
        q = Add(static_cast<CGroupObj*>(loose), new CCompObj, "Q");
        doc.AddListener(&recorder);
    }
    ~TDocWithObjects() { doc.RemoveListener(&recorder); }

    template <class T> static T* Add(CGroupObj* parent, T* node, const char* name)
    {
        node->SetName(name);
        parent->AddChild(node);
        return node;
    }

    CSorvikDoc doc;
    CHintRecorder recorder;
    CGroupObj* group = nullptr;
    CNodeObj* a = nullptr;
    CNodeObj* b = nullptr;
    CNodeObj* c = nullptr;
    CGroupObj* loose = nullptr;
    CNodeObj* q = nullptr;
};

/// A parametric object without a layout, so that its children count as generated parts that
/// nothing rebuilds.
class CTestParametric : public CParametricObj
{
};

/// The application side and the undo history of a command test, registered for its life.
class CDocCommandTestBase : public ::testing::Test
{
protected:
    CFakeDocumentHost host;
    TScopedRegistration<IDocumentHost> registration{host};
    CFolderUndoHost undoHost;
    TScopedRegistration<const IUndoHost> undoRegistration{undoHost};
};

/// A command test on the document of TDocWithObjects.
class CDocWithObjectsTestBase : public CDocCommandTestBase
{
protected:
    TDocWithObjects w;
    CSorvikDoc& doc = w.doc;
};
