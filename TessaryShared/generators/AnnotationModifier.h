// Small operations that reshape a finished annotation: making all of a
// symbol's top-level content one motion group, applying a modifier, and the
// badge tags modifier, which marks a badged symbol's layers so that the badge
// and the base symbol can be told apart later.
#pragma once

#include "TessaryShared/annotation/UnifiedSymbolAnnotation.h"
#include "TessaryShared/geometry/SharedError.h"

#include <exception>
#include <string>

namespace TessaryShared {

// Changes an annotation in place; may throw an error of its own.
class AnnotationModifier {
public:
    virtual ~AnnotationModifier() = default;
    virtual void modifyAnnotation(UnifiedSymbolAnnotation &annotation) const = 0;

protected:
    AnnotationModifier() = default;
    AnnotationModifier(const AnnotationModifier &) = default;
    AnnotationModifier &operator=(const AnnotationModifier &) = default;
};

// The root's content as one motion group: a single group stops animating on
// its own; two or more top-level nodes move into a new group "nested" that
// animates together. A root without children, or whose only child is a layer,
// a shape group or a group that animates together already, stays as it is.
void becomeSingleMotionGroup(UnifiedSymbolAnnotation &annotation);

// The modifier's changes on the annotation itself; its error passes through
// (what it changed before throwing stays changed).
void applyModifier(UnifiedSymbolAnnotation &annotation, const AnnotationModifier &modifier);
// The same on a copy; the annotation given is never changed.
UnifiedSymbolAnnotation applyingModifier(const UnifiedSymbolAnnotation &annotation, const AnnotationModifier &modifier);

// Tags the badge group's layers "_badge" and the badge name and every other
// layer with the base symbol's tag.
struct BadgeTagsAnnotationModifier final : AnnotationModifier {
    class BadgeTagError : public TessaryShared::Error {
    public:
        enum class Case { noRootGroups, noBadgeGroup };

        explicit BadgeTagError(Case c) : TessaryShared::Error("badge tag error"), case_(c) {}
        Case kind() const { return case_; }
        // The case's name.
        const char *what() const noexcept override;

        friend bool operator==(const BadgeTagError &a, const BadgeTagError &b) { return a.case_ == b.case_; }

    private:
        Case case_;
    };

    // The short name ("plus", "arrow.down"), or one of the whole names
    // "badge" and "trianglebadge.exclamationmark".
    std::string badgeName;
    // The tag of everything that is not the badge.
    std::string baseSymbolTag;

    BadgeTagsAnnotationModifier(std::string badgeName, std::string baseSymbolTag)
        : badgeName(std::move(badgeName)), baseSymbolTag(std::move(baseSymbolTag))
    {
    }

    // The badge group is the first group, depth first from the root, named
    // "badge." + badgeName (the whole names stand for themselves). Throws
    // noRootGroups when the root has fewer than two children and noBadgeGroup
    // when there is no such group; either way nothing has changed. Tags are
    // appended, also where present already.
    void modifyAnnotation(UnifiedSymbolAnnotation &annotation) const override;
};

} // namespace TessaryShared

template <>
struct std::hash<TessaryShared::BadgeTagsAnnotationModifier::BadgeTagError> {
    std::size_t operator()(const TessaryShared::BadgeTagsAnnotationModifier::BadgeTagError &e) const noexcept
    {
        return static_cast<std::size_t>(e.kind());
    }
};
