// The text micro-formats of SVG documents: path data, transform lists and
// style sheets.
#include "platform/svg/SvgDocument.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Platform;
    const std::string_view text = Fuzz::text(data, size);

    SvgPathDataResult path = parseSvgPathData(text);
    if (path.path)
        (void)svgPathData(path.path.get());

    if (auto transform = parseSvgTransform(text)) {
        // Written transforms read back.
        if (!parseSvgTransform(svgTransformText(*transform)))
            std::abort();
    }

    for (const auto &[selector, declarations] : parseSvgStyleSheet(text))
        for (const SvgAttribute &attribute : declarations) {
            (void)attribute.numbers();
            (void)attribute.transformValue();
        }
    return 0;
}
