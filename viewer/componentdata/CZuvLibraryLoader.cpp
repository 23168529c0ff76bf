// Loading the component-data library and viewing its nodes through its plain entries.
#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "viewer/componentdata/ZuvLibraryEntries.h"

#include "common/CompatibilityTest.h"

#include "platform/CSharedLibrary.h"

#include <cmath>

namespace
{
/// The library's entries, bound by name.
struct TZuvApi : TZuvEntries
{
    // The chain stops at the first name that cannot be resolved and gives false, leaving the
    // entries after it unbound, so none of them may be called unless this returned true. An entry
    // added to TZuvEntries for the node views needs its own link in this chain.
    bool Bind(CSharedLibrary& library)
    {
        return library.Resolve(open, "ZuvOpenData") && library.Resolve(release, "ZuvReleaseData") &&
               library.Resolve(root, "ZuvDataRoot") && library.Resolve(kind, "ZuvNodeKind") &&
               library.Resolve(name, "ZuvNodeName") && library.Resolve(label, "ZuvNodeLabel") &&
               library.Resolve(typeCode, "ZuvNodeTypeCode") &&
               library.Resolve(state, "ZuvNodeState") && library.Resolve(mark, "ZuvNodeMark") &&
               library.Resolve(maxTemperature, "ZuvNodeMaxTemperature") &&
               library.Resolve(groupCount, "ZuvGroupCount") &&
               library.Resolve(groupChild, "ZuvGroupChild") &&
               library.Resolve(linkId, "ZuvComponentLinkId") &&
               library.Resolve(power, "ZuvComponentPower") &&
               library.Resolve(look, "ZuvComponentLook") &&
               library.Resolve(textureName, "ZuvComponentTextureName") &&
               library.Resolve(faced, "ZuvComponentFaced") &&
               library.Resolve(face, "ZuvComponentFace") &&
               library.Resolve(faceTextureName, "ZuvComponentFaceTextureName") &&
               library.Resolve(rotation, "ZuvComponentRotation");
    }
};

// These are compared with the answer of ZuvNodeKind. A node of another kind is absent for
// QueryNode, so the tree builder skips it.
constexpr int kGroup = 1;
constexpr int kComponent = 2;

/// The loaded library with the data read through it; the data goes first, then the library,
/// unless the library asks to stay.
class CLoadedZuv
{
public:
    // A failed open or bind is only noted in m_ok, so whoever creates the object has to ask IsOk
    // before using Api or Open.
    explicit CLoadedZuv(const std::string& path) : m_library(std::make_unique<CSharedLibrary>(path))
    {
        m_ok = m_library->IsOpen() && m_api.Bind(*m_library);
        // This entry is optional: its result does not count towards m_ok, and a library without it
        // is taken as ready to unload.
        m_library->Resolve(m_api.canUnloadNow, "DllCanUnloadNow");
    }
    ~CLoadedZuv()
    {
        // The data has to go back through the library's own release entry while its code is still
        // loaded. It also goes before canUnloadNow is asked, so that open data of this object
        // cannot influence the answer.
        if (m_data)
            m_api.release(m_data);
        // A library that cannot go yet stays loaded for the rest of the run.
        if (m_api.canUnloadNow && m_api.canUnloadNow() != 0)
            (void)m_library.release();
    }
    // A copy would release the same data a second time, so the object is shared through shared_ptr
    // instead.
    CLoadedZuv(const CLoadedZuv&) = delete;
    CLoadedZuv& operator=(const CLoadedZuv&) = delete;

    bool IsOk() const { return m_ok; }
    const TZuvApi& Api() const { return m_api; }
    bool CanUnloadNow() const { return !m_api.canUnloadNow || m_api.canUnloadNow() == 0; }
    // Gives the root node of the block, or null on failure. One block is open at a time: the data
    // of an earlier one is released first, so node pointers taken from it must not be used after
    // this call.
    const void* Open(const std::string& block)
    {
        if (m_data)
        {
            m_api.release(m_data);
            m_data = nullptr;
        }
        // Success needs both a zero result and a data pointer. The size is passed beside the
        // address, so the block may contain zero bytes.
        if (m_api.open(block.data(), block.size(), &m_data) != 0 || !m_data)
            return nullptr;
        return m_api.root(m_data);
    }

private:
    std::unique_ptr<CSharedLibrary> m_library;
    TZuvApi m_api;
    CZuvData* m_data = nullptr;
    bool m_ok = false;
};

// One library node seen through IZuvNodeView. Values are read from the library on each call; only
// the kind is kept. Every view shares ownership of CLoadedZuv, so the library and its data outlive
// the last view, but opening another block still ends the nodes of the previous one.
class CZuvNodeView : public IZuvNodeView
{
public:
    CZuvNodeView(std::shared_ptr<CLoadedZuv> library, const void* node)
        : m_library(std::move(library)), m_node(node), m_kind(Api().kind(node))
    {
    }

