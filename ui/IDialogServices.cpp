// The headless dialog services.
#include "ui/IDialogServices.h"

#include "foundation/CUnitsTable.h"

namespace
{
class CHeadlessDialogServices final : public IDialogServices
{
public:
    CHeadlessDialogServices() { m_table.SetDefaults(); }
    CUnitsTable* GetUnitsTable() const override { return &m_table; }
    void OnUnitsChanged() override {}
    BOOL RunUnitsSetup(CWnd*) override { return FALSE; }

private:
    // Dialogs may change its selections through their unit labels, as they would the
    // application's table.
    mutable CUnitsTable m_table;
};
} // namespace

template <> IDialogServices& TRegistry<IDialogServices>::Headless()
{
    static CHeadlessDialogServices services;
    return services;
}
