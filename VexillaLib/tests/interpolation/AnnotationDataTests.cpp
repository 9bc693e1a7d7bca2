/*
 * Checks how annotation data given per master reaches the stored glyphs of a symbol: rotation
 * anchors, draw attachments, clip stroke keyframes, and whole entries that combine them. Each test
 * applies its data to a symbol with three masters and a separately stored Regular-M, then compares
 * the masters with values worked out by hand and Regular-M with interpolated ones. Outlines and
 * margins must survive, and a symbol that cannot interpolate must stay untouched.
 */
#include "SymbolFixtures.h"

#include "VexillaLib/layers/AnnotationStore.h"
#include "VexillaLib/paths/KeyframeSource.h"
#include "VexillaLib/symbols/KeyframeMutator.h"

#include <gtest/gtest.h>

using namespace SymbolFixtures;
using Store = Path::ClipStrokeKeyframeStore;

namespace {

// Height against which vertical fractions are measured, from the top down: fraction 0 lands on y =
// cap and fraction 1 on y = 0.
constexpr double cap = 70.458984375;

// The square masters with margins, and a stored Regular-M of its own shape.
SimpleSymbol annotatable()
{
    SimpleSymbol s = squareSymbol();
    // Regular-M is not a master, so its data has to be interpolated from the three masters.
    s.setRepresentation(square(50, 12, 12), regularM);
    return s;
}

} // namespace

TEST(AnnotationData, RotationAnchorsReachEveryStoredGlyph)
{
    SimpleSymbol s = annotatable();
    const SimpleSymbol before = s;
    const AnchorSource fractions{Anchor(0.25, 0.5), Anchor(0.5, 0.5), Anchor(0.75, 0.25)};
    s.apply(fractions);

    // Masters: the fractions of their own advance and cap height, exactly.
    EXPECT_EQ(s.storedRepresentation(ultralightS)->rotateAnchor(), Anchor(0.25 * 40, cap - 0.5 * cap));
    // The advance is 60, so the fractions (0.5, 0.5) give x = 30 and half the cap height.
    EXPECT_EQ(s.storedRepresentation(regularS)->rotateAnchor(), Anchor(0.5 * 60, cap - 0.5 * cap));
    EXPECT_EQ(s.storedRepresentation(blackS)->rotateAnchor(), Anchor(0.75 * 80, cap - 0.25 * cap));

    // Regular-M: the anchor interpolated at the medium scale and scaled with the outline.
    const Gk::Point expected = interpolate({10, cap / 2}, {30, cap / 2}, {60, cap - 0.25 * cap}, regularM, 100);
    const std::optional<Anchor> medium = s.storedRepresentation(regularM)->rotateAnchor();
    // Stops the test here if there is no anchor, before the optional is dereferenced.
    ASSERT_TRUE(medium);
    EXPECT_NEAR(medium->x(), expected.x, 1e-9);
    EXPECT_NEAR(medium->y(), expected.y, 1e-9);

    // Outlines and margins stay; the symbol still interpolates, now with anchors.
    for (const auto &[config, g] : s.representations()) {
        EXPECT_EQ(g.path(), before.storedRepresentation(config)->path());
        EXPECT_EQ(g.leftMargin(), before.storedRepresentation(config)->leftMargin());
    }
    ASSERT_TRUE(s.canInterpolate());
    // Medium-S is not stored, so this anchor can only come from interpolation.
    EXPECT_TRUE(s.representation(mediumS, false)->rotateAnchor());
}

