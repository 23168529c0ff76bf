// CZuvNode and its two kinds: the nodes of the component tree that the model file carries.
// A group holds its child nodes; a component carries the link id by which the solver's element
// records refer to it, its power, its look and its rotation. Nodes are reference counted: a
// new node holds one reference for its creator, and a group holds one of each child.
#pragma once

#include "external/zuvdata/ZuvExport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The look of one face of a component painted face by face.
struct TZuvFaceLook
{
    std::int32_t textured = 0;
    /// 0x00BBGGRR.
    std::uint32_t color = 0;
    /// The texture's full name (library, folders and name joined by slashes).
    std::string textureName;
    std::int32_t textureMode = 0;

    bool operator==(const TZuvFaceLook&) const = default;
};

/// What the library keeps of a component's look: one colour or texture, or one per face.
struct TZuvLook
{
    /// 0x00BBGGRR.
    std::uint32_t color = 0;
    std::int32_t textured = 0;
    std::int32_t textureMode = 0;
    /// The full name of the texture of a textured look.
    std::string textureName;
    /// Set when the faces are painted one by one; then `faces` hold X side 0, X side 1, Y side
    /// 0, ... Z side 1.
    std::int32_t perFace = 0;
    std::array<TZuvFaceLook, 6> faces{};

    bool operator==(const TZuvLook&) const = default;
};

class ZUVDATA_API CZuvNode
{
public:
    enum class EKind : std::uint8_t
    {
        Group = 1,
        Component = 2,
    };

    CZuvNode(const CZuvNode&) = delete;
    CZuvNode& operator=(const CZuvNode&) = delete;

    void AddRef();
    /// Gives back one reference; the last one deletes the node.
    void Release();
    int GetRefCount() const { return m_nRefs; }

    virtual EKind GetKind() const = 0;
    void SetNodeInfo(const std::string& name, const std::string& label, std::int32_t typeCode,
                     std::int32_t state, bool mark);
    const std::string& GetName() const { return m_name; }
    const std::string& GetLabel() const { return m_label; }
    std::int32_t GetTypeCode() const { return m_nTypeCode; }
    std::int32_t GetState() const { return m_nState; }
    bool GetMark() const { return m_bMark; }
    void SetMaxTemperature(double t);
    bool HasMaxTemperature() const { return m_bHasMaxTemperature; }
    double GetMaxTemperature() const { return m_maxTemperature; }

    /// Same kind and equal values, children compared in order.
    virtual bool IsEqual(const CZuvNode& other) const;

protected:
    CZuvNode() = default;
    virtual ~CZuvNode() = default;

private:
    int m_nRefs = 1;
    std::string m_name;
    std::string m_label;
    std::int32_t m_nTypeCode = 0;
    std::int32_t m_nState = 0;
    bool m_bMark = false;
    bool m_bHasMaxTemperature = false;
    double m_maxTemperature = 0.0;
};

class ZUVDATA_API CZuvNodeGroup : public CZuvNode
{
public:
    /// A new, empty group holding one reference for the caller.
    static void CreateNew(CZuvNodeGroup** out);

    EKind GetKind() const override { return EKind::Group; }
    /// The group takes its own reference to the child.
    void AppendNode(CZuvNode* node);
    int GetCount() const { return static_cast<int>(m_children.size()); }
    CZuvNode* GetAt(int index) const { return m_children[static_cast<std::size_t>(index)]; }
    bool IsEqual(const CZuvNode& other) const override;

protected:
    ~CZuvNodeGroup() override;

private:
    CZuvNodeGroup() = default;
    std::vector<CZuvNode*> m_children;
};

class ZUVDATA_API CZuvNodeComponent : public CZuvNode
{
public:
    /// A new component holding one reference for the caller.
    static void CreateNew(CZuvNodeComponent** out);

    EKind GetKind() const override { return EKind::Component; }
    void SetLinkId(std::int32_t id) { m_nLinkId = id; }
    std::int32_t GetLinkId() const { return m_nLinkId; }
    void SetPower(std::int32_t kind, double power);
    bool HasPower() const { return m_bHasPower; }
    std::int32_t GetPowerKind() const { return m_nPowerKind; }
    double GetPower() const { return m_power; }
    void SetVisualProps(const TZuvLook& look) { m_look = look; }
    const TZuvLook& GetVisualProps() const { return m_look; }
    /// Row-major 3 by 3.
    void SetRotation(const std::array<double, 9>& matrix) { m_rotation = matrix; }
    const std::array<double, 9>& GetRotation() const { return m_rotation; }
    bool IsEqual(const CZuvNode& other) const override;

private:
    CZuvNodeComponent() = default;
    std::int32_t m_nLinkId = 0;
    bool m_bHasPower = false;
    std::int32_t m_nPowerKind = 0;
    double m_power = 0.0;
    TZuvLook m_look;
    std::array<double, 9> m_rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
};