    EZuvCall QueryNode() override
    {
        return m_kind == kGroup || m_kind == kComponent ? EZuvCall::kOk : EZuvCall::kAbsent;
    }
    EZuvCall GetName(std::string& name) override { return Text(Api().name(m_node), name); }
    // This is the node's type code, which the builder compares with kBoardKind and
    // kMonitorPointKind, and not the group-or-component value in m_kind.
    EZuvCall GetKind(std::int32_t& kind) override
    {
        kind = Api().typeCode(m_node);
        return EZuvCall::kOk;
    }

    EZuvCall QueryDisplay() override { return EZuvCall::kOk; }
    EZuvCall GetRenderMode(std::int32_t& mode) override
    {
        mode = Api().state(m_node);
        return EZuvCall::kOk;
    }
    EZuvCall IsHidden(bool& hidden) override
    {
        hidden = Api().mark(m_node) != 0;
        return EZuvCall::kOk;
    }

    EZuvCall QueryGroup() override { return Aspect(m_kind == kGroup); }
    // The count is written even when the node is no group, so the caller has to go by the returned
    // answer.
    EZuvCall GetChildCount(std::int32_t& count) override
    {
        count = Api().groupCount(m_node);
        return Aspect(m_kind == kGroup);
    }
    // A null child is a failure, not an absent aspect, and leaves `child` untouched. The new view
    // shares this view's library.
    EZuvCall GetChild(std::int32_t index, std::unique_ptr<IZuvNodeView>& child) override
    {
        const void* node = Api().groupChild(m_node, index);
        if (!node)
            return EZuvCall::kFailed;
        child = std::make_unique<CZuvNodeView>(m_library, node);
        return EZuvCall::kOk;
    }

    EZuvCall QueryComponent() override { return Aspect(m_kind == kComponent); }
    EZuvCall GetLinkId(std::int32_t& id) override
    {
        id = Api().linkId(m_node);
        return Aspect(m_kind == kComponent);
    }

    // A zero result means that the node has no such value. It becomes kAbsent, which the builder
    // accepts, and not kFailed, which would end the node's build.
    EZuvCall GetPower(double& power) override { return Aspect(Api().power(m_node, &power) != 0); }
    EZuvCall GetMaxTemperature(double& temperature) override
    {
        return Aspect(Api().maxTemperature(m_node, &temperature) != 0);
    }
    EZuvCall GetRotation(std::array<std::int32_t, 9>& matrix) override
    {
        if (m_kind != kComponent)
            return EZuvCall::kAbsent;
        double values[9];
        Api().rotation(m_node, values);
        for (std::size_t i = 0; i < 9; ++i)
        {
            // Only whole numbers make an axes permutation; anything else reads as 2, which
            // no permutation holds.
            const double rounded = std::round(values[i]);
            // For example, 0.9999999999 lies within 1e-9 of 1 and gives 1, while 0.5 is too far
            // from a whole number and 3.0 is beyond 1, so both give 2. OrientationOfRotation
            // answers a matrix holding a 2 with the identity.
            matrix[i] = std::fabs(values[i] - rounded) < 1e-9 && std::fabs(rounded) <= 1.0
                            ? static_cast<std::int32_t>(rounded)
                            : 2;
        }
        return EZuvCall::kOk;
    }
    EZuvCall GetInfo(std::string& info) override { return Text(Api().label(m_node), info); }
    // The look entry fills colour, texture flag and texture mode together, so this getter and the
    // two below each keep one and drop the rest.
    EZuvCall GetColor(std::uint32_t& color) override
    {
        if (m_kind != kComponent)
            return EZuvCall::kAbsent;
        std::int32_t textured = 0;
        std::int32_t mode = 0;
        Api().look(m_node, &color, &textured, &mode);
        return EZuvCall::kOk;
    }

