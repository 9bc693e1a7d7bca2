#include "tessary/ImageExport.h"

namespace tessary {

std::string makeImageData(ImageFormat format, const TessaryShared::FontSymbol &, const ImageRequest &)
{
    // The framework cannot draw a symbol into an image yet; refuse rather
    // than write an image that is not the symbol.
    throw ImageExportError(std::string(format == ImageFormat::png ? "PNG" : "PDF") +
                           " rendering is not available in this build (the symbol renderer is missing)");
}

} // namespace tessary
