// The headless default of the document's way to the application.
#include "document/IDocumentHost.h"

#include "platform/window/Clipboard.h"

namespace
{
class CNoDocumentHost : public IDocumentHost
{
public:
    void CountCommandUse(UINT) override {}
    bool IsOptCenterOpen() const override { return false; }
    int GetLastMenuChoice(int) const override { return -1; }
    void SetLastMenuChoice(int, int) override {}
    bool PostCommand(UINT) override { return false; }
    UINT GetObjectClipboardFormat() const override
    {
        return RegisterClipboardFormat(kObjectClipboardFormat);
    }
    bool Confirm(EDocConfirm) override { return true; }
};
} // namespace

template <> IDocumentHost& TRegistry<IDocumentHost>::Headless()
{
    static CNoDocumentHost none;
    return none;
}
