// CLayeredImageList: builds the item images of a tree or list from several bitmap strips
// ("layers"), so that each item can show any combination of per-layer states (a kind icon, a
// visibility mark, a lock mark) as one image of the image list. Every combination is composed
// once; an item's state vector then names its image.
#pragma once

#include "platform/window/CImageList.h"

#include <memory>
#include <vector>

class CLayeredImageList
{
public:
    /// One layer: the slot whose state picks its frame (-1: a fixed layer drawn into every
    /// image), where it sits in the composed image, its strip of frames (each as wide as the
    /// rectangle) and the colour that shows what lies under it.
    struct TLayer
    {
        int slot = -1;
        CRect rect;
        UINT bitmapId = 0;
        COLORREF transparent = RGB(255, 0, 255);
    };

    /// The states of one item, one per slot.
    struct CState
    {
        std::vector<int> states;
        const CLayeredImageList* list = nullptr;
    };

    /// The most images one build makes; a table whose combinations run beyond is refused.
    static constexpr long long kMaxCombinations = 4096;

    CLayeredImageList() = default;
    CLayeredImageList(const CLayeredImageList&) = delete;
    CLayeredImageList& operator=(const CLayeredImageList&) = delete;
    ~CLayeredImageList();

    /// Composes every combination of the layers' states and adds the images to the list,
    /// after the images it already holds. FALSE (nothing added) for no list, a negative count,
    /// a slot beyond the layer count, or more combinations than kMaxCombinations. A layer
    /// without a bitmap, or with a rectangle of no width, has one state and draws nothing.
    BOOL Build(CImageList& imageList, int layerCount, const TLayer* layers);
    /// The image of a state vector; -1 when a state lies outside its slot's states or the
    /// vector does not fit this build.
    int GetImageIndex(const CState& state) const;
    /// The first slot whose layer rectangle holds the point (right and bottom excluded), or -1.
    int HitTestLayer(int x, int y) const;
    /// A state vector of this build with every state 0.
    std::unique_ptr<CState> NewState();
    /// Gives a state vector back; one is kept for the next NewState.
    void ReleaseState(std::unique_ptr<CState> state);
    /// Forgets the build.
    void Clear();

    int GetBaseIndex() const { return m_baseIndex; }
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }
    /// The number of states of a slot (0 for no such slot).
    int GetStateCount(int slot) const;
    int GetCombinationCount() const { return m_combinations; }

private:
    struct TSlot
    {
        CRect rect;
        int states = 1;
        int stride = 1;
    };

    int m_baseIndex = 0;
    std::vector<TSlot> m_slots;
    int m_combinations = 0;
    std::unique_ptr<CState> m_spare;
};
