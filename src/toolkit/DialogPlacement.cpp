#include "toolkit/DialogPlacement.h"

DialogPlace dialogPlace(const Rect& monitor, std::int32_t width, std::int32_t height)
{
    // 64 bits: a monitor at the far edges of the coordinate range still has a width.
    const std::int64_t freeWidth = std::int64_t(monitor.right) - monitor.left - width;
    const std::int64_t freeHeight = std::int64_t(monitor.bottom) - monitor.top - height;
    return DialogPlace{std::int32_t(monitor.left + freeWidth / 2), std::int32_t(monitor.top + freeHeight / 3)};
}
