// The headless undo host: no folder for undo files, so documents keep no history.
#include "document/IUndoHost.h"

namespace
{
class CHeadlessUndoHost : public IUndoHost
{
public:
    int GetMaxUndoLevels() const override { return 100; }
    CString GetTempFolder() const override { return CString(); }
    CObjLib* GetOpenObjLib() const override { return nullptr; }
};
} // namespace

template <> const IUndoHost& TRegistry<const IUndoHost>::Headless()
{
    static const CHeadlessUndoHost headless;
    return headless;
}
