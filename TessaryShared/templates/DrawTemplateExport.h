// Draw guides prepared for a template: the three master outlines at 1000
// points and every layer's ties per master. The export conversion turns the
// ties into the clip-stroke keyframes and attachment records templates carry.
#pragma once

#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/geometry/SharedError.h"
#include "TessaryShared/geometry/SymbolOutlines.h"

#include <exception>

namespace TessaryShared::DrawTemplateExport {

// A master's outlines could not be made for the export.
class OutlinesUnavailableError : public TessaryShared::Error {
public:
    enum class Case { missingPaths };
    static OutlinesUnavailableError missingPaths() { return OutlinesUnavailableError(); }
    Case kind() const { return Case::missingPaths; }
    std::optional<std::string> userDescription() const override
    {
        return "The outlines of its draw guides could not be made.";
    }
    friend bool operator==(const OutlinesUnavailableError &, const OutlinesUnavailableError &) { return true; }

private:
    OutlinesUnavailableError() : TessaryShared::Error("missingPaths") {}
};

struct ExportablePathsAndTies {
    MasterPaths paths;
    MasterDrawData ties;
};

// The masters at point size 1000, small scale, and each layer's ties (still
// normalised) and subpaths per master, keyed by the layer's position among
// the annotation's layers from the root, depth first. Throws
// OutlinesUnavailableError (missingPaths) when a master's path cannot be made.
ExportablePathsAndTies makeExportablePathsAndTies(const SymbolOutlines &from, const UnifiedSymbolAnnotation &annotation);

} // namespace TessaryShared::DrawTemplateExport
