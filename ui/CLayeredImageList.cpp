// CLayeredImageList: loading the strips, the strides of the slots, and composing image and
// mask of every combination with later layers covering earlier ones except where they are
// transparent.
#include "ui/CLayeredImageList.h"

#include "ui/ResourceBitmaps.h"

#include <algorithm>

namespace
{

/// A layer's strip, with its frame width and number of frames.
struct TStrip
{
    TRgbPicture picture;
    int frameWidth = 0;
    int frames = 1;
};

// The frame count is the whole number of frame widths in the strip: 70 pixels at 16 per frame give
// 4. A strip narrower than one frame still counts as one, and the early return also leaves one, so
// a slot never gets 0 states, which would break the modulo in Build.
TStrip LoadStrip(const CLayeredImageList::TLayer& layer)
{
    TStrip strip;
    strip.frameWidth = layer.rect.Width();
    if (!layer.bitmapId || strip.frameWidth <= 0 || layer.rect.Height() <= 0 ||
        !LoadResourcePicture(layer.bitmapId, strip.picture))
        return strip;
    strip.frames = std::max(1, strip.picture.width / strip.frameWidth);
    return strip;
}

// COLORREF keeps red in its low byte, the composed pixels in bits 16 to 23: RGB(1, 2, 3), stored
// as 0x030201, becomes 0x010203.
std::uint32_t Rgb(COLORREF color)
{
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
}

} // namespace

CLayeredImageList::~CLayeredImageList() = default;

// m_baseIndex keeps its old value. The zero combination count is what makes GetImageIndex answer
// -1 afterwards, since an empty state vector would otherwise match the empty slot table.
void CLayeredImageList::Clear()
{
    m_slots.clear();
    m_combinations = 0;
    m_spare.reset();
}

int CLayeredImageList::GetStateCount(int slot) const
{
    return slot >= 0 && slot < GetSlotCount() ? m_slots[static_cast<size_t>(slot)].states : 0;
}

BOOL CLayeredImageList::Build(CImageList& imageList, int layerCount, const TLayer* layers)
{
    // A refused build thus leaves no earlier one behind. Each refusal comes before the first
    // imageList.Add, so the list is then untouched.
    Clear();
    if (!imageList.IsCreated() || layerCount < 0 || (layerCount > 0 && !layers))
        return FALSE;
    const CSize size = imageList.GetImageSize();
    m_baseIndex = imageList.GetImageCount();

    int slotCount = 0;
    for (int i = 0; i < layerCount; ++i)
    {
        if (layers[i].slot >= layerCount)
            return FALSE;
        slotCount = std::max(slotCount, layers[i].slot + 1);
    }
    std::vector<TStrip> strips;
    strips.reserve(static_cast<size_t>(layerCount));
    std::vector<TSlot> slots(static_cast<size_t>(slotCount));
    for (int i = 0; i < layerCount; ++i)
    {
        strips.push_back(LoadStrip(layers[i]));
        if (layers[i].slot >= 0)
        {
            // When several layers name one slot, the last sets its rectangle and state count. A
            // slot that no layer names keeps one state and does not multiply the combinations.
            TSlot& slot = slots[static_cast<size_t>(layers[i].slot)];
            slot.rect = layers[i].rect;
            slot.states = strips.back().frames;
        }
    }
    // The strides number the combinations like mixed-radix digits, slot 0 changing fastest: slots
    // with 3, 2 and 2 states get strides 1, 3 and 6 and make 12 images.
    long long combinations = 1;
    for (size_t s = 0; s < slots.size(); ++s)
    {
        slots[s].stride = static_cast<int>(combinations);
        combinations *= slots[s].states;
        if (combinations > kMaxCombinations)
            return FALSE;
    }

    const size_t count = static_cast<size_t>(std::max(size.cx, 0)) * std::max(size.cy, 0);
    std::vector<std::uint32_t> image(count);
    // Kept apart from the colour because black is 0 too: without it a drawn black pixel would come
    // out transparent.
    std::vector<bool> opaque(count);
    std::vector<std::uint32_t> argb(count);
    for (long long j = 0; j < combinations; ++j)
    {
        std::fill(image.begin(), image.end(), 0u);
        std::fill(opaque.begin(), opaque.end(), false);
        for (int i = 0; i < layerCount; ++i)
        {
            const TLayer& layer = layers[i];
            const TStrip& strip = strips[static_cast<size_t>(i)];
            if (strip.picture.pixels.empty())
                continue;
            int frame = 0;
            if (layer.slot >= 0)
            {
                const TSlot& slot = slots[static_cast<size_t>(layer.slot)];
                // Reads the slot's digit back out of j: with strides 1, 3 and 6, image 5 shows
                // states 2, 1 and 0.
                frame = static_cast<int>((j / slot.stride) % slot.states);
            }
            const std::uint32_t key = Rgb(layer.transparent);
            for (int y = 0; y < layer.rect.Height(); ++y)
            {
                const int iy = layer.rect.top + y;
                if (y >= strip.picture.height || iy < 0 || iy >= size.cy)
                    continue;
                for (int x = 0; x < strip.frameWidth; ++x)
                {
                    const int ix = layer.rect.left + x;
                    const int sx = frame * strip.frameWidth + x;
                    if (sx >= strip.picture.width || ix < 0 || ix >= size.cx)
                        continue;
                    const std::uint32_t pixel =
                        strip.picture.pixels[static_cast<size_t>(y) * strip.picture.width + sx];
                    if (pixel == key)
                        continue;
                    const size_t at = static_cast<size_t>(iy) * size.cx + ix;
                    image[at] = pixel;
                    opaque[at] = true;
                }
            }
        }
        for (size_t p = 0; p < count; ++p)
            argb[p] = opaque[p] ? 0xFF000000u | image[p] : 0u;
        // Images must go in by rising j, because GetImageIndex computes the base index plus j and
        // looks nothing up.
        imageList.Add(size.cx, size.cy, argb);
    }
    m_slots = std::move(slots);
    m_combinations = static_cast<int>(combinations);
    return TRUE;
}

int CLayeredImageList::GetImageIndex(const CState& state) const
{
    if (state.states.size() != m_slots.size() || m_combinations == 0)
        return -1;
    int index = m_baseIndex;
    for (size_t i = 0; i < m_slots.size(); ++i)
    {
        const int value = state.states[i];
        if (value < 0 || value >= m_slots[i].states)
            return -1;
        index += value * m_slots[i].stride;
    }
    return index;
}

// Answers a slot number, not an index into the layers given to Build. Fixed layers have no slot
// and are never hit; where rectangles overlap, the lower slot wins.
int CLayeredImageList::HitTestLayer(int x, int y) const
{
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].rect.PtInRect(CPoint(x, y)))
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<CLayeredImageList::CState> CLayeredImageList::NewState()
{
    std::unique_ptr<CState> state = std::move(m_spare);
    if (!state)
        state = std::make_unique<CState>();
    // A reused spare still holds the states of its last item, so its size and values are both
    // reset.
    state->states.assign(m_slots.size(), 0);
    state->list = this;
    return state;
}

void CLayeredImageList::ReleaseState(std::unique_ptr<CState> state)
{
    if (!m_spare && state)
        m_spare = std::move(state);
}
