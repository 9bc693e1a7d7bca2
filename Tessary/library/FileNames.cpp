/*
 * Finds a free name by putting a number, from 2 up, before the ending, so that a copy keeps its
 * extension. The result is not added to the list: a caller naming a batch adds each one before
 * asking for the next.
 */
#include "Tessary/library/FileNames.h"

#include <algorithm>

namespace Tessary {

namespace {

std::string_view ending(std::string_view name)
{
    for (std::string_view known : {".svg", ".png"}) {
        if (name.size() < known.size() || name.substr(name.size() - known.size()) != known)
            continue;
        std::string_view stem = name.substr(0, name.size() - known.size());
        // "@<k>x" before ".png" belongs to the ending.
        if (known == ".png" && !stem.empty() && stem.back() == 'x') {
            const std::size_t at = stem.rfind('@');
            if (at != std::string_view::npos && at + 2 < stem.size()
                && std::all_of(stem.begin() + at + 1, stem.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
                return name.substr(at);
        }
        return name.substr(stem.size());
    }
    const std::size_t dot = name.rfind('.');
    // A lone leading dot starts no ending, so a taken ".profile" becomes ".profile 2".
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

} // namespace

std::string distinctFileName(const std::string &name, const std::vector<std::string> &taken)
{
    auto isTaken = [&](const std::string &candidate) {
        return std::find(taken.begin(), taken.end(), candidate) != taken.end();
    };
    if (!isTaken(name))
        return name;
    const std::string_view end = ending(name);
    const std::string stem = name.substr(0, name.size() - end.size());
    // Ends after at most taken.size() + 1 candidates, as they all differ.
    for (std::size_t number = 2;; ++number) {
        std::string candidate = stem + " " + std::to_string(number) + std::string(end);
        if (!isTaken(candidate))
            return candidate;
    }
}

} // namespace Tessary