    EZuvCall QuerySolidLook() override { return Aspect(m_kind == kComponent); }
    EZuvCall IsTextured(bool& textured) override
    {
        std::uint32_t color = 0;
        std::int32_t flag = 0;
        std::int32_t mode = 0;
        Api().look(m_node, &color, &flag, &mode);
        textured = flag != 0;
        return EZuvCall::kOk;
    }
    EZuvCall GetTextureName(std::string& name) override
    {
        return Text(Api().textureName(m_node), name);
    }
    EZuvCall GetTextureMode(std::int32_t& mode) override
    {
        std::uint32_t color = 0;
        std::int32_t textured = 0;
        Api().look(m_node, &color, &textured, &mode);
        return EZuvCall::kOk;
    }

    EZuvCall QueryFacedLook() override { return Aspect(m_kind == kComponent); }
    EZuvCall IsFaced(bool& faced) override
    {
        faced = Api().faced(m_node) != 0;
        return EZuvCall::kOk;
    }
    // The builder passes axis 0 to 2 and side 0 or 1. A zero result of the face entry is a failure
    // here, unlike the zero of the power entry, and makes the whole look fall back to the default.
    EZuvCall IsFaceTextured(int axis, int side, bool& textured) override
    {
        std::int32_t flag = 0;
        std::uint32_t color = 0;
        std::int32_t mode = 0;
        if (!Api().face(m_node, axis, side, &flag, &color, &mode))
            return EZuvCall::kFailed;
        textured = flag != 0;
        return EZuvCall::kOk;
    }
    EZuvCall GetFaceColor(int axis, int side, std::uint32_t& color) override
    {
        std::int32_t textured = 0;
        std::int32_t mode = 0;
        return Api().face(m_node, axis, side, &textured, &color, &mode) ? EZuvCall::kOk
                                                                        : EZuvCall::kFailed;
    }
    EZuvCall GetFaceTextureName(int axis, int side, std::string& name) override
    {
        return Text(Api().faceTextureName(m_node, axis, side), name);
    }
    EZuvCall GetFaceTextureMode(int axis, int side, std::int32_t& mode) override
    {
        std::int32_t textured = 0;
        std::uint32_t color = 0;
        return Api().face(m_node, axis, side, &textured, &color, &mode) ? EZuvCall::kOk
                                                                        : EZuvCall::kFailed;
    }

private:
    const TZuvApi& Api() const { return m_library->Api(); }
    static EZuvCall Aspect(bool has) { return has ? EZuvCall::kOk : EZuvCall::kAbsent; }
    // Copies the text, so the caller does not depend on the library's memory afterwards. Null is a
    // failure and leaves `out` as it was; an empty text is a success.
    static EZuvCall Text(const char* text, std::string& out)
    {
        if (!text)
            return EZuvCall::kFailed;
        out = text;
        return EZuvCall::kOk;
    }

    // This has to stay declared before m_kind: members are initialised in declaration order, and
    // the kind is read through Api(), which needs the library pointer.
    std::shared_ptr<CLoadedZuv> m_library;
    const void* m_node;
    int m_kind;
};

class CZuvLibraryView : public IZuvLibraryView
{
public:
    explicit CZuvLibraryView(std::shared_ptr<CLoadedZuv> library) : m_library(std::move(library)) {}

    // Opening a second block through the same view releases the data of the first, so views made
    // from the first root must be gone by then.
    EZuvCall OpenRoot(const std::string& block, std::unique_ptr<IZuvNodeView>& root) override
    {
        const void* node = m_library->Open(block);
        if (!node)
            return EZuvCall::kFailed;
        root = std::make_unique<CZuvNodeView>(m_library, node);
        return EZuvCall::kOk;
    }
    bool CanUnloadNow() override { return m_library->CanUnloadNow(); }

private:
    std::shared_ptr<CLoadedZuv> m_library;
};
} // namespace

TZuvLibraryFactory MakeZuvLibraryFactory(const std::string& folder)
{
    // The folder is captured by value, so the factory can outlive the caller's string. Each call
    // creates a CLoadedZuv of its own.
    return [folder]() -> std::unique_ptr<IZuvLibraryView>
    {
        std::string path = folder.empty() ? CSharedLibrary::GetProgramFolder() : folder;
        // A folder "/opt/app" becomes "/opt/app/" before the library's name is added. An empty
        // path stays empty, which leaves the bare library name.
        if (!path.empty() && path.back() != '/')
            path += '/';
        auto library = std::make_shared<CLoadedZuv>(path + kComponentDataLibrary);
        if (!library->IsOk())
            return nullptr;
        return std::make_unique<CZuvLibraryView>(std::move(library));
    };
}
