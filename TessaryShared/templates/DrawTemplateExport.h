// Draw guides prepared for a template: the three master outlines at 1000
// points and every layer's ties per master. The export conversion turns the
// ties into the clip-stroke keyframes and attachment records templates carry.
#pragma once

#include "TessaryShared/annotation/AnnotationToCore.h"
#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/geometry/SymbolOutlines.h"

#include <exception>

namespace TessaryShared::DrawTemplateExport {

class PreparationError : public std::exception {
public:
    enum class Case { missingPaths };
    static PreparationError missingPaths() { return PreparationError(); }
    Case kind() const { return Case::missingPaths; }
    const char *what() const noexcept override { return "missingPaths"; }
    friend bool operator==(const PreparationError &, const PreparationError &) { return true; }

private:
    PreparationError() = default;
};

struct ExportablePathsAndTies {
    MasterPaths paths;
    MasterDrawData ties;
};

// The masters at point size 1000, small scale, and each layer's ties (still
// normalised) and subpaths per master, keyed by the layer's position among
// the annotation's layers from the root, depth first. Throws
// PreparationError (missingPaths) when a master's path cannot be made.
ExportablePathsAndTies makeExportablePathsAndTies(const SymbolOutlines &from, const UnifiedSymbolAnnotation &annotation);

} // namespace TessaryShared::DrawTemplateExport
