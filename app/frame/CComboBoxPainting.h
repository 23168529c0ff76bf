// CComboBoxPainting: the painting toolbar's combo box of the recently used colours and
// textures, apart from the toolkit: one item per entry of the application's list, item 0
// selected, filled again whenever the list changes; a confirmed choice moves the entry to the
// front and posts Paint to the main window. The toolkit's combo box draws what DescribeItem
// gives and is told to refresh through the callback.
#pragma once

#include "foundation/IUpdateListener.h"

#include "platform/CString.h"

#include <cstdint>
#include <functional>

class IFrameApp;

class CComboBoxPainting : public IUpdateListener
{
public:
    /// The selection field's height, in pixels.
    static constexpr int kSelectionHeight = 15;

    /// Registers itself with the application's update listeners and fills the list.
    explicit CComboBoxPainting(IFrameApp& app);
    ~CComboBoxPainting();
    CComboBoxPainting(const CComboBoxPainting&) = delete;
    CComboBoxPainting& operator=(const CComboBoxPainting&) = delete;

    /// Told after every fill, so the toolkit's control follows.
    void SetRefreshCallback(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    /// As many items as recently used paintings, item 0 selected (none when empty).
    void Fill();
    int GetCount() const { return m_nCount; }
    /// -1 while the list is empty.
    int GetCurSel() const { return m_nCurSel; }

    /// What item `index` shows: a colour fill or a texture's name; `valid` false for an
    /// index of no entry, which draws nothing.
    struct TItem
    {
        bool valid = false;
        bool isTexture = false;
        /// 0x00BBGGRR.
        std::uint32_t color = 0;
        CString textureName;
    };
    TItem DescribeItem(int index) const;

    /// The user confirmed item `index`: it goes to the front of the list and Paint is posted.
    void OnSelEndOk(int index);

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

private:
    IFrameApp& m_app;
    int m_nCount = 0;
    int m_nCurSel = -1;
    bool m_bListening = false;
    std::function<void()> m_refresh;
};
