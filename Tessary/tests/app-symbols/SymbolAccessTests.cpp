/*
 * Checks how a symbol's access level turns into a use notice, and how titles reach the string
 * table. The access test compares what SymbolAccess::make derives from fixture symbols, then
 * repeats it on a one-row catalogue whose restriction has no text. The text test first runs
 * without a QCoreApplication, then creates one and installs a translator, so the order of its
 * steps matters.
 */
#include "SymbolFixture.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/SymbolAccess.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

using namespace Tessary;

TEST(SymbolAccess, FollowsTheAccessLevel)
{
    using Restriction = SymbolAccess::UseRestriction;
    struct Case {
        TskSymbolPtr symbol;
        std::optional<SymbolAccess> access;
    };
    // An empty optional expects no access at all, which differs from access that is not
    // modifiable: "heart" gives false plus a notice, while "eye" gives nothing.
    const Case cases[] = {
        {TskSymbol::placeholder(), SymbolAccess{true, std::nullopt}},
        {SymbolFixture::symbol("circle"), SymbolAccess{true, std::nullopt}},
        {SymbolFixture::symbol("heart"),
         SymbolAccess{false, Restriction{"Usage Restrictions",
                                         "This symbol may not be modified and may be used only to refer to favourites, "
                                         "a sample restriction.",
                                         "info.circle.fill"}}},
        {SymbolFixture::symbol("eye"), std::nullopt},
        {SymbolFixture::symbol("lock"), std::nullopt},
        {SymbolFixture::symbol("secret.placeholder"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.symbol->name());
        EXPECT_EQ(SymbolAccess::make(*c.symbol), c.access);
    }

    // Without a text of its own the notice shows the generic one.
    const std::string csv = "name,privateScalar,accessLevel,isReadyForAPI,mirrorForRTL\n"
                            "kept,10004C,publicNonModifiable,true,false\n";
    // The CSV has no useRestrictionsDescription column, so the row "kept" can only show the
    // generic sentence.
    const ParsedFont font = SymbolFixture::parse(SymbolFixture::reader(SymbolFixture::options(csv)));
    const auto access = SymbolAccess::make(*font.allSymbols().front());
    ASSERT_TRUE(access && access->useRestriction);
    EXPECT_FALSE(access->isModifiable);
    EXPECT_EQ(access->useRestriction->information, "This symbol may not be modified.");
}

TEST(LocalizedText, UsesTheStringTableAndFallsBackToTheKey)
{
    const SymbolVariant::Script hebrew{"Hebrew", "he"};
    // Without an application or an entry the text is shown as it was given.
    EXPECT_EQ(localizedTitle(hebrew), "Hebrew");
    // The byte 0xFF never occurs in valid UTF-8, so a fallback that went through QString would
    // change it; the key must come back byte for byte.
    EXPECT_EQ(localized("no such entry \xff", "comment"), "no such entry \xff");
    // The explicit length 8 counts the NUL, which a plain C string would end at.
    EXPECT_EQ(localized(std::string_view("with\0nul", 8), "comment"), std::string("with\0nul", 8));

    int argc = 1;
    char name[] = "tests";
    char *argv[] = {name};
    QCoreApplication application(argc, argv);
    struct Table final : QTranslator {
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            if (std::string(context) == "Tessary" && std::string(source) == "Hebrew")
                return QStringLiteral("Hébreu");
            // A null QString tells Qt that this table has no entry, which is what "Thai" gets
            // below.
            return {};
        }
        // A QTranslator with no loaded file reports itself empty, so the override declares that
        // this one has entries.
        bool isEmpty() const override { return false; }
    } table;
    QCoreApplication::installTranslator(&table);
    EXPECT_EQ(localizedTitle(hebrew), "Hébreu");
    EXPECT_EQ(localizedTitle(SymbolVariant::Script{"Thai", "th"}), "Thai");
    EXPECT_EQ(localized("no such entry \xff", "comment"), "no such entry \xff");
    QCoreApplication::removeTranslator(&table);
}

} // namespace
