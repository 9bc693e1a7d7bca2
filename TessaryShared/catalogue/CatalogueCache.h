// A compact index of an opened catalogue, kept between runs: the metadata
// store's rows and parts, the search index with its prepared lemmas, and the
// entries of the font's annotation table, in one file read through one
// mapping. Internal to the catalogue.
//
// The file is outside input. Every read is checked against its bounds, each
// section carries a checksum that is checked before the section is used, and
// a file that is missing, short, damaged, foreign or made from other sources
// (its key differs) is not used. A section found damaged later falls back to
// the sources and the file is dropped, so the next run writes a new one.
// Files are written whole under a temporary name and then renamed: readers
// see an old file or a new one, never part of one, and two writers at once
// both succeed.
#pragma once

#include "TessaryShared/catalogue/AnnotationEntries.h"
#include "TessaryShared/catalogue/CatalogueData.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace TessaryShared::CatalogueCache {

using Digest = std::array<std::uint8_t, 32>;

// What an index is made from, hashed into a digest.
class KeyBuilder {
public:
    KeyBuilder();
    ~KeyBuilder();
    KeyBuilder(const KeyBuilder &) = delete;
    KeyBuilder &operator=(const KeyBuilder &) = delete;

    void add(std::string_view label, std::string_view bytes);
    // A file's path, size, times and identity; "missing" when it is none.
    void addFile(std::string_view label, const std::optional<std::filesystem::path> &file);
    // A file's bytes; "missing" when it is none or cannot be read.
    void addContent(std::string_view label, const std::optional<std::filesystem::path> &file);
    // A file's size and modification time, which installing and copying with
    // times kept leave alike wherever it lies; "missing" when it is none.
    void addInstalledFile(std::string_view label, const std::optional<std::filesystem::path> &file);
    Digest digest() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// This build of the program: its version and the build identifier of its code.
const std::string &programIdentity();
// This build of the catalogue's code: a digest of its sources and of the
// settings it was built with, the same in every program of one build (the
// application, the tool and the build-time index maker).
const std::string &buildIdentity();

// Where an index lies: in the user's cache folder, where a damaged file is
// removed so that the next run writes it again, or in the application
// bundle, which is never changed.
enum class Place { userCache, bundle };

class File;

// An opened index whose key matched.
class Opened {
public:
    // The catalogue, its lazy parts read from the file; its side files are
    // those of `sideFiles` (read only if a part must be made from them after
    // all). None when the file's rows cannot be read.
    std::shared_ptr<CatalogueData::Catalogue> catalogue(const CatalogueData::SideFiles &sideFiles) const;
    // The annotation entries, pointing into the file; none when their list
    // cannot be read. Each entry's text is to be checked (intact()) before use.
    const std::optional<AnnotationEntries> &annotations() const;
    // Removes the file (a damaged text was found): the next run writes it again.
    void drop() const;

    std::shared_ptr<const File> file;
};

// The index in `file` when its key is `key` and it can be read; none otherwise.
std::optional<Opened> open(const std::filesystem::path &file, const Digest &key, Place place = Place::userCache);
// A bundle's index in `file` when it can be read and either its sources are
// as they were written (`sourcesKey`, of their sizes and times, is the one
// it holds) or its key is `key()` (of their contents, made only then).
std::optional<Opened> openBundled(const std::filesystem::path &file, const Digest &sourcesKey,
                                  const std::function<Digest()> &key);

// Writes the index of a catalogue (every part built) and its font's
// annotation entries; false when it cannot be written. A user's index is
// private to the user; a bundle's is readable by everyone.
// A bundle's index holds `sourcesKey` too.
bool write(const std::filesystem::path &file, const Digest &key, const CatalogueData::Catalogue &catalogue,
           const AnnotationEntries &annotations, Place place = Place::userCache,
           const std::optional<Digest> &sourcesKey = std::nullopt);

// An index read from bytes as a fuzzer gives them, with no key check: the
// store of its rows with every part read (from the index where it can be,
// else as an empty part), after a few annotations are decoded; none when
// the header or the rows are refused.
std::optional<SymbolMetadataStore> readAll(std::string_view bytes);
// The bytes with every checksum made to match what it covers, so that a
// fuzzer's changes reach the readers of the sections.
std::string resealed(std::string_view bytes);

} // namespace TessaryShared::CatalogueCache
