// What makes an automatic annotation: the enclosure generators, and the slash
// and badge generators built on the same components.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

namespace TessaryShared {

class AnnotationGenerator {
public:
    virtual ~AnnotationGenerator() = default;
    virtual UnifiedSymbolAnnotation makeAnnotation() const = 0;

protected:
    AnnotationGenerator() = default;
    AnnotationGenerator(const AnnotationGenerator &) = default;
    AnnotationGenerator &operator=(const AnnotationGenerator &) = default;
};

} // namespace TessaryShared
