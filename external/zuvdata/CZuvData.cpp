// The component tree's data object and its binary form (little-endian throughout).
#include "external/zuvdata/CZuvData.h"

#include <cstring>
#include <memory>

namespace
{
/// Bytes of a node before its strings and kind-specific part: kind, two string lengths, type
/// code, state, mark, the maximum-temperature flag and value.
constexpr std::size_t kNodeFixedBytes = 1 + 4 + 4 + 4 + 4 + 1 + 1 + 8;

// Appends each value to a string it only borrows, so nothing written before is lost. CReader reads
// the same fields in the same order; a field added, dropped or moved in one has to change in the
// other too, with a new form version if older data is to stay readable.
class CWriter
{
public:
    explicit CWriter(std::string& out) : m_out(out) {}

    void U8(std::uint8_t v) { m_out.push_back(static_cast<char>(v)); }
    // Puts the low byte first by shifting, so the result doesn't depend on the machine's byte
    // order: 300 (0x12C) becomes the bytes 2C 01 00 00.
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    // Copies the bit pattern instead of converting the value, so negative zero and NaN also
    // survive a write and a read.
    void F64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            U8(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    // The length goes first and no terminator follows, so a text may hold zero bytes and an empty
    // one takes just four bytes.
    void Text(const std::string& text)
    {
        U32(static_cast<std::uint32_t>(text.size()));
        m_out += text;
    }

    // Writes a node and everything under it, parent before children. A group stores its child
    // count and then each child in turn, so no end mark is needed.
    void Node(const CZuvNode& node)
    {
        U8(static_cast<std::uint8_t>(node.GetKind()));
        Text(node.GetName());
        Text(node.GetLabel());
        I32(node.GetTypeCode());
        I32(node.GetState());
        U8(node.GetMark() ? 1 : 0);
        U8(node.HasMaxTemperature() ? 1 : 0);
        // The value is written even when its flag is 0. That keeps this part the same size for
        // each node, which kNodeFixedBytes relies on.
        F64(node.GetMaxTemperature());
        if (node.GetKind() == CZuvNode::EKind::Group)
        {
            const auto& group = static_cast<const CZuvNodeGroup&>(node);
            U32(static_cast<std::uint32_t>(group.GetCount()));
            for (int i = 0; i < group.GetCount(); ++i)
                Node(*group.GetAt(i));
            return;
        }
        // Whatever isn't a group is taken for a component here, so a further node kind needs its
        // own branch before this cast.
        const auto& component = static_cast<const CZuvNodeComponent&>(node);
        I32(component.GetLinkId());
        U8(component.HasPower() ? 1 : 0);
        I32(component.GetPowerKind());
        F64(component.GetPower());
        const TZuvLook& look = component.GetVisualProps();
        U32(look.color);
        I32(look.textured);
        I32(look.textureMode);
        Text(look.textureName);
        U8(look.perFace ? 1 : 0);
        if (look.perFace)
            for (const TZuvFaceLook& face : look.faces)
            {
                // The flag takes one byte here, while the look's own textured value above takes
                // four; the reader makes the same distinction.
                U8(face.textured ? 1 : 0);
                U32(face.color);
                Text(face.textureName);
                I32(face.textureMode);
            }
        for (const double v : component.GetRotation())
            F64(v);
    }

private:
    std::string& m_out;
};

/// Releases a node on every path out of the reader.
struct TNodeRelease
{
    // Release rather than delete, because a group or the data object may hold its own reference to
    // the node by the time the holder goes away.
    void operator()(CZuvNode* node) const
    {
        if (node)
            node->Release();
    }
};
using TNodeHolder = std::unique_ptr<CZuvNode, TNodeRelease>;

// Stricter than comparing with 0.0: negative zero equals 0.0 but has its sign bit set, so it
// returns false here.
bool IsZeroBits(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits == 0;
}

// Reads values in sequence and remembers the first failure. From then on each read returns 0 or an
// empty text and moves no further, so callers can read several fields in a row and test Failed()
// once, before they rely on the values.
class CReader
{
public:
    CReader(const unsigned char* bytes, std::size_t size) : m_p(bytes), m_size(size) {}

    /// The form version the nodes are read in.
    void SetForm(std::uint32_t form) { m_form = form; }

    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    std::size_t Left() const { return m_size - m_pos; }

    // Compares with what is left instead of adding n to the position, so a huge length can't wrap
    // around and pass. With 10 bytes left, a need of 10 passes and 11 fails.
    bool Need(std::size_t n, const char* what)
    {
        if (Failed())
            return false;
        if (n > Left())
        {
            Fail(std::string("The data ends inside ") + what + '.');
            return false;
        }
        return true;
    }
    // Keeps the first message, since later ones would only be consequences of it. The position is
    // where reading stands: the start of a number that is cut short, but one past a bad flag byte.
    void Fail(const std::string& message)
    {
        if (m_error.empty())
            m_error = message + " (at byte " + std::to_string(m_pos) + ")";
    }

