// The headless factory of preprocessed data: a program without the model check makes none.
#include "document/DocumentParts.h"

namespace
{
class CNoPreprocModelData : public IPreprocModelDataFactory
{
public:
    std::unique_ptr<IPreprocModelData> Create() const override { return nullptr; }
};
} // namespace

template <> const IPreprocModelDataFactory& TRegistry<const IPreprocModelDataFactory>::Headless()
{
    static const CNoPreprocModelData none;
    return none;
}
