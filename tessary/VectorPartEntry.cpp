// The entries of the vector part (see VectorPart.h), built into the part alone.
#include "tessary/ToolBuild.h"
#include "tessary/VectorPart.h"

extern "C" __attribute__((visibility("default"))) const char *tessaryVectorPartBuild()
{
    // What ExportPart::build() answers in the export part.
    return TESSARY_TOOL_BUILD;
}

extern "C" __attribute__((visibility("default"))) const tessary::VectorPart::Entries *tessaryVectorPartEntries()
{
    static const tessary::VectorPart::Entries entries{
        &Platform::containsPoint, &Platform::unionOf,    &Platform::subtracting,    &Platform::intersection,
        &Platform::normalized,    &Platform::intersects, &Platform::intersectsRect, &Platform::strokedPath,
        &tessary::writePDF,
    };
    return &entries;
}
