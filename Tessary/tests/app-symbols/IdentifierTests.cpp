/*
 * Pins down how TskSymbol::Identifier behaves as a value that is either a system name or a custom
 * UUID: its text form, order, equality, hash, and its trip through JSON and the pasteboard. The
 * text form underlies the rest, since JSON and pasteboard data carry that same string. The tests
 * don't depend on each other; they share only two constants that spell one UUID, once as a value
 * and once as text.
 */
#include "Tessary/symbols/TskSymbol.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QMimeData>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using Tessary::TskSymbol;
using Identifier = TskSymbol::Identifier;
using Platform::Uuid;

// Must denote the same UUID as uuidText, because the cases build their input from the text and
// their expected value from this one.
const Uuid uuid = *Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const std::string uuidText = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

TEST(SymbolIdentifier, StringFormIsReadAndWritten)
{
    struct Case {
        std::string string;
        // Empty means the string must be refused; written is then never looked at.
        std::optional<Identifier> read;
        std::string written; // of what was read
    };
    // Once a string starts with exactly "custom:", the rest has to be a hyphenated UUID, and there
    // is no falling back to a system name. So "custom:" alone is refused, while "custom" followed
    // directly by the UUID is an ordinary name.
    const Case cases[] = {
        {"star.fill", Identifier::systemName("star.fill"), "star.fill"},
        {"", Identifier::systemName(""), ""},
        {"custom:" + uuidText, Identifier::customUUID(uuid), "custom:" + uuidText},
        // Lower-case digits are read, and written in upper case.
        {"custom:e621e1f8-c36c-495a-93fc-0c247a3e6e5f", Identifier::customUUID(uuid), "custom:" + uuidText},
        {"custom:", std::nullopt, ""},
        {"custom:{" + uuidText + "}", std::nullopt, ""},
        {"custom:" + uuidText + " ", std::nullopt, ""},
        {"custom:E621E1F8C36C495A93FC0C247A3E6E5F", std::nullopt, ""},
        {"custom:not-a-uuid", std::nullopt, ""},
        // The prefix test is exact: anything else is a system name.
        {"Custom:" + uuidText, Identifier::systemName("Custom:" + uuidText), "Custom:" + uuidText},
        {" custom:" + uuidText, Identifier::systemName(" custom:" + uuidText), " custom:" + uuidText},
        {"custom" + uuidText, Identifier::systemName("custom" + uuidText), "custom" + uuidText},
        // Names are kept as the text they are.
        {"tab\there\nnewline", Identifier::systemName("tab\there\nnewline"), "tab\there\nnewline"},
        {"../../etc/passwd", Identifier::systemName("../../etc/passwd"), "../../etc/passwd"},
        {std::string(100000, 'x'), Identifier::systemName(std::string(100000, 'x')), std::string(100000, 'x')},
    };
    for (const Case &c : cases) {
        // Cut to 60 characters so that the 100000-character name doesn't flood a failure message.
        SCOPED_TRACE(c.string.substr(0, 60));
        const auto read = Identifier::fromString(c.string);
        ASSERT_EQ(read, c.read);
        if (!read) {
            // The two readers report failure differently: fromString returns an empty optional,
            // decoded throws. Each refused string has to fail in both, and the error must carry
            // the whole input, prefix included.
            try {
                Identifier::decoded(c.string);
                // Reached only if decoded returns normally, which would otherwise pass unnoticed.
                ADD_FAILURE() << "no error";
            } catch (const Identifier::DecodingError &error) {
                EXPECT_EQ(error.errorCase(), Identifier::DecodingError::Case::invalidString);
                EXPECT_EQ(error.string(), c.string);
            }
            continue;
        }
        EXPECT_EQ(read->string(), c.written);
        // Reading the written form gives an equal identifier even where the text has changed, as
        // with the lower-case UUID that is written in upper case.
        EXPECT_EQ(Identifier::fromString(read->string()), read);
    }

    const Identifier custom = Identifier::customUUID(uuid);
    EXPECT_EQ(custom.kind(), Identifier::Case::customUUID);
    EXPECT_EQ(custom.customUUID(), uuid);
    EXPECT_FALSE(custom.systemName());
    const Identifier name = Identifier::systemName("a");
    EXPECT_EQ(name.kind(), Identifier::Case::systemName);
    EXPECT_EQ(name.systemName(), "a");
    EXPECT_FALSE(name.customUUID());
    // A default-made identifier is the empty system name, not a third state.
    EXPECT_EQ(Identifier(), Identifier::systemName(""));
}

