// The writable annotation of a symbol object, as the draw model reaches it:
// it reads the whole annotation and writes a changed copy back through the
// symbol's own setter, where the symbol registers undo, schedules saving and
// invalidates its draw cache. Drawn and derived symbols implement it.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"

#include <optional>
#include <utility>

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

// Several edits of one user action as one write: reads see the edits made so
// far, and commit() hands the result to the symbol once (nothing when no edit
// was made), so the symbol saves, publishes and registers undo once.
class GatheredAnnotationAccess final : public AnnotationAccess {
public:
    explicit GatheredAnnotationAccess(AnnotationAccess &target) : target_(target) {}

    UnifiedSymbolAnnotation annotation() const override { return pending_ ? *pending_ : target_.annotation(); }
    void setAnnotation(UnifiedSymbolAnnotation annotation) override { pending_ = std::move(annotation); }

    void commit()
    {
        if (!pending_)
            return;
        UnifiedSymbolAnnotation gathered = std::move(*pending_);
        pending_.reset();
        target_.setAnnotation(std::move(gathered));
    }

private:
    AnnotationAccess &target_;
    std::optional<UnifiedSymbolAnnotation> pending_;
};

} // namespace TessaryShared
