// The items of the user's library that could not be read, each with its
// reason: a custom symbol whose package, record or template does not read
// (and the symbols derived from it), a collection whose record does not read
// or is missing. They are left on disk as they are; the list is what the
// window names to the user once per start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tessary {

struct DamagedItem {
    // The file or package that does not read.
    std::filesystem::path path;
    // What the user knows it by: its name when that could be read, else the
    // file's name.
    std::string name;
    // Why it does not read, in a sentence.
    std::string reason;

    friend bool operator==(const DamagedItem &, const DamagedItem &) = default;
};

class DamagedItems {
public:
    // Lists the item and logs it, unless its path is listed already (an
    // item is logged once, whatever the number of attempts to read it);
    // whether it was new.
    bool add(DamagedItem item);
    const std::vector<DamagedItem> &items() const { return items_; }
    bool empty() const { return items_.empty(); }

private:
    std::vector<DamagedItem> items_;
};

} // namespace Tessary
