// CObjManComp and CObjManGroupComp: the model's components in the objects-manager tree: a
// component node with the plot components it stands for, and a group of them (the whole
// "Components list" root among them). Their icon follows the component-data type code; a
// component owns the look it is painted in with the custom appearance.
#pragma once

#include "viewer/treenodes/CObjManNode.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TAxesOrientation.h"

#include <array>
#include <optional>
#include <vector>

class CDeviceParamValues;
class CPlotComponent;
class CSVarDescriptor;
class CUnitsTable;
class CVisualProps;
struct CMonitorPoint;

/// The figures of one piece of data-centre equipment, in SI: the floor position (box minimum
/// x and z) first, then those of its kind.
using TResultRow = std::vector<double>;

/// One column of a board's components table: its heading (one "%s" for the unit name, or
/// none), the quantity of its numbers (-1 for text) and the device parameter it shows (0 for
/// the columns computed from the node).
struct TPcbComponentColumn
{
    const char* heading;
    int unitKind;
    int code;
};

/// What the component-data library tells of a group or component beyond its name and kind.
struct TComponentNodeData
{
    /// The info text (a component's label).
    CString info;
    std::optional<double> maxTemperature;
    /// Row by row; the identity by default.
    std::array<int, 9> orientation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    /// A monitor point's number.
    std::optional<int> numericId;
};

/// The icon of a component-data type code (0 for a code without one).
int GetComponentImageIndex(int typeCode);
/// The orientation a node's component data gives; the identity for a matrix that is none.
TAxesOrientation GetNodeOrientation(const TComponentNodeData& data);

class CObjManComp : public CObjManNode
{
    DECLARE_DYNAMIC(CObjManComp)

public:
    /// What the power holds while none is known.
    static constexpr double kUnknownPower = -1.7976931348623157e308;
    /// The type code of a probe component: it stands for a monitor point of the solver.
    static constexpr int kProbeKind = 50;

    CObjManComp();
    /// Gives the look back.
    ~CObjManComp() override;

    /// The component-data type code.
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    int GetImageIndex() const override { return GetComponentImageIndex(m_kind); }

    /// The plot components the node stands for, in file order; not owned.
    const std::vector<CPlotComponent*>& GetParts() const { return m_parts; }
    /// The part at `index`; null outside the list.
    CPlotComponent* GetPlotComponent(int index) const;
    /// Appends a part; null is ignored.
    void AddPlotComponent(CPlotComponent* part);

    /// The power in watts, when known and the node has a part.
    bool GetTotalPower(double& power) const override;
    void SetPower(double power) { m_power = power; }
    double GetPower() const { return m_power; }

    /// Reads a decimal number from a non-empty id text into the index (a text that is not a
    /// number leaves the index) and empties the text.
    void ParseIdText();
    /// The document's monitor point at the node's index; false when there is none.
    bool GetMonitorPoint(CMonitorPoint& point) const;
    /// The union of the parts' boxes; a probe component's box is its monitor point. False
    /// without parts and monitor point.
    bool GetBoundingBox(TPoint3D& min, TPoint3D& max, bool accumulate) const override;
    /// The merged device-parameter values of the parts for time step `step` (-1 the current
    /// one), the power under code 24, and for a probe component the monitor point's pressure,
    /// temperature and velocity of that step (codes 56 to 58).
    void GetResultValues(CDeviceParamValues& values, int step) const;
    /// Widens [min, max] by the statistics every part keeps of `variable`.
    void GetVariableRange(const CSVarDescriptor* variable, double& min, double& max) const;

    /// The look of the custom appearance; null until the document's builder sets one.
    const CVisualProps* GetVisualProps() const { return m_look.Get(); }
    /// Takes `look` (null: none) and lets the old one go, which is deleted unless someone else
    /// holds it. A clone of the node does not copy it: the clone is a plain node.
    void SetVisualProps(CVisualProps* look);

