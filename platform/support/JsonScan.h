// JSON text read without building values. One pass checks a whole text;
// afterwards its values are reached as pieces of the text, so a reader takes
// only the members it needs and keeps the document's order in linear time.
//
// The grammar is RFC 8259 as the JSON library reads it: strings must be valid
// UTF-8 without raw control characters, with complete surrogate pairs in
// escapes; numbers must fit a double; a UTF-8 byte-order mark at the start is
// skipped; only blanks, tabs and line breaks surround tokens. Nesting depth is
// not limited (the check keeps its own stack).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::JsonScan {

enum class Kind { object, array, string, number, boolean, null };

// A value of a checked text: its own text, from its first to its last byte.
class Value {
public:
    Kind kind() const;
    bool isObject() const { return kind() == Kind::object; }
    bool isArray() const { return kind() == Kind::array; }
    bool isString() const { return kind() == Kind::string; }
    std::string_view text() const { return text_; }

private:
    friend std::optional<Value> parse(std::string_view text);
    friend struct Cursor;
    explicit Value(std::string_view text) : text_(text) {}
    std::string_view text_;
};

struct Member {
    std::string key;
    Value value;
};

// The value of a whole text; none when the text is not JSON.
std::optional<Value> parse(std::string_view text);

// An object's members in document order, repeated keys included; nothing for
// other kinds.
std::vector<Member> members(Value object);
// Each key once, in the order of its first appearance, with its last value:
// how the JSON library keeps an object whose keys repeat.
std::vector<Member> uniqueMembers(Value object);
// The last value of a key; none when the object lacks it or the value is no object.
std::optional<Value> member(Value object, std::string_view key);
// An array's elements in order; nothing for other kinds.
std::vector<Value> elements(Value array);
// The text a string value stands for; none for other kinds.
std::optional<std::string> string(Value value);
// The strings of an array, other elements skipped; nothing for other kinds.
std::vector<std::string> strings(Value array);

} // namespace Platform::JsonScan