TEST(AnnotationData, DrawAttachmentsPerSource)
{
    SimpleSymbol s = annotatable();
    // Each list runs Ultralight, Regular, Black; the three lists hold progress, a second number
    // and the anchor fractions.
    const AttachmentMetadataSource first{{0.1f, 0.2f, 0.3f}, {0, 0, 0.1f}, {Anchor(0, 0), Anchor(0.5, 1), Anchor(1, 1)}};
    const AttachmentMetadataSource second{{1, 1, 1}, {0.5f, 0.5f, 0.5f}, {Anchor(1, 0), Anchor(1, 0), Anchor(1, 0)}};
    s.apply(std::vector<AttachmentMetadataSource>{first, second});

    for (const auto &[config, g] : s.representations())
        EXPECT_EQ(g.drawAttachmentData().size(), 2u) << config.description();
    const std::vector<AttachmentMetadata> &regular = s.storedRepresentation(regularS)->drawAttachmentData();
    // Regular takes the middle values: the anchor (0.5, 1) becomes x = 0.5 * 60 = 30 and y = cap -
    // cap = 0.
    EXPECT_EQ(regular[0], (AttachmentMetadata{0.2f, 0.0f, Anchor(30, 0)}));
    // The order of the sources is kept. Here the anchor (1, 0) lands at the full advance and the
    // full cap height.
    EXPECT_EQ(regular[1], (AttachmentMetadata{1.0f, 0.5f, Anchor(60, cap)}));
    EXPECT_EQ(s.storedRepresentation(blackS)->drawAttachmentData()[0].progress, 0.3f);
}

TEST(AnnotationData, KeyframesLimitedToEachOutline)
{
    SimpleSymbol s = annotatable();
    // Each master has one subpath: keyframes on subpath 1 are dropped everywhere.
    const Store store({{keyframe(0.5f, 0.1f, 0.6f), keyframe(0.8f, 1.1f, 1.6f)}});
    s.apply(ClipStrokeKeyframeSource{store, store, store});

    const Store kept({{keyframe(0.5f, 0.1f, 0.6f)}});
    for (const Config &c : SimpleSymbol::masterConfigurations) {
        const Glyph &g = *s.storedRepresentation(c);
        EXPECT_EQ(g.path().clipStrokeKeyframes(), kept) << c.description();
        // The contours must carry the keyframes too, not just the joined path.
        EXPECT_EQ(g.contours()[0].clipStrokeKeyframes(), kept) << c.description();
    }
    // Regular-M: the masters' keyframes interpolated onto its own outline.
    const Store &medium = s.storedRepresentation(regularM)->path().clipStrokeKeyframes();
    ASSERT_EQ(medium.count(), 1u);
    ASSERT_EQ(medium[0].size(), 1u);
    EXPECT_EQ(medium[0][0].progress, 0.5f);
    // Distances are compared with a tolerance because they pass through interpolation and
    // placement on another outline.
    EXPECT_NEAR(medium[0][0].distance0.rawValue, 0.1f, 1e-6);
    EXPECT_NEAR(medium[0][0].distance1.rawValue, 0.6f, 1e-6);
    EXPECT_TRUE(s.hasClipStrokeKeyframes());
}

TEST(AnnotationData, WholeEntries)
{
    SimpleSymbol s = annotatable();
    const SimpleSymbol before = s;

    // Nothing in the entry: nothing changes.
    s.apply(AnnotationEntry{});
    EXPECT_EQ(s.representations(), before.representations());

    AnnotationEntry entry;
    // The entry sets an anchor and one attachment but no keyframes, so the keyframe stores must
    // stay empty.
    entry.rotationAnchor = AnchorSource{Anchor(0.5, 0.5), Anchor(0.5, 0.5), Anchor(0.5, 0.5)};
    entry.drawAttachmentData = {{{0.5f, 0.5f, 0.5f}, {0, 0, 0}, {Anchor(0, 0), Anchor(0, 0), Anchor(0, 0)}}};
    s.apply(entry);
    for (const auto &[config, g] : s.representations()) {
        EXPECT_TRUE(g.rotateAnchor()) << config.description();
        EXPECT_EQ(g.drawAttachmentData().size(), 1u) << config.description();
        EXPECT_TRUE(g.path().clipStrokeKeyframes().isEmpty());
    }

    // A symbol that cannot interpolate keeps what it has.
    SimpleSymbol single("single");
    // With a single master there is nothing to interpolate between, and even that master must not
    // receive the entry's data.
    single.setRepresentation(square(40), regularS);
    const SimpleSymbol unchanged = single;
    single.apply(entry);
    EXPECT_EQ(single.representations(), unchanged.representations());
}
