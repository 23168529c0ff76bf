// The headless default of the STEP converter: no library, no file.
#include "document/IStepConverter.h"

namespace
{
class CNoStepConverter : public IStepConverter
{
public:
    void ExportStep(IPreprocModelData&, const CString&, const CUnitsTable&, int,
                    const TStepExportTexts&) override
    {
    }
};
} // namespace

template <> IStepConverter& TRegistry<IStepConverter>::Headless()
{
    static CNoStepConverter none;
    return none;
}
