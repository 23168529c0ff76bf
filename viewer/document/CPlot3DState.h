// CPlot3DState: a snapshot of how the document's results are shown: the views' cameras and
// settings, the variables' palette ranges, the display state of every component node and
// copies of the user's object groups. Undo and redo restore these; each snapshot holds only
// the parts its change named (the others stay empty).
#pragma once

#include "viewer/treenodes/CObjManNode.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

class CModelViewSettings;
class CObjManGroupLabel;
class CObjManGroupProbe;
class CObjManGroupSection;
class CObjManGroupStreamtrace;
class CObjManGroupTable;
class CSVarState;
class CSectionViewSettings;
class CStreamtraceSettings;
class CXyPlotContainer;
class CXyPlotViewSettings;

class CPlot3DState : public CObject
{
    DECLARE_SERIAL(CPlot3DState)

public:
    static constexpr unsigned int kSchema = 9;

    CPlot3DState();
    ~CPlot3DState() override;
    CPlot3DState(const CPlot3DState&) = delete;
    CPlot3DState& operator=(const CPlot3DState&) = delete;

    /// The state parts (CPlot3DDoc::StatePart bits) the snapshot holds something of.
    int GetParts() const;

    /// A configuration file's record: written in the newest schema; every older schema read
    /// with the fields it had (the others stay empty), a newer one refused with the archive's
    /// bad-schema error. The views' camera records are read by their class names, so that
    /// the views need not lie below the document; a loading archive's document lends the 3-D
    /// view settings that old records keep only in part.
    void Serialize(CArchive& ar) override;

    /// The class names of the views' camera records.
    static constexpr const char* k3DViewStateClass = "C3DViewState";
    static constexpr const char* kSectViewStateClass = "CSectViewState";

    /// The 3-D view's camera (a record of the view's own class), part 0x10.
    std::unique_ptr<CObject> m_3DViewState;
    /// Part 0x20.
    std::unique_ptr<CModelViewSettings> m_3DViewSettings;
    /// The section view's camera, part 0x10.
    std::unique_ptr<CObject> m_sectViewState;
    /// Part 0x20.
    std::unique_ptr<CSectionViewSettings> m_sectViewSettings;
    /// The XY graph view's switches, part 0x20; kept for undo only, never stored.
    std::unique_ptr<CXyPlotViewSettings> m_xyViewSettings;
    /// Part 0x4.
    std::unique_ptr<CStreamtraceSettings> m_streamtraceSettings;
    /// Part 0x8: one per scalar variable, in the document's order.
    std::vector<std::unique_ptr<CSVarState>> m_variableStates;
    /// Part 0x8: the variable the range view showed.
    CString m_rangeViewVariable;
    /// Part 0x1: the components tree in pre-order.
    CObjManNodeStateList m_nodeStates;
    std::unique_ptr<CObjManGroupSection> m_sections;         ///< part 0x2
    std::unique_ptr<CObjManGroupStreamtrace> m_streamlines;  ///< part 0x4
    std::unique_ptr<CXyPlotContainer> m_xyPlots;             ///< part 0x40
    std::unique_ptr<CObjManGroupProbe> m_probes;             ///< part 0x80
    std::unique_ptr<CObjManGroupLabel> m_markUps;            ///< part 0x100
    std::unique_ptr<CObjManGroupTable> m_tables;             ///< part 0x200

private:
    /// The node states as a file held them: the archive that read them may refer to them
    /// again, so they live as long as the snapshot read with them.
    std::vector<std::unique_ptr<CObjManNodeState>> m_readNodeStates;
};
