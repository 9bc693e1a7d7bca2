// The writable annotation of a symbol object, as the draw model reaches it:
// it reads the whole annotation and writes a changed copy back through the
// symbol's own setter, where the symbol registers undo, schedules saving and
// invalidates its draw cache. Drawn and derived symbols implement it.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

namespace TessaryShared {

class AnnotationAccess {
public:
    virtual UnifiedSymbolAnnotation annotation() const = 0;
    // One write: every call is a change of its own (nothing is grouped here).
    virtual void setAnnotation(UnifiedSymbolAnnotation annotation) = 0;

protected:
    AnnotationAccess() = default;
    AnnotationAccess(const AnnotationAccess &) = default;
    AnnotationAccess &operator=(const AnnotationAccess &) = default;
    ~AnnotationAccess() = default;
};

} // namespace TessaryShared
