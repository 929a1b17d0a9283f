#pragma once

#include "Rect.h"

class TBitmap;

// The drawing surface of one image.
class TCanvas {
public:
    explicit TCanvas(TBitmap& image) : image_(image) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Plain source copy, one pixel for one, converted to this image's format. Parts of the
    // source rectangle outside the source image come out white.
    void copyRect(const Rect& destination, const TCanvas& source, const Rect& sourceRect);

private:
    TBitmap& image_;
};
