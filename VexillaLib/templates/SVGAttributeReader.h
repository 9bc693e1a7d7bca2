// Readers of template node attributes and named styles. None fails or logs:
// absent or unreadable values give the defaults stated.
#pragma once

#include "VexillaLib/layers/BaseInfo.h"
#include "VexillaLib/layers/GradientType.h"
#include "VexillaLib/layers/LayerInfo.h"
#include "VexillaLib/layers/StyleDeclarations.h"
#include "VexillaLib/paths/AttachmentMetadata.h"
#include "VexillaLib/paths/SubpathInfo.h"
#include "platform/svg/SvgDocument.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VexillaLib::SVGAttributeReader {

// Interned names of the custom properties, made once.
namespace Names {
Platform::SvgAtom clearBehind();
Platform::SvgAtom variableThreshold();
Platform::SvgAtom variableDraw();
Platform::SvgAtom indices();
Platform::SvgAtom clipStrokeIndices();
Platform::SvgAtom motionGroup();
Platform::SvgAtom alwaysPulses();
Platform::SvgAtom alwaysRotates();
Platform::SvgAtom alwaysBreathes();
Platform::SvgAtom alwaysWiggles();
Platform::SvgAtom alwaysBounces();
Platform::SvgAtom fillAction();
Platform::SvgAtom layerTags();
Platform::SvgAtom clipStrokeKeyframes(); // "data-clipstroke-keyframes"
Platform::SvgAtom clipStrokeAttachments();
Platform::SvgAtom gradientType();
Platform::SvgAtom gradientSizeToLayer();
Platform::SvgAtom drawData(); // "data-d"
} // namespace Names

std::vector<Platform::SvgNode *> children(const Platform::SvgNode &node);
// The class attribute split at every single blank, empty names kept.
std::vector<std::string> classNames(const Platform::SvgNode &node);
// Base 10, one optional sign, nothing else; overflow gives none.
std::optional<long long> integer(std::string_view text);
// One finite number, the whole text, C locale, no leading blank.
std::optional<double> number(Platform::SvgAtom name, const Platform::SvgAttributeMap &map);
std::optional<double> opacity(const Platform::SvgAttributeMap &map);
// "1", "true", "yes" in any letter case.
bool isTrue(std::optional<std::string_view> text);
bool clearBehind(const Platform::SvgAttributeMap &map);
// A number in 0...1 as a whole percentage.
std::optional<int> variableThreshold(const Platform::SvgAttributeMap &map);
// Exactly two numbers in 0...1.
std::optional<VariableDrawRange> variableDrawRange(const Platform::SvgAttributeMap &map);
// Split at blanks, empty parts dropped, CSS escapes undone.
std::set<std::string> layerTags(const Platform::SvgAttributeMap &map);
// "-tessary-indices" paired by position with "-tessary-clipstroke-indices".
std::vector<SubpathInfo> subpathIndices(const Platform::SvgAttributeMap &map);
std::vector<intptr_t> clipStrokeIndices(const Platform::SvgAttributeMap &map);
std::vector<ClipStrokeAttachment> clipStrokeAttachments(const Platform::SvgAttributeMap &map);
std::optional<GradientType> gradientType(const Platform::SvgAttributeMap &map);
// "0" then groups of progress, start progress, x, y; none when the first token is not 0.
std::optional<std::vector<AttachmentMetadata>> drawAttachmentData(std::string_view text);

// Walks the node's subtree in document order, calling the visitor at every
// enter and leave with the node's full transform (its own and every ancestor's).
void forEachShape(Platform::SvgNode &node,
                  const std::function<void(Platform::SvgNode &, Platform::SvgWalkEvent, const GkAffineTransform &)> &visitor);

// The layer model reads named styles as plain declarations.
StyleDeclarations declarations(const Platform::SvgAttributeMap &map);
NamedStyleLookup namedStyleLookup(const Platform::SvgDocument &document);

} // namespace VexillaLib::SVGAttributeReader
