// A one-page PDF document with an exact media box (any origin, negative
// included), filled paths in RGB colours and nothing else.
#pragma once

#include "platform/geometry/GkPath.h"

#include <string>

namespace VexillaLib {

class OnePagePdf {
public:
    // Drawing coordinates are the media box's own: y up, the box's origin where it is.
    explicit OnePagePdf(GkRect mediaBox);

    void saveState();
    void restoreState();
    // Components in 0...1; black until set.
    void setFillColor(double red, double green, double blue);
    // Adds the path's elements to the current path (quadratics as cubics).
    void addPath(GkPathRef path);
    // Fills and clears the current path with the non-zero winding rule.
    void fillPath();

    // The complete document.
    std::string data() const;

private:
    GkRect mediaBox_;
    std::string content_;
};

} // namespace VexillaLib
