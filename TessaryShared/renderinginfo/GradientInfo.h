// Gradient settings of a layer. Only the two flags are stored; the angle is
// a working value and reads back as 0.
#pragma once

#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include <cstdint>

namespace TessaryShared {

struct GradientInfo {
    std::int64_t angle = 0;
    bool alignToLayer = false;
    bool optOut = false;

    // "alignToLayer" and "optOut", both always written; missing reads false.
    static GradientInfo decode(const RenderingInfoDecoder &decoder);
    void encode(RenderingInfoEncoder &encoder) const;

    friend bool operator==(const GradientInfo &, const GradientInfo &) = default;
};

} // namespace TessaryShared
