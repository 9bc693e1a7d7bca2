// The reader's lookups over real templates (exported, written by older
// versions, damaged, hand-drawn): the identifier index finds what a walk of
// the tree finds, from the root and from every node below it; the symbol
// read whole is the one stored a configuration at a time; what a reader keeps
// between its steps changes none of them.
#include "VexillaLib/templates/SymbolTemplate.h"
#include "VexillaLib/templates/TemplateReader.h"
#include "platform/svg/SvgDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace TemplateLookupTests {

using namespace VexillaLib;
using Platform::SvgDocument;
using Platform::SvgIdentifierIndex;
using Platform::SvgNode;
namespace fs = std::filesystem;

struct TemplateFile {
    std::string name;
    std::string data;
};

// Every template the sources hold: fuzzing seeds (damaged ones and every
// template version among them), the reader's own fixtures and the import's.
std::vector<TemplateFile> templateFiles()
{
    std::vector<TemplateFile> files;
    for (const char *folder : {"fuzz/svg_symbol/seeds", "fuzz/svg_symbol/regressions", "fuzz/template_validation/seeds",
                               "VexillaLib/tests/templates/fixtures", "VexillaLib/tests/templates/fixtures/inkscape",
                               "Tessary/tests/area-import/templates", "Tessary/resources/badges"}) {
        const fs::path path = fs::path(TESSARY_SOURCE_DIR) / folder;
        if (!fs::is_directory(path))
            continue;
        for (const fs::directory_entry &entry : fs::directory_iterator(path)) {
            if (entry.path().extension() != ".svg")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back({std::string(folder) + "/" + entry.path().filename().string(),
                             std::string((std::istreambuf_iterator<char>(in)), {})});
        }
    }
    std::sort(files.begin(), files.end(), [](const TemplateFile &a, const TemplateFile &b) { return a.name < b.name; });
    return files;
}

std::vector<SvgNode *> nodesOf(SvgNode &top)
{
    std::vector<SvgNode *> nodes;
    top.walk([&](SvgNode &n, Platform::SvgWalkEvent event, bool &) {
        if (event == Platform::SvgWalkEvent::enter)
            nodes.push_back(&n);
    });
    return nodes;
}

// From every node, every identifier of the document and some no node has:
// the index answers as the walk does. The number of lookups that found a node.
size_t expectIndexFindsAsTheWalk(SvgNode &top, const std::string &name)
{
    const std::vector<SvgNode *> nodes = nodesOf(top);
    std::set<std::string> identifiers{"", "missing", "Regular-S-missing"};
    for (const SvgNode *n : nodes)
        if (auto id = n->identifier())
            identifiers.insert(std::string(*id));
    const SvgIdentifierIndex index(top);
    size_t found = 0;
    for (const std::string &id : identifiers) {
        EXPECT_EQ(index.find(id), top.findIdentifier(id)) << name << ": " << id;
        for (const SvgNode *n : nodes) {
            SvgNode *expected = n->findIdentifier(id);
            EXPECT_EQ(index.find(*n, id), expected) << name << ": " << id << " below " << n->elementName();
            found += expected != nullptr;
        }
    }
    return found;
}

TEST(TemplateLookup, IndexFindsWhatTheWalkFindsInEveryTemplate)
{
    const std::vector<TemplateFile> files = templateFiles();
    ASSERT_GT(files.size(), 20u);
    for (const TemplateFile &file : files) {
        std::unique_ptr<SvgDocument> doc = SvgDocument::parse(file.data);
        if (!doc)
            continue; // not XML: nothing to look up
        EXPECT_GT(expectIndexFindsAsTheWalk(*doc->root(), file.name), 0u) << file.name;
        // An index over a subtree reads only that subtree.
        for (size_t i = 0; i < doc->root()->childCount(); ++i)
            if (SvgNode *child = doc->root()->child(i); child->childCount() > 0)
                expectIndexFindsAsTheWalk(*child, file.name + " child " + std::to_string(i));
    }
}