TEST(SymbolIdentifier, OrderComparesDigitRunsByValueAndIgnoresCase)
{
    // The two UUIDs have their only non-zero digit at opposite ends, so comparing from the last
    // byte instead of the first would swap them.
    const Uuid low = *Uuid::fromString("00000000-0000-0000-0000-00000000000A");
    const Uuid high = *Uuid::fromString("A0000000-0000-0000-0000-000000000000");
    auto n = [](std::string name) { return Identifier::systemName(std::move(name)); };
    struct Case {
        Identifier a, b;
        // Both flags false means that neither sorts before the other, which doesn't make the two
        // equal.
        bool less;    // a < b
        bool greater; // b < a
    };
    // Plain text order would put "x10" before "x2", since '1' comes before '2'; by value 2 is less
    // than 10. In "a10b" against "a9z" the numbers decide, 10 over 9, before b and z count.
    const Case cases[] = {
        {n("x2"), n("x10"), true, false},
        {n("x9"), n("x10"), true, false},
        {n("x02"), n("x2"), false, false}, // equal values
        {n("a2b"), n("a2c"), true, false},
        {n("a10b"), n("a9z"), false, true},
        {n("circle"), n("Circle"), false, false}, // case only: neither
        {n("circle"), n("CIRCLE.fill"), true, false},
        {n("ÉCLAIR"), n("éclair"), false, false},
        {n("a"), n("b"), true, false},
        {n("B"), n("a"), false, true},
        {n(""), n("a"), true, false},
        {n("a"), n("a.fill"), true, false},
        {n("99999999999999999999999"), n("100000000000000000000000"), true, false}, // beyond 64 bits
        {n("\xff"), n("\xfe"), false, true}, // bytes that are no UTF-8 still order
        {n("zzz"), Identifier::customUUID(low), true, false},   // names first
        {Identifier::customUUID(low), n(""), false, true},
        {Identifier::customUUID(low), Identifier::customUUID(high), true, false},
        {Identifier::customUUID(high), Identifier::customUUID(high), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a.string() + " vs " + c.b.string());
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.b < c.a, c.greater);
        EXPECT_EQ(c.a > c.b, c.greater);
        // For a pair such as "circle" and "Circle" both <= and >= must hold, although == does not.
        EXPECT_EQ(c.a <= c.b, !c.greater);
        EXPECT_EQ(c.a >= c.b, !c.less);
    }

    // No two entries are equivalent in the order: std::sort may leave equivalent ones in either
    // sequence, and the expected list would no longer be unique.
    std::vector<Identifier> list{Identifier::customUUID(high), n("x10"), n("b"), n("x2"),
                                 Identifier::customUUID(low), n("A"), n("x1")};
    std::sort(list.begin(), list.end());
    std::vector<std::string> sorted;
    for (const Identifier &identifier : list)
        sorted.push_back(identifier.string());
    EXPECT_EQ(sorted, (std::vector<std::string>{"A", "b", "x1", "x2", "x10", "custom:00000000-0000-0000-0000-00000000000A",
                                                "custom:A0000000-0000-0000-0000-000000000000"}));
}

TEST(SymbolIdentifier, NamesDifferingInCaseStayDistinctInContainers)
{
    const Identifier lower = Identifier::systemName("circle"), upper = Identifier::systemName("Circle");
    // Equality is stricter than the order: it tells apart names that the order treats as
    // equivalent.
    EXPECT_NE(lower, upper);
    EXPECT_FALSE(lower < upper || upper < lower);

    const std::unordered_set<Identifier> set{lower, upper, Identifier::systemName("circle")};
    // Three insertions give two elements, as the third equals the first.
    EXPECT_EQ(set.size(), 2u);
    std::unordered_map<Identifier, int> map{{lower, 1}, {upper, 2}};
    EXPECT_EQ(map.at(lower), 1);
    EXPECT_EQ(map.at(upper), 2);

    // Ordered containers keyed by the identifier order would merge the two:
    // the default comparison is withheld.
    static_assert(!std::is_invocable_v<std::less<Identifier>, const Identifier &, const Identifier &>);

    // Equal identifiers hash alike; a name and a UUID text do not meet.
    EXPECT_EQ(std::hash<Identifier>()(Identifier::customUUID(uuid)),
              std::hash<Identifier>()(*Identifier::fromString("custom:e621e1f8-c36c-495a-93fc-0c247a3e6e5f")));
    // The kind takes part in equality, so the same 36 characters as a name and as a UUID differ.
    EXPECT_NE(Identifier::systemName(uuidText), Identifier::customUUID(uuid));
}

