// The vector half of the export's drawing stack is a part of its own,
// tessary-vector.so beside the export part: the geometry services of
// platform/geometry/PathOps.h (path booleans and strokes, over the path
// library and the window toolkit's painting library) and the PDF writer.
// The export part reaches them through here and loads the part the first
// time one is asked for, so that a PNG of a symbol needing none of them
// loads neither library.
#pragma once

#include "platform/geometry/PathOps.h"
#include "tessary/ImageExport.h"

namespace tessary::VectorPart {

// The part's file name, beside the export part.
inline constexpr const char *fileName = "tessary-vector.so";

// The part's functions: the geometry services and the PDF writer as the
// part's own code implements them.
struct Entries {
    decltype(&Platform::containsPoint) containsPoint;
    decltype(&Platform::unionOf) unionOf;
    decltype(&Platform::subtracting) subtracting;
    decltype(&Platform::intersection) intersection;
    decltype(&Platform::normalized) normalized;
    decltype(&Platform::intersects) intersects;
    decltype(&Platform::intersectsRect) intersectsRect;
    decltype(&Platform::strokedPath) strokedPath;
    decltype(&tessary::writePDF) writePDF;
};

// The entries of the part that lies beside the running export part (never
// one that the library search path or the working folder would give),
// loaded once. A part that is missing, cannot be loaded or comes from
// another build ends the process with the reason on standard error, as a
// failed command does; no output file is left half written.
const Entries &entries();

} // namespace tessary::VectorPart

// The part's entries: the build it was made in (ExportPart::build() there)
// and its functions.
extern "C" const char *tessaryVectorPartBuild();
extern "C" const tessary::VectorPart::Entries *tessaryVectorPartEntries();
