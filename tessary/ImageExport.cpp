#include "tessary/ImageExport.h"

namespace tessary {

std::string_view rawValue(SymbolColorSpace space)
{
    switch (space) {
    case SymbolColorSpace::sRGB:
        return "srgb";
    case SymbolColorSpace::displayP3:
        return "display-p3";
    case SymbolColorSpace::extendedSRGB:
        return "extended-srgb";
    case SymbolColorSpace::extendedLinearSRGB:
        return "extended-linear-srgb";
    }
    return "srgb";
}

std::string makeImageData(ImageFormat format, const TessaryShared::FontSymbol &, const ImageRequest &)
{
    // The framework's symbol renderer is not part of this build yet; refuse
    // rather than write an image that is not the symbol.
    throw ImageExportError(std::string(format == ImageFormat::png ? "PNG" : "PDF") +
                           " rendering is not available in this build (the symbol renderer is missing)");
}

} // namespace tessary