TEST(SymbolIdentifier, JSONAndPasteboardRoundTrip)
{
    // The quote, the backslash and the control character can't stand unescaped in a JSON string,
    // so this name tests the escaping both ways.
    for (const Identifier &identifier :
         {Identifier::systemName("star.fill"), Identifier::systemName("quote \" and \\ and \x01"),
          Identifier::systemName(""), Identifier::customUUID(uuid)}) {
        SCOPED_TRACE(identifier.string());
        const nlohmann::json json = identifier;
        ASSERT_TRUE(json.is_string());
        EXPECT_EQ(json.get<std::string>(), identifier.string());
        EXPECT_EQ(json.get<Identifier>(), identifier);

        // A new item for each identifier; a name format left over from an earlier one would break
        // the hasFormat check for the UUID.
        QMimeData item;
        ASSERT_TRUE(Tessary::addToPasteboardItem(item, identifier));
        const QString identifierType = Tessary::symbolIdentifierPasteboardType().mimeType();
        const QString nameType = Tessary::systemSymbolNamePasteboardType().mimeType();
        EXPECT_EQ(Tessary::identifierFromPasteboardData(item.data(identifierType)), identifier);
        // Only system names travel as the IDE's plain-text name.
        EXPECT_EQ(item.hasFormat(nameType), identifier.systemName().has_value());
        if (const auto name = identifier.systemName()) {
            // The name is stored bare, whereas the identifier format holds a JSON string with its
            // quotes.
            EXPECT_EQ(item.data(nameType).toStdString(), *name);
        }
    }
    EXPECT_EQ(Tessary::pasteboardData(Identifier::customUUID(uuid)).toStdString(), "\"custom:" + uuidText + "\"");
    EXPECT_EQ(Tessary::symbolIdentifierPasteboardType().identifier, "com.orthane.Tessary.symbol-identifier");

    // Bad pasteboard data: no JSON, no string, or no identifier.
    EXPECT_THROW(Tessary::identifierFromPasteboardData("not json"), nlohmann::json::exception);
    // The brackets balance, so the depth alone is the reason for refusal, and it must surface as
    // an exception rather than exhaust the stack.
    EXPECT_THROW(Tessary::identifierFromPasteboardData(QByteArray(100000, '[') + QByteArray(100000, ']')),
                 nlohmann::json::parse_error)
        << "nested deeper than any reader takes";
    // These are valid JSON of the wrong type, hence type_error instead of parse_error.
    for (const char *data : {"42", "[\"star\"]", "{\"name\":\"star\"}", "null"})
        EXPECT_THROW(Tessary::identifierFromPasteboardData(data), nlohmann::json::type_error) << data;
    try {
        // A proper JSON string whose text is no identifier: the error comes from the identifier's
        // own decoding and holds the text without the JSON quotes.
        Tessary::identifierFromPasteboardData("\"custom:1234\"");
        ADD_FAILURE() << "no error";
    } catch (const Identifier::DecodingError &error) {
        EXPECT_EQ(error.string(), "custom:1234");
    }

    // A list (as collection files keep them) fails as a whole on one bad entry.
    const nlohmann::json list = nlohmann::json::parse(R"(["a", "custom:)" + uuidText + R"(", "custom:"])");
    // The first two entries are valid; the error of the third passes through the vector
    // conversion, so no shortened list comes back.
    EXPECT_THROW(list.get<std::vector<Identifier>>(), Identifier::DecodingError);

    // A name that is no UTF-8 cannot be put on the pasteboard, and nothing is written.
    QMimeData item;
    EXPECT_FALSE(Tessary::addToPasteboardItem(item, Identifier::systemName("bad \xff")));
    // Also rules out that the plain-text name was added before the JSON form failed.
    EXPECT_TRUE(item.formats().isEmpty());
}

} // namespace
