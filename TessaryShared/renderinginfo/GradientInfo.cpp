/*
 * Reads and writes two gradient flags through the keyed decoder and encoder; encoding skips the
 * angle, so a decoded copy equals the original only when that angle was 0.
 */
#include "TessaryShared/renderinginfo/GradientInfo.h"

namespace TessaryShared {

GradientInfo GradientInfo::decode(const RenderingInfoDecoder &decoder)
{
    GradientInfo info;
    info.alignToLayer = decoder.decodeBoolIfPresent(RenderingInfoCodingKey::gradientAlignToLayer).value_or(false);
    info.optOut = decoder.decodeBoolIfPresent(RenderingInfoCodingKey::gradientOptOut).value_or(false);
    return info;
}

void GradientInfo::encode(RenderingInfoEncoder &encoder) const
{
    encoder.encode(RenderingInfoCodingKey::gradientAlignToLayer, alignToLayer);
    encoder.encode(RenderingInfoCodingKey::gradientOptOut, optOut);
}

} // namespace TessaryShared
