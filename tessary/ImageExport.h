// What a PNG or PDF rendering of a symbol is made from, and the one function
// that renders it.
#pragma once

#include "platform/support/Error.h"
#include "TessaryShared/drawing/SymbolImages.h"
#include "TessaryShared/geometry/SymbolMetrics.h"
#include "TessaryShared/rendering/RenderingModel.h"
#include "TessaryShared/renderinginfo/ColorName.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace TessaryShared {
struct FontSymbol;
}

namespace tessary {

using RenderingMode = TessaryShared::RenderingModel::Mode;

struct ImageRequest {
    TessaryShared::HaldenWeight weight = TessaryShared::HaldenWeight::regular;
    double pointSize = 100;
    TessaryShared::HaldenScale scale = TessaryShared::HaldenScale::medium;
    double imageScale = 1;
    RenderingMode mode = RenderingMode::automatic;
    // Custom colours already carry the chosen colour space.
    TessaryShared::ColorName color = TessaryShared::ColorName::labelColor;

    TessaryShared::SymbolRenderingMetrics metrics() const { return {weight, pointSize, scale}; }
};

enum class ImageFormat { png, pdf };

// A rendering that produced nothing; what() is the description printed after
// "failed to write <format> at '<path>': ".
class ImageExportError : public Platform::Error {
public:
    using Platform::Error::Error;
};

// The larger side of the symbol's drawing in the image, in pixels (in points
// for a PDF): its image box at the request's weight and symbol scale, sized
// for the point size, times the image scale. None when the symbol has no
// outline to measure.
std::optional<double> drawingExtent(const TessaryShared::FontSymbol &symbol, const ImageRequest &request);

// The encoded PNG or PDF of the symbol, drawn by a rendering model with the
// mode and primary colour of the request. A PNG is drawn and written by our
// own code, without the window toolkit's GUI library; a PDF page is written
// by writePDF(). Throws ImageExportError.
std::string makeImageData(ImageFormat format, const TessaryShared::FontSymbol &symbol, const ImageRequest &request);

// A PDF page written by the window toolkit's PDF writer. Makes the toolkit's
// application object when there is none: the platform the user chose, else
// the offscreen one. The export part has it written in its vector part.
std::optional<QByteArray> writePDF(const TessaryShared::SymbolImages::PDFPage &page);

} // namespace tessary
