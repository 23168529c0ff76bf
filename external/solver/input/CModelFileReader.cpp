// Reading the model file through the component-data library.
#include "external/solver/input/CModelFileReader.h"
#include "external/solver/input/CSolverInputError.h"
#include "external/solver/input/CSolverTextReader.h"

#include "external/zuvdata/CZuvData.h"

namespace solver
{
namespace
{

// Turns a model file's bytes into a flat component list and keeps the bytes beside it. Read has
// the library parse the bytes into a tree, Collect walks that tree recursively, and the tree is
// released once the list is filled. A group adds no entry of its own, only those of its children,
// and a null node adds nothing.
void Collect(const CZuvNode* node, std::vector<TModelComponent>& out)
{
    if (!node)
        return;
    if (node->GetKind() == CZuvNode::EKind::Group)
    {
        const auto* group = static_cast<const CZuvNodeGroup*>(node);
        for (int i = 0; i < group->GetCount(); ++i)
            Collect(group->GetAt(i), out);
        return;
    }
    const auto* component = static_cast<const CZuvNodeComponent*>(node);
    TModelComponent item;
    item.name = component->GetName();
    item.label = component->GetLabel();
    item.linkId = component->GetLinkId();
    item.typeCode = component->GetTypeCode();
    item.hasPower = component->HasPower();
    item.power = component->GetPower();
    out.push_back(std::move(item));
}

} // namespace

TModelFile CModelFileReader::Read(const std::string& name, std::string bytes)
{
    TModelFile file;
    CZuvData* data = nullptr;
    std::string error;
    if (!CZuvData::ReadObject(bytes.data(), bytes.size(), &data, error))
        throw CSolverInputError(name, 0, "not a sound model file: " + error);
    Collect(data->GetRootObject(), file.components);
    // The list holds its own copies of the strings and numbers by now.
    data->Release();
    // Moved only after the parse, which reads from this buffer.
    file.bytes = std::move(bytes);
    return file;
}

TModelFile CModelFileReader::ReadFile(const std::string& path)
{
    return Read(path, CSolverTextReader::ReadText(path));
}

} // namespace solver
