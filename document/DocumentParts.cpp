// The registered factory of preprocessed data.
#include "document/DocumentParts.h"

#include <utility>

namespace
{
PreprocModelDataFactory g_preprocFactory = nullptr;
} // namespace

PreprocModelDataFactory SetPreprocModelDataFactory(PreprocModelDataFactory factory)
{
    return std::exchange(g_preprocFactory, factory);
}

PreprocModelDataFactory GetPreprocModelDataFactory()
{
    return g_preprocFactory;
}