    std::uint8_t U8(const char* what)
    {
        if (!Need(1, what))
            return 0;
        return m_p[m_pos++];
    }
    std::uint32_t U32(const char* what)
    {
        if (!Need(4, what))
            return 0;
        std::uint32_t v = 0;
        // Each byte is widened before the shift; as a plain int, a byte of 0x80 or more shifted by
        // 24 would not fit.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(m_p[m_pos++]) << (8 * i);
        return v;
    }
    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }
    double F64(const char* what)
    {
        if (!Need(8, what))
            return 0.0;
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(m_p[m_pos++]) << (8 * i);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    bool Flag(const char* what)
    {
        const std::uint8_t v = U8(what);
        if (v > 1)
            Fail(std::string("A flag of ") + what + " is neither 0 nor 1.");
        return v == 1;
    }
    std::string Text(const char* what)
    {
        const std::uint32_t length = U32(what);
        // The length is checked against the remaining data before the string is made, so a false
        // length can't cause a large allocation.
        if (!Need(length, what))
            return std::string();
        std::string text(reinterpret_cast<const char*>(m_p + m_pos), length);
        m_pos += length;
        return text;
    }

    // Reads one node with all its descendants, or returns null with the error set. The holder owns
    // the node until it is returned, so each early return also releases the children already
    // appended.
    TNodeHolder Node(int depth)
    {
        // The root has depth 0, so kMaxDepth itself is still accepted. The limit bounds the
        // recursion, and with it the stack that nested data can use.
        if (depth > CZuvData::kMaxDepth)
        {
            Fail("The groups are nested too deeply.");
            return nullptr;
        }
        const std::uint8_t kind = U8("a node");
        if (Failed())
            return nullptr;
        TNodeHolder node;
        if (kind == static_cast<std::uint8_t>(CZuvNode::EKind::Group))
        {
            CZuvNodeGroup* group = nullptr;
            CZuvNodeGroup::CreateNew(&group);
            node.reset(group);
        }
        else if (kind == static_cast<std::uint8_t>(CZuvNode::EKind::Component))
        {
            CZuvNodeComponent* component = nullptr;
            CZuvNodeComponent::CreateNew(&component);
            node.reset(component);
        }
        else
        {
            Fail("A node has the unknown kind " + std::to_string(kind) + '.');
            return nullptr;
        }
        const std::string name = Text("a node's name");
        const std::string label = Text("a node's label");
        const std::int32_t type = I32("a node's type");
        const std::int32_t state = I32("a node's state");
        const bool mark = Flag("a node's mark");
        const bool hasMax = Flag("a node's maximum temperature");
        const double maxT = F64("a node's maximum temperature");
        node->SetNodeInfo(name, label, type, state, mark);
        // A value without its flag is written as 0: anything else is no form of ours.
        if (hasMax)
            node->SetMaxTemperature(maxT);
        else if (!IsZeroBits(maxT))
            Fail("A node carries a maximum temperature without its flag.");
        if (Failed())
            return nullptr;
        if (kind == static_cast<std::uint8_t>(CZuvNode::EKind::Group))
        {
            auto* group = static_cast<CZuvNodeGroup*>(node.get());
            // A node's fixed part is 27 bytes, so with 100 bytes left a count of 3 passes (100 /
            // 27 = 3) and 4 is refused.
            const std::uint32_t count = U32("a group's child count");
            // Every child takes at least its fixed bytes: a count beyond what is left is
            // refused before anything is read for it.
            if (!Failed() && count > Left() / kNodeFixedBytes)
                Fail("A group claims " + std::to_string(count) + " children, more than the data holds.");
            for (std::uint32_t i = 0; i < count && !Failed(); ++i)
            {
                TNodeHolder child = Node(depth + 1);
                if (!child)
                    return nullptr;
                // The holder gives up its reference at the end of this pass, so the group must
                // keep one of its own for the child to live on.
                group->AppendNode(child.get());
            }
            return Failed() ? nullptr : std::move(node);
        }
        auto* component = static_cast<CZuvNodeComponent*>(node.get());
        component->SetLinkId(I32("a component's link id"));
        const bool hasPower = Flag("a component's power");
        const std::int32_t powerKind = I32("a component's power");
        const double power = F64("a component's power");
        if (hasPower)
            component->SetPower(powerKind, power);
        else if (powerKind != 0 || !IsZeroBits(power))
            Fail("A component carries a power without its flag.");
        TZuvLook look;
        look.color = U32("a component's look");
        look.textured = I32("a component's look");
        look.textureMode = I32("a component's look");
        // Form 1 has neither a texture name nor faces; the look then keeps its defaults for them,
        // and the rotation follows directly.
        if (m_form >= 2)
        {
            look.textureName = Text("a component's texture name");
            look.perFace = Flag("a component's faces") ? 1 : 0;
            if (look.perFace)
                for (TZuvFaceLook& face : look.faces)
                {
                    face.textured = Flag("a face's look") ? 1 : 0;
                    face.color = U32("a face's look");
                    face.textureName = Text("a face's texture name");
                    face.textureMode = I32("a face's look");
                }
        }
        component->SetVisualProps(look);
        std::array<double, 9> rotation{};
        for (double& v : rotation)
            v = F64("a component's rotation");
        component->SetRotation(rotation);
        return Failed() ? nullptr : std::move(node);
    }

private:
    const unsigned char* m_p;
    std::size_t m_size;
    // Never exceeds m_size, because it moves only after Need has agreed; Left() would wrap around
    // otherwise.
    std::size_t m_pos = 0;
    std::uint32_t m_form = CZuvData::kFormVersion;
    std::string m_error;
};
} // namespace

void CZuvData::CreateNew(CZuvData** out)
{
    *out = new CZuvData;
}

CZuvData::~CZuvData()
{
    if (m_pRoot)
        m_pRoot->Release();
}

void CZuvData::AddRef()
{
    ++m_nRefs;
}

void CZuvData::Release()
{
    if (--m_nRefs == 0)
        delete this;
}

void CZuvData::SetProjectInfo(std::uint32_t version, std::uint32_t reserved,
                              const std::string& project, const std::string& time)
{
    m_nVersion = version;
    m_nReserved = reserved;
    m_project = project;
    m_time = time;
}

// The new node is referenced before the old one is released, so setting the current root again
// can't destroy it in between. Null clears the root.
void CZuvData::SetRootObject(CZuvNode* node)
{
    if (node)
        node->AddRef();
    if (m_pRoot)
        m_pRoot->Release();
    m_pRoot = node;
}

// Appends to the string without clearing it, and writes the newest form whatever form the data was
// read from. Without a root, the output ends after a 0 flag.
void CZuvData::WriteObject(std::string& out) const
{
    CWriter writer(out);
    out.append(kMark, sizeof kMark);
    writer.U32(kFormVersion);
    writer.U32(m_nVersion);
    writer.U32(m_nReserved);
    writer.Text(m_project);
    writer.Text(m_time);
    writer.U8(m_pRoot ? 1 : 0);
    if (m_pRoot)
        writer.Node(*m_pRoot);
}

// Builds the data object only once the whole input has been accepted. On failure the result is
// null and the error is set; on success the error is left untouched.
bool CZuvData::ReadObject(const void* bytes, std::size_t size, CZuvData** out,
                          std::string& error)
{
    *out = nullptr;
    CReader reader(static_cast<const unsigned char*>(bytes), size);
    if (size < sizeof kMark || std::memcmp(bytes, kMark, sizeof kMark) != 0)
    {
        error = "The data is no component tree (its first bytes are not \"ZUVD\").";
        return false;
    }
    // Reads past the mark, already compared above, so that positions in error messages count from
    // the start of the data.
    for (std::size_t i = 0; i < sizeof kMark; ++i)
        reader.U8("the mark");
    const std::uint32_t form = reader.U32("the form version");
    if (!reader.Failed() && (form < 1 || form > kFormVersion))
        reader.Fail("The form version " + std::to_string(form) + " is not known.");
    reader.SetForm(form);
    const std::uint32_t version = reader.U32("the project information");
    const std::uint32_t reserved = reader.U32("the project information");
    const std::string project = reader.Text("the project path");
    const std::string time = reader.Text("the time");
    const bool hasRoot = reader.Flag("the root flag");
    TNodeHolder root;
    if (hasRoot && !reader.Failed())
        root = reader.Node(0);
    // The tree must use up the input exactly; even one byte after it is refused.
    if (!reader.Failed() && reader.Left() != 0)
        reader.Fail(std::to_string(reader.Left()) + " bytes follow the tree.");
    if (reader.Failed())
    {
        error = reader.Error();
        return false;
    }
    CZuvData* data = nullptr;
    CreateNew(&data);
    data->SetProjectInfo(version, reserved, project, time);
    // The data object takes its own reference here, and the local holder drops its one on return.
    data->SetRootObject(root.get());
    *out = data;
    return true;
}

bool CZuvData::IsEqual(const CZuvData& other) const
{
    if (m_nVersion != other.m_nVersion || m_nReserved != other.m_nReserved ||
        m_project != other.m_project || m_time != other.m_time)
        return false;
    // With a root missing on either side, the two are equal only if both are missing.
    if (!m_pRoot || !other.m_pRoot)
        return m_pRoot == other.m_pRoot;
    return m_pRoot->IsEqual(*other.m_pRoot);
}