// The cases a walk settles by its order: an identifier used twice (the first
// in document order wins, even when the second lies shallower), one nested
// within a node of the same identifier, the top node's own identifier (never
// found: the search is below it), empty identifiers.
TEST(TemplateLookup, IndexKeepsTheWalksOrderWhereIdentifiersRepeat)
{
    const std::unique_ptr<SvgDocument> doc = SvgDocument::parse(R"(<svg id="top">
  <g id="a"><g id="deep"><rect id="twice" width="1" height="1"/><g id="a"><path id="inner"/></g></g></g>
  <rect id="twice" width="2" height="2"/>
  <g id=""><g id="top"/></g>
  <g><circle id="a" r="1"/><text id="inner">t</text></g>
</svg>)");
    ASSERT_TRUE(doc);
    expectIndexFindsAsTheWalk(*doc->root(), "repeats");
    const SvgIdentifierIndex index(*doc->root());
    EXPECT_EQ(index.find("twice")->attributes().text(Platform::SvgAtom::intern("width")), "1");
    EXPECT_EQ(index.find(*index.find("a"), "a")->childCount(), 1u);
    EXPECT_EQ(index.find(*index.find("a"), "twice"), index.find("twice"));
    EXPECT_EQ(index.find(*index.find("deep"), "deep"), nullptr);
    EXPECT_EQ(index.find("top")->elementName(), "g");
    EXPECT_EQ(index.find("")->childCount(), 1u);
    // A node from another tree is looked up in its own.
    const std::unique_ptr<SvgDocument> other = SvgDocument::parse(R"(<svg><g id="x"><g id="y"/></g></svg>)");
    ASSERT_TRUE(other);
    const SvgNode &x = *other->root()->findIdentifier("x");
    EXPECT_EQ(index.find(x, "y"), x.findIdentifier("y"));
    EXPECT_EQ(index.find(x, "twice"), nullptr);
}

// The symbol read whole, against its glyphs read and stored one
// configuration at a time (the mutator and canAnnotate rebuilt after each).
TEST(TemplateLookup, SymbolReadWholeIsTheOneStoredConfigurationByConfiguration)
{
    size_t read = 0;
    for (const TemplateFile &file : templateFiles()) {
        std::optional<SVGTemplateReader> reader;
        try {
            reader = SVGTemplateReader::fromData(file.data);
        } catch (const TemplateValidationError &) {
            continue;
        }
        const Symbol whole = reader->symbol();
        const SimpleSymbol *simple = whole.simple();
        if (!simple)
            continue;
        ++read;
        SimpleSymbol stepwise(reader->descriptiveName());
        for (const Symbol::Configuration &configuration : Symbol::Configuration::publicConfigurations())
            stepwise.setRepresentation(reader->glyph(configuration), configuration);
        stepwise.defaults = SVGTemplateReader::defaults(reader->document());
        EXPECT_EQ(simple->name, stepwise.name) << file.name;
        EXPECT_EQ(simple->representations(), stepwise.representations()) << file.name;
        EXPECT_EQ(simple->canAnnotate, stepwise.canAnnotate) << file.name;
        EXPECT_EQ(simple->canInterpolate(), stepwise.canInterpolate()) << file.name;
        EXPECT_EQ(simple->defaults, stepwise.defaults) << file.name;
    }
    EXPECT_GT(read, 10u);
}

// A reader keeps the outlines and boxes it has made: its checks and its
// symbol come out the same whichever it is asked for first.
TEST(TemplateLookup, ChecksAndSymbolDoNotDependOnWhatWasReadBefore)
{
    size_t read = 0;
    for (const TemplateFile &file : templateFiles()) {
        std::optional<SVGTemplateReader> checkedFirst, readFirst;
        try {
            checkedFirst = SVGTemplateReader::fromData(file.data);
            readFirst = SVGTemplateReader::fromData(file.data);
        } catch (const TemplateValidationError &) {
            continue;
        }
        ++read;
        const TemplateValidationResult checked = checkedFirst->validate();
        const Symbol symbol = readFirst->symbol();
        const SimpleSymbol *simple = symbol.simple();
        EXPECT_EQ(readFirst->validate(), checked) << file.name;
        const Symbol symbolAfterChecks = checkedFirst->symbol();
        ASSERT_EQ(simple != nullptr, symbolAfterChecks.simple() != nullptr) << file.name;
        if (simple)
            EXPECT_EQ(simple->representations(), symbolAfterChecks.simple()->representations()) << file.name;
    }
    EXPECT_GT(read, 10u);
}

} // namespace TemplateLookupTests
