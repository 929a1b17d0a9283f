#include "Cut.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "images/Bitmap.h"
#include "images/Rect.h"

namespace {

constexpr std::uint32_t errorBoxStyle = 0x10;  // one OK button and the error icon

// Stops at the first failing field, so later fields are not even read.
// A negative size never comes from the window; it is refused like 0, since a cut with it
// would make no sensible piece (and a negative width would never leave the loop).
bool inputsComplete(CutWindow& window)
{
    return !window.inputFile().empty()
        && !window.folder().empty()
        && !window.prefix().empty()
        && window.pieceWidth() > 0
        && window.pieceHeight() > 0;
}

// Only the backslash ends a folder here: a trailing '/' still gets one after it.
void ensureTrailingBackslash(CutWindow& window)
{
    const Text folder = window.folder();
    if (folder.back() != '\\')
        window.setFolder(folder + '\\');
}

Text pieceFileName(const Text& folder, const Text& prefix, std::int32_t number)
{
    return folder + prefix + std::to_string(number) + ".bmp";
}

// The source goes before the piece however the cut ends; members alone would release them
// in the opposite order.
struct CutImages {
    std::unique_ptr<TBitmap> source = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> piece = std::make_unique<TBitmap>();
    ~CutImages() { source.reset(); }
};

// The source columns of piece n. A right edge past the largest coordinate is held there
// rather than wrapped: the columns beyond lie outside any source, and the narrower copy
// leaves them as the previous piece had them.
Rect sourceColumns(std::int64_t n, std::int32_t x, std::int32_t y)
{
    const std::int64_t right = (n + 1) * x;
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    return Rect{std::int32_t(n * x), 0, std::int32_t(right < largest ? right : largest), y};
}

}  // namespace

void cutImage(CutWindow& window)
{
    if (!inputsComplete(window)) {
        window.messageBox("Введите корректные данные", "Ошибка", errorBoxStyle);
        return;
    }
    ensureTrailingBackslash(window);

    CutImages images;
    TBitmap& source = *images.source;
    TBitmap& piece = *images.piece;
    source.loadFromFile(window.inputFile());

    const Text folder = window.folder();
    const std::int32_t x = window.pieceWidth();
    const std::int32_t y = window.pieceHeight();
    piece.setWidth(x);
    piece.setHeight(y);

    const Rect wholePiece{0, 0, x, y};
    // 64-bit products: n·X cannot overflow, whatever the source's width.
    for (std::int64_t n = 0; source.width() > n * x; ++n) {
        piece.canvas().copyRect(wholePiece, source.canvas(), sourceColumns(n, x, y));
        piece.saveToFile(pieceFileName(folder, window.prefix(), std::int32_t(n + 1)));
    }
}
