#include "TessaryShared/catalogue/CatalogueData.h"

#include "TessaryShared/catalogue/CatalogueFiles.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace TessaryShared::CatalogueData {

namespace {
// Older names are followed at most this far, so a loop in the data ends.
constexpr int longestAliasChain = 64;
} // namespace

void Warnings::add(std::string line)
{
    if (lines.size() < limit)
        lines.push_back(std::move(line));
    else
        ++dropped;
}

const std::optional<std::string> &SideFile::bytes()
{
    if (!read_) {
        read_ = true;
        if (path) {
            bytes_ = CatalogueFiles::read(*path);
            std::error_code error;
            unreadable_ = !bytes_ && std::filesystem::exists(*path, error);
        }
    }
    return bytes_;
}

void SideFiles::readAll()
{
    for (SideFile *file : {&categories, &symbolCategories, &availability, &searchTerms, &keywords})
        file->bytes();
}

void Catalogue::indexRows()
{
    rowByName.clear();
    rowByScalar.clear();
    rowByName.reserve(rows.size());
    rowByScalar.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row &row = rows[i];
        rowByName.emplace(row.csv.name, static_cast<std::int32_t>(i));
        rowByScalar.emplace(row.csv.privateScalar, static_cast<std::int32_t>(i));
        row.foldedName = SymbolSearch::fold(row.csv.name);
    }
}

const Categories &Catalogue::categories() const
{
    std::call_once(categories_.once, [this] {
        if (partSource) {
            if (auto cached = partSource->categories(*this, categories_.warnings)) {
                categories_.value = std::move(*cached);
                return;
            }
            categories_.warnings = {};
        }
        categories_.value = readCategories(*this, categories_.warnings);
    });
    return categories_.value;
}

const AvailabilityTable &Catalogue::availability() const
{
    std::call_once(availability_.once, [this] {
        if (partSource) {
            if (auto cached = partSource->availability(availability_.warnings)) {
                availability_.value = std::move(*cached);
                return;
            }
            availability_.warnings = {};
        }
        availability_.value = readAvailability(sideFiles.availability, availability_.warnings);
    });
    return availability_.value;
}

const std::set<std::string> &Catalogue::tags(std::int32_t row) const
{
    return allTags()[static_cast<std::size_t>(row)];
}

const std::vector<std::set<std::string>> &Catalogue::allTags() const
{
    std::call_once(tags_.once, [this] {
        if (partSource) {
            if (auto cached = partSource->tags(rows.size(), tags_.warnings)) {
                tags_.value = std::move(*cached);
                return;
            }
            tags_.warnings = {};
        }
        tags_.value = readTags(*this, tags_.warnings);
    });
    return tags_.value;
}

const SymbolSearch::Index &Catalogue::searchIndex() const
{
    std::call_once(index_.once, [this] {
        if (partSource) {
            if (auto cached = partSource->searchIndex(rows.size())) {
                index_.value = std::move(*cached);
                return;
            }
        }
        index_.value = makeSearchIndex(*this, allTags());
    });
    return index_.value;
}

const Warnings &Catalogue::categoryWarnings() const
{
    categories();
    return categories_.warnings;
}

const Warnings &Catalogue::availabilityWarnings() const
{
    availability();
    return availability_.warnings;
}

const Warnings &Catalogue::tagWarnings() const
{
    allTags();
    return tags_.warnings;
}

void Catalogue::buildAllParts() const
{
    categories();
    availability();
    allTags();
    searchIndex();
    if (!index_.value.parts().lemmas)
        index_.value.prepareLemmas();
}

const std::vector<std::string> &Catalogue::warnings() const
{
    std::call_once(warningsOnce_, [this] {
        categories();
        availability();
        allTags();
        // The order in which the sources were always read.
        const Warnings *parts[] = {&tableWarnings,  &categories_.warnings, &availability_.warnings,
                                   &aliasWarnings,  &tags_.warnings,       &baseWarnings};
        std::size_t dropped = 0;
        for (const Warnings *part : parts) {
            for (const std::string &line : part->lines) {
                if (warnings_.size() < Warnings::limit)
                    warnings_.push_back(line);
                else
                    ++dropped;
            }
            dropped += part->dropped;
        }
        if (dropped > 0)
            warnings_.push_back("... and " + std::to_string(dropped) + " more");
    });
    return warnings_;
}

std::vector<std::int32_t> Catalogue::rowsWithNameContaining(std::string_view text) const
{
    std::call_once(namesOnce_, [this] {
        std::size_t size = 0;
        for (const Row &row : rows)
            size += row.foldedName.size() + 1;
        nameBlob_.reserve(size);
        nameStarts_.reserve(rows.size() + 1);
        for (const Row &row : rows) {
            nameStarts_.push_back(static_cast<std::uint32_t>(nameBlob_.size()));
            nameBlob_ += row.foldedName;
            nameBlob_.push_back('\n');
        }
        nameStarts_.push_back(static_cast<std::uint32_t>(nameBlob_.size()));
    });
    std::vector<std::int32_t> hits;
    if (text.empty())
        return hits;
    const char *base = nameBlob_.data();
    std::size_t position = 0;
    while (position < nameBlob_.size()) {
        const void *found = memmem(base + position, nameBlob_.size() - position, text.data(), text.size());
        if (!found)
            break;
        auto at = static_cast<std::uint32_t>(static_cast<const char *>(found) - base);
        auto next = std::upper_bound(nameStarts_.begin(), nameStarts_.end(), at);
        auto row = static_cast<std::size_t>(next - nameStarts_.begin()) - 1;
        std::uint32_t end = nameStarts_[row + 1] - 1; // the row's '\n'
        if (at + text.size() <= end) {
            hits.push_back(static_cast<std::int32_t>(row));
            position = end + 1;
        } else {
            // The hit runs into the next name (a name holding a line break).
            position = at + 1;
        }
    }
    return hits;
}

std::optional<std::int32_t> Catalogue::resolveName(std::string_view name) const
{
    std::string current(name);
    for (int step = 0; step <= longestAliasChain; ++step) {
        if (auto found = rowByName.find(current); found != rowByName.end())
            return found->second;
        auto next = aliasTargets.find(current);
        if (next == aliasTargets.end())
            return std::nullopt;
        current = next->second;
    }
    return std::nullopt;
}

std::optional<std::int32_t> Catalogue::rowOf(const std::string &name) const
{
    auto found = rowByName.find(name);
    return found == rowByName.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
}

} // namespace TessaryShared::CatalogueData
