// ComponentTreeBlock: the component-data block of a plot file as the component-data library
// writes it: a group "Model" holding one component per given name and link number, each
// giving 2 W.
#pragma once

#include "external/zuvdata/CZuvData.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace plotfile_test
{
inline std::string TreeBlock(std::initializer_list<std::pair<const char*, int>> components)
{
    CZuvData* data = nullptr;
    CZuvData::CreateNew(&data);
    CZuvNodeGroup* root = nullptr;
    CZuvNodeGroup::CreateNew(&root);
    root->SetNodeInfo("Model", "", 27, 1, false);
    for (const auto& [name, link] : components)
    {
        CZuvNodeComponent* node = nullptr;
        CZuvNodeComponent::CreateNew(&node);
        node->SetNodeInfo(name, "", 10, 1, false);
        node->SetLinkId(link);
        node->SetPower(1, 2.0);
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
} // namespace plotfile_test
