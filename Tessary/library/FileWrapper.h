// The in-memory image of one item of the file system: a regular file with its
// bytes, or a directory holding named children. The file store reads an item
// into a wrapper and writes a wrapper back as a whole, atomically.
//
// Reading never follows symbolic links: a link inside a directory is left
// out, and an item that is itself a link does not read; a file larger than
// 16 MB does not read either. Writing replaces the
// item in one step (a sibling temporary, then a rename or an exchange), so a
// reader sees the old item or the new one, never a half.
#pragma once

#include "Tessary/symbols/ApplicationError.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace Tessary {

class FileWrapper {
public:
    enum class Kind { regularFile, directory };

    // A regular file holding these bytes.
    static FileWrapper file(std::string contents);
    // A directory holding these children, by file name.
    static FileWrapper directory(std::map<std::string, FileWrapper> children = {});

    Kind kind() const { return kind_; }
    bool isRegularFile() const { return kind_ == Kind::regularFile; }
    bool isDirectory() const { return kind_ == Kind::directory; }
    // The bytes of a regular file; empty for a directory.
    const std::string &contents() const { return contents_; }
    const std::map<std::string, FileWrapper> &children() const { return children_; }
    // The child of that name; null when there is none.
    const FileWrapper *child(const std::string &name) const;

    friend bool operator==(const FileWrapper &, const FileWrapper &) = default;

private:
    Kind kind_ = Kind::regularFile;
    std::string contents_;
    std::map<std::string, FileWrapper> children_;
};

// Why an item could not be read or written.
class FileWrapperError : public Tessary::Error {
public:
    explicit FileWrapperError(const std::string &what, std::error_code code = {})
        : Tessary::Error(what), code_(code) {}
    // The system's reason, when the system gave one.
    const std::error_code &code() const { return code_; }
    // The system's reason, for the user.
    std::optional<std::string> errorDescription() const override
    {
        return code_ ? std::optional(code_.message()) : std::nullopt;
    }

private:
    std::error_code code_;
};

// Reads the item at path: a regular file, or a directory with its regular
// files and subdirectories (links and special files left out). Throws
// FileWrapperError when the item is missing, a link, larger than 16 MB or
// unreadable.
FileWrapper readFileWrapper(const std::filesystem::path &path);

// Replaces the item at path by the wrapper: written beside it under a hidden
// temporary name, synced, then put in place (a directory by exchanging it
// with the old one), the folder synced and the old item removed. Child names
// must be plain file names. Throws FileWrapperError; the old item is then
// left as it was.
void writeFileWrapperAtomically(const std::filesystem::path &path, const FileWrapper &wrapper);

// Puts a regular file holding the bytes at path in one step, for a file the
// user chose the place of (an export): the bytes are written and synced into
// a file of the folder that has no name yet, so that a write cut short, by
// a kill as by a full disk, leaves nothing in the folder; that file is then
// linked in place, or, over an existing file or link, linked under a hidden
// temporary name and renamed over it. Where the folder's file system has no
// unnamed files, it is written as writeFileWrapperAtomically() writes a file.
// Throws FileWrapperError; the old item is then left as it was.
void writeFileAtomically(const std::filesystem::path &path, const std::string &contents);

// Removes the temporaries that writes of processes no longer running left in
// folder, and puts back an item that such a write had moved aside and not yet
// replaced.
void removeLeftoverTemporaries(const std::filesystem::path &folder);
// The same from the hidden names of the folder's listing that the caller
// has read already; the names of the items it put back.
std::vector<std::string> removeLeftoverTemporaries(const std::filesystem::path &folder,
                                                   const std::vector<std::string> &hiddenNames);

// Whether name can stand as one child of a directory: not empty, no "/" or
// NUL, not "." or "..", not starting with ".".
bool isPlainFileName(const std::string &name);

} // namespace Tessary