    TComponentNodeData& GetData() { return m_data; }
    const TComponentNodeData& GetData() const { return m_data; }

private:
    int m_kind = 0;
    double m_power = kUnknownPower;
    std::vector<CPlotComponent*> m_parts;
    ObjRefHolder<CVisualProps> m_look;
    TComponentNodeData m_data;
};

class CObjManGroupComp : public CObjManGroup
{
    DECLARE_DYNAMIC(CObjManGroupComp)

public:
    /// The kind of the flat list the document builds when a file has no component tree.
    static constexpr int kComponentsListKind = 18;
    /// The kind of a PCB board group.
    static constexpr int kBoardKind = 27;

    explicit CObjManGroupComp(bool board = false)
        : CObjManGroup(kHasAppearance | kCollapsed, kVariableColour), m_board(board ? 1u : 0u)
    {
    }

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    bool IsBoard() const { return m_board != 0; }
    int GetImageIndex() const override { return GetComponentImageIndex(m_kind); }
    TComponentNodeData& GetData() { return m_data; }
    const TComponentNodeData& GetData() const { return m_data; }

    // Data-centre equipment and boards: figures of an assembly made from its parts' results
    // of the current time step. Parts are the leaves below the node; an inlet's name begins
    // with "Inlet-", an outlet's with "Outlet-" (either case), a cable cutout is named
    // "Cable Cutout".

    /// Icons of the data-centre equipment.
    static constexpr int kCracImage = 54;
    static constexpr int kCoolingDeviceImage = 55;
    static constexpr int kRackImage = 56;
    static constexpr int kTileImage = 57;
    /// Icons of a resistor-model component and of a solid block.
    static constexpr int kResistorImage = 47;
    static constexpr int kBlockImage = 1;

    /// A CRAC or cooling device: airflow, return and supply temperature, cooling capacity
    /// after the floor position. False, `row` untouched, for any other node.
    static bool GetCracTableRow(const CObjManNode* node, TResultRow& row);
    /// A rack: heat load, airflow, maximum inlet and outlet temperature, maximum allowed inlet
    /// temperature, cable-cutout airflow after the floor position; false for another node.
    static bool GetRackTableRow(const CObjManNode* node, TResultRow& row);
    /// A floor or ceiling tile: airflow, average temperature, average pressure and pressure
    /// drop after the floor position; false for another node.
    static bool GetTileTableRow(const CObjManNode* node, TResultRow& row);
    /// Adds the figures of a CRAC, cooling device or working rack as device parameters
    /// (values the list holds already stay); nothing for other nodes.
    static void AddDataCenterValues(const CObjManNode* node, CDeviceParamValues& values);

    /// The columns of a board's components table, sixteen.
    static const std::vector<TPcbComponentColumn>& GetPcbComponentColumns();
    /// Walks the subtree below `node` depth first: resistor-model components (and, with
    /// `poweredBlocks`, solid blocks of a power above 2.2e-16 W) are appended to
    /// `components`; a component named "Board" gives the board's box, its origin corner and
    /// orientation (the last such wins). The board outputs keep what they held without one.
    static void CollectPcbComponents(const CObjManNode* node,
                                     std::vector<const CObjManComp*>& components,
                                     TPoint3D& boardMin, TPoint3D& boardMax, TPoint3D& corner,
                                     TAxesOrientation& orientation, bool poweredBlocks = false);
    /// A component's results of the current time step merged over its parts (heat-source
    /// parts left out unless it has one part only).
    static void GetPcbComponentValues(const CObjManComp& component, CDeviceParamValues& values);
    /// The position of the component's origin corner on the board along the board's local
    /// axis `local` (0 or 1), in SI.
    static double GetPcbPosition(const CObjManComp& component, const TPoint3D& corner,
                                 const TAxesOrientation& orientation, int local);
    /// The "PCB Components" HTML table of the board below `node`, numbers in the display units
    /// of `units`; empty when the board has no resistor-model component. Without a "Board"
    /// part the group's own box and the identity orientation place the components.
    static CString FormatPcbComponentsHtml(const CObjManNode* node, const CUnitsTable& units);

private:
    int m_kind = 0;
    std::uint32_t m_board;
    TComponentNodeData m_data;
};
