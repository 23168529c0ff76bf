// A library host for the tests: records the update hints and the synchronisation offers,
// keeps the remembered paths and the undo settings, and has its own temporary folder.
#pragma once

#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"
#include "model/library/ILibraryHost.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Stands between library code and a test: calls that would act on the application only append to a
// list, bump a counter or copy their arguments, while queries answer from public members the test
// sets beforehand. Paths are the exception, being handed out by reference so that callers can
// change them.
class CFakeLibraryHost : public ILibraryHost
{
public:
    /// The test's folder, with a trailing separator.
    std::string Folder() const { return m_folder.Path().string() + "/"; }
    std::string PathOf(const char* name) const { return m_folder / name; }

    void UpdateAll(std::uint64_t hint) override { hints.push_back(hint); }
    // The kind indexes the array with no range check, so its value must be 0 to 2.
    CString& GetLibraryPath(TLibraryKind kind) override { return paths[static_cast<int>(kind)]; }
    bool IsUndoEnabled() const override { return undoEnabled; }
    int GetMaxUndoLevels() const override { return maxUndoLevels; }
    CString GetTempFolder() const override { return Folder().c_str(); }
    CString GetVersionText() const override { return versionText; }
    CNodeObj* GetSelectionNode(int index) const override { return selection[index]; }
    int GetNodeTree(const CNodeObj* node) const override
    {
        // The walk starts at the node itself, so the content root counts as part of the library. A
        // null node, or a null `libraryContent`, ends in 0.
        for (; node; node = node->GetParent())
        {
            if (node == libraryContent)
                return kTreeLibrary;
        }
        return 0;
    }
    void RestoreSelection(const TLibSelectionRef* refs) override
    {
        // Copies exactly kSelCount entries, so `refs` must point to at least that many; the copy
        // stays readable after the caller's array is gone.
        restored.assign(refs, refs + kSelCount);
        ++restoreCount;
    }
    bool IsObjectsLibraryMode() const override { return objectsLibraryMode; }
    void SelectModelRoot() override { ++modelRootSelections; }
    bool OfferToSynchronization(int mode) override
    {
        // The offer is recorded even when the answer is false.
        offers.push_back(mode);
        return synchronizationTakesOver;
    }
    bool CanSynchronize() override { return somethingToSynchronize; }

    bool HasHint(std::uint64_t hint) const
    {
        // Compares whole values, not bits: a recorded hint of 6 is not found by asking for 2.
        for (std::uint64_t h : hints)
        {
            if (h == hint)
                return true;
        }
        return false;
    }

    std::vector<std::uint64_t> hints;
    CString paths[3];
    bool undoEnabled = true;
    int maxUndoLevels = 10;
    CString versionText = "21.00.0100";
    CNodeObj* selection[kSelCount] = {};
    const CNodeObj* libraryContent = nullptr;
    std::vector<TLibSelectionRef> restored;
    int restoreCount = 0;
    bool objectsLibraryMode = false;
    int modelRootSelections = 0;
    std::vector<int> offers;
    bool synchronizationTakesOver = false;
    bool somethingToSynchronize = false;

private:
    TempFolder m_folder{"~ct-libtest"};
};
