// The colour table by kind.
#include "app/AppColors.h"

#include "app/CAppProfile.h"

#include <utility>

namespace
{
// Slots of the profile's monitor colours, in their stored order.
enum EMonitorSlot
{
    // These values index m_monitorColors directly, from 0 for the background to 7 for temperature,
    // so inserting or reordering one makes stored colours turn up under other kinds.
    kMonitorBackground,
    kMonitorLabels,
    kMonitorRulers,
    kMonitorPressure,
    kMonitorVelocityX,
    kMonitorVelocityY,
    kMonitorVelocityZ,
    kMonitorTemperature,
};

// The view colour slot of a kind, or -1: kinds 9 to 11 are fixed, so the slots skip them.
int ViewSlot(int kind)
{
    if (kind >= 0 && kind <= 8)
        return kind;
    // Subtracting 3 closes the gap left by kinds 9 to 11: kind 12 takes slot 9, right after slot 8
    // of kind 8, and kind 17 takes slot 14.
    if (kind >= 12 && kind <= 17)
        return kind - 3;
    return -1;
}

int MonitorSlot(int kind)
{
    switch (kind)
    {
    case 100:
    case 113:
        return kMonitorBackground;
    case 101:
    case 115:
        return kMonitorLabels;
    case 102:
    case 109:
    case 116:
    case 117:
        return kMonitorRulers;
    // Kind order and slot order differ here: 103 goes to slot 7 while 104 goes to slot 3, so an
    // offset as in ViewSlot would not work.
    case 103:
        return kMonitorTemperature;
    case 104:
        return kMonitorPressure;
    case 105:
        return kMonitorVelocityX;
    case 106:
        return kMonitorVelocityY;
    case 107:
        return kMonitorVelocityZ;
    default:
        return -1;
    }
}

// The kinds are unsorted because the lookup is a linear scan. PaletteRgb entries keep their flag
// byte, so kind 211 yields 0x02000000 and not plain 0.
constexpr std::pair<int, COLORREF> kFixedColors[] = {
    {9, RGB(128, 191, 191)},    {11, RGB(128, 191, 191)},  {10, RGB(224, 224, 0)},
    {108, RGB(255, 0, 0)},      {110, RGB(0, 0, 200)},     {227, RGB(0, 0, 200)},
    {112, RGB(155, 155, 155)},  {114, RGB(0, 0, 96)},      {200, RGB(164, 64, 164)},
    {201, RGB(0, 128, 224)},    {202, RGB(255, 128, 0)},   {206, RGB(255, 128, 0)},
    {203, RGB(0, 192, 0)},      {204, RGB(0, 128, 128)},   {208, RGB(0, 128, 128)},
    {205, RGB(255, 255, 0)},    {209, RGB(255, 255, 0)},   {207, RGB(164, 164, 164)},
    {210, RGB(0, 255, 255)},    {214, RGB(0, 255, 255)},   {211, PaletteRgb(0, 0, 0)},
    {212, PaletteRgb(0, 0, 0)}, {213, RGB(128, 164, 64)},  {215, PaletteRgb(88, 128, 88)},
    {216, RGB(192, 250, 100)},  {217, RGB(6, 158, 249)},   {218, RGB(250, 128, 114)},
    {219, RGB(128, 64, 64)},    {220, RGB(128, 64, 64)},   {221, RGB(192, 192, 192)},
    {226, RGB(192, 192, 192)},  {231, RGB(192, 192, 192)}, {222, RGB(20, 20, 20)},
    {223, RGB(213, 213, 0)},    {224, RGB(200, 80, 0)},    {225, RGB(0, 128, 114)},
    {228, RGB(255, 149, 34)},   {229, RGB(128, 0, 128)},   {230, RGB(80, 80, 80)},
    {232, RGB(128, 64, 0)},     {233, RGB(203, 109, 81)},  {234, RGB(51, 204, 255)},
    {235, RGB(51, 204, 255)},   {236, RGB(51, 204, 255)},  {237, RGB(192, 192, 224)},
    {238, RGB(112, 128, 144)},
};
} // namespace

// The slots are tried before the fixed table, so a table row for a kind that has a slot would have
// no effect. The profile is read on each call, so a changed colour shows at the next lookup.
COLORREF GetAppColor(const CAppProfile& profile, int kind)
{
    if (const int slot = ViewSlot(kind); slot >= 0)
        return profile.m_viewColors[static_cast<std::size_t>(slot)];
    if (const int slot = MonitorSlot(kind); slot >= 0)
        return profile.m_monitorColors[static_cast<std::size_t>(slot)];
    for (const auto& [fixedKind, color] : kFixedColors)
        if (fixedKind == kind)
            return color;
    // Kind 111, for example, ends here; the result equals RGB(0, 0, 0), so a caller cannot tell an
    // unknown kind from black.
    return 0;
}
