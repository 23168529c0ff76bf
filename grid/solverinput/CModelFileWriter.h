// CModelFileWriter: the model file of the solver input, the model's component tree as the
// component-data library carries it to the solver and on to the viewer. Building the tree
// numbers the written components (link ids 1, 2, ... in model order, from a counter of each
// writing, so that two writings of one model are equal); the elements file names the components
// by these ids.
#pragma once

#include "grid/solverinput/SolverPropertyIds.h"

#include <cstdint>
#include <string>

class CNodeObj;
class CZuvData;
class CZuvNode;

/// What the model file takes from the project besides the model tree.
struct TModelFileContext
{
    /// The modeller's packed version, the project file's full path and the local time.
    std::uint32_t version = 0;
    std::string projectPath;
    std::string time;
    /// The model root's enclosure carries no sub-model boundary data.
    bool noSubmodel = true;
    /// A transient run: a time-dependent power is not written.
    bool transient = false;
};

class CModelFileWriter
{
public:
    /// A new data object holding the tree of `root` (the root object null when nothing is
    /// written); `ids` receives each written component's link id. False with `error` when the
    /// model has more components than the 16-bit ids can number: nothing is then built.
    [[nodiscard]] static bool BuildData(const CNodeObj* root, const TModelFileContext& context,
                                        TPropertyIdMap& ids, CZuvData** out, std::string& error);
    /// The library's node of `node` and what lies below it; null when nothing of it is written.
    static CZuvNode* BuildZuvNode(const CNodeObj* node, const TModelFileContext& context,
                                  TPropertyIdMap& ids, int& counter);
    /// Builds the tree and writes it to `path` whole. False with `error` naming the file (or
    /// the refusal) when it cannot be written; the old file then stays.
    [[nodiscard]] static bool WriteModelFile(const std::string& path, const CNodeObj* root,
                                        const TModelFileContext& context, TPropertyIdMap& ids,
                                        std::string& error);
    /// The component-type code of a property kind and geometry code.
    static int ComponentTypeCode(int kind, int geometry);
    /// The group-type code of a group node's class.
    static int GroupTypeCode(const CNodeObj& group);
};
