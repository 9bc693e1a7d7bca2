// SVG documents as designers hand them in: parsing, the node tree, geometry,
// the style sheet and writing back.
#include "platform/svg/SvgDocument.h"
#include "fuzz/support/FuzzSupport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Platform;
    SvgParseError error;
    auto document = SvgDocument::parse(Fuzz::text(data, size), &error);
    if (!document)
        return 0;
    (void)document->canvasSize();
    SvgNode *root = document->root();
    if (!root)
        return 0;
    (void)root->boundingBox();
    (void)root->compoundPath(GkAffineTransformIdentity);
    // Handles a node on its enter event only, so the walk's other events do not repeat the work.
    root->walk([&](SvgNode &node, SvgWalkEvent event, bool &) {
        if (event != SvgWalkEvent::enter)
            return;
        (void)node.shapePath();
        (void)node.documentTransform();
        // Both readings run whatever the attribute's name, so number and transform parsing also
        // meet text not meant for them.
        for (const SvgAttribute &attribute : node.attributes()) {
            (void)attribute.numbers();
            (void)attribute.transformValue();
        }
        if (auto classes = node.attribute(SvgAtom::classAttribute())) {
            std::string_view rest = *classes;
            while (!rest.empty()) {
                // Splits the class list at spaces: "a  b" gives "a", an empty name that is
                // skipped, then "b". With no space left, substr takes the whole rest, and rest
                // becomes empty, which ends the loop.
                size_t blank = rest.find(' ');
                std::string_view name = rest.substr(0, blank);
                if (!name.empty())
                    (void)document->namedStyle("." + std::string(name));
                rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
            }
        }
    });
    // What was read writes back as a document that reads again.
    const std::string written = document->write();
    // Checks only that the text parses, not that both documents are equal.
    if (!SvgDocument::parse(written))
        std::abort();
    return 0;
}
