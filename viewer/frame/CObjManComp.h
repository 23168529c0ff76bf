// CObjManComp and CObjManGroupComp: the model's components in the objects-manager tree: a
// component node with the plot components it stands for, and a group of them (the whole
// "Components list" root among them). Their icon follows the component-data type code.
#pragma once

#include "viewer/frame/CObjManNode.h"

#include <array>
#include <optional>
#include <vector>

class CPlotComponent;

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

class CObjManComp : public CObjManNode
{
    DECLARE_DYNAMIC(CObjManComp)

public:
    CObjManComp() : CObjManNode(kHasAppearance, kVariableColour) {}

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    int GetImageIndex() const override { return GetComponentImageIndex(m_kind); }

    /// The plot components the node stands for, in file order; not owned.
    const std::vector<CPlotComponent*>& GetParts() const { return m_parts; }
    void AddPart(CPlotComponent* part) { m_parts.push_back(part); }

    /// The power of the component in watts; false when none is known.
    bool GetTotalPower(double& power) const override
    {
        if (m_hasPower)
            power = m_power;
        return m_hasPower;
    }
    void SetPower(double power)
    {
        m_power = power;
        m_hasPower = true;
    }

    TComponentNodeData& GetData() { return m_data; }
    const TComponentNodeData& GetData() const { return m_data; }

private:
    int m_kind = 0;
    double m_power = 0.0;
    bool m_hasPower = false;
    std::vector<CPlotComponent*> m_parts;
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

private:
    int m_kind = 0;
    std::uint32_t m_board;
    TComponentNodeData m_data;
};
