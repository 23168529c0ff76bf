// CElementsFileWriter: the elements file of the solver input, which tells the solver what lies
// in the cells of every grid block: one record per solver element (kind keyword, component,
// cell ranges, property lines), the boundary plates of porous volumes, the places of nested
// blocks, the radiation surfaces, then the monitor points. The file is written whole or not at
// all: a failure keeps the old file and the error names it.
#pragma once

#include "grid/solverinput/SolverPropertyIds.h"

#include <string>
#include <vector>

class CNodeObj;
class CSolvElemsContainer;
class CStdioFile;
class IModelDocument;

/// What the elements file takes from the project besides the element tree.
struct TElementsFileContext
{
    /// The three common header lines, each ending in LF.
    std::string headerLines;
    /// The project's model for the property lines; may be null.
    IModelDocument* document = nullptr;
    /// The model root: component paths are written below it.
    const CNodeObj* modelRoot = nullptr;
    /// The model root's enclosure carries sub-model boundary data: the automatic enclosure
    /// sides are left out.
    bool submodel = false;
    /// Radiation is on with the advanced model: the radiation surfaces are written.
    bool radiationSurfaces = false;
    /// 0.8 times the project's minimum object size.
    double tolerance = 0.8e-6;
    /// Surface triangles are subdivided to ten times the mean width of the cells they lie
    /// over, as the solver settings ask (on when there are none).
    bool refineTriangles = true;
    /// The monitored objects (probes without gauges) in their numbering.
    std::vector<const CNodeObj*> probes;
    /// The model file's ids; null gives every component 65535.
    const TPropertyIdMap* ids = nullptr;
};

class CElementsFileWriter
{
public:
    /// The whole file. False with `error` naming the file when it cannot be written; the old
    /// file then stays. Zone elements learn their block numbers and surfaces keep their edge
    /// lists, so the tree is not const.
    [[nodiscard]] static bool WriteElementsFile(const std::string& path, CSolvElemsContainer& root,
                                        const TElementsFileContext& context, std::string& error);
    /// The block records of the tree below `block`, depth first; with `isRoot` the block
    /// itself is left out. Write errors come as the file's exceptions.
    static void WriteElementBlocks(CStdioFile& file, CSolvElemsContainer& block,
                                   const TElementsFileContext& context, bool isRoot);
};
