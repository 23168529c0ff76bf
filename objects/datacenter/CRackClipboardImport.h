// CRackClipboardImport: racks and their server lists read from tab-separated clipboard text as
// a spreadsheet copies it (a "Racks" section of rack rows, then "SetupForRack" sections of
// server rows), and the group of racks built from them, standing in a row along x.
#pragma once

#include "objects/datacenter/CRackLayout.h"

#include "document/IRackImport.h"

#include <string>
#include <vector>

/// One rack row of the text with the server rows of its setup section.
struct TImportedRack
{
    std::string name;
    /// m.
    double height = 0.0;
    double width = 0.0;
    double depth = 0.0;
    std::int32_t flowConfig = CRackLayout::kFrontToRear;
    /// K; the default when the cell is empty.
    double maxInletTemp = 297.0388888;
    /// m²; 0 when the cell is empty.
    double cutoutArea = 0.0;
    std::vector<RackServer> servers;
};

class CRackClipboardImport : public IRackImport
{
public:
    static constexpr const char* kGroupName = "Imported Racks";
    /// Gap between neighbouring racks of the row, m.
    static constexpr double kRackGap = 0.0254;

    /// The rack records of the text. False at the first invalid line, with `errorPlace` the
    /// position text (" at cell A<line>" for an unknown row type, else empty).
    [[nodiscard]] static bool Parse(const std::string& text, std::vector<TImportedRack>& racks,
                                    std::string& errorPlace);
    /// The flow flags of a configuration text such as "front-rear".
    static std::int32_t ParseFlowConfig(const std::string& text);

    ObjRefHolder<CGroupObj> ImportRacks(const CString& text, const CGroupObj* treeRoot,
                                        IModelDocument* document, CString& errorPlace) override;
};
