// The saved state of an edited property set.
#include "dialogs/properties/TSavedProps.h"

#include "model/props/CModelProps.h"

TSavedProps::TSavedProps(CModelProps& props) : m_props(props)
{
    m_copy.Assign(props.Clone());
}

TSavedProps::~TSavedProps() = default;

void TSavedProps::Restore()
{
    if (m_copy)
        m_props.CopyFrom(*m_copy);
}
