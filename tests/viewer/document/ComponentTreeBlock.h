// ComponentTreeBlock: the component-data block of a plot file as the component-data library
// writes it: a group "Model" holding one component per given name and link number, each
// giving 2 W, in the look given or black.
#pragma once

#include "external/zuvdata/CZuvData.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace plotfile_test
{
/// One component of the block.
struct TTreeComponent
{
    const char* name;
    int link;
    TZuvLook look;
};

inline std::string TreeBlock(const std::vector<TTreeComponent>& components)
{
    CZuvData* data = nullptr;
    CZuvData::CreateNew(&data);
    CZuvNodeGroup* root = nullptr;
    CZuvNodeGroup::CreateNew(&root);
    root->SetNodeInfo("Model", "", 27, 1, false);
    for (const TTreeComponent& component : components)
    {
        CZuvNodeComponent* node = nullptr;
        CZuvNodeComponent::CreateNew(&node);
        node->SetNodeInfo(component.name, "", 10, 1, false);
        node->SetLinkId(component.link);
        node->SetPower(1, 2.0);
        node->SetVisualProps(component.look);
        root->AppendNode(node);
        node->Release();
    }
    data->SetRootObject(root);
    root->Release();
    std::string block;
    data->WriteObject(block);
    data->Release();
    return block;
}

inline std::string TreeBlock(std::initializer_list<std::pair<const char*, int>> components)
{
    std::vector<TTreeComponent> list;
    for (const auto& [name, link] : components)
        list.push_back({name, link, TZuvLook{}});
    return TreeBlock(list);
}
} // namespace plotfile_test
