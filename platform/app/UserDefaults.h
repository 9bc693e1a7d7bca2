// The application's user defaults: typed values under string keys, kept in
// the JSON file "<folder>/<name>.json" (by default
// "$XDG_CONFIG_HOME/com.orthane.Tessary/UserDefaults.json").
//
// Values keep their types across launches: integers and doubles stay apart
// (20 and 20.0), as do booleans, strings, arrays and dictionaries. A getter
// answers with the stored value, else the registered default, and gives
// nullopt for a missing key or a value of another type; text is never read
// as a number. A file that cannot be read or parsed is moved aside to
// "<name>.json.corrupt" and the defaults are used.
//
// Changes are written together: once per turn of the main loop
// (platform/app/MainLoop.h), at flush(), when the application quits and when
// the store is destroyed, each time through an atomic replacement of the file.
//
// Create and destroy a store on the main thread; reading and setting values
// is safe from any thread.
#pragma once

#include "platform/app/Publisher.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace Platform {

class UserDefaults {
public:
    using Value = nlohmann::json;

    static constexpr std::string_view standardName = "UserDefaults";
    // "$XDG_CONFIG_HOME/<applicationIdentifier>", from the platform's
    // configuration folder.
    static std::filesystem::path standardFolder(std::string_view applicationIdentifier = "com.orthane.Tessary");

    // Reads "<folder>/<name>.json"; a missing file is an empty store.
    explicit UserDefaults(std::filesystem::path folder = standardFolder(), std::string_view name = standardName);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    const std::filesystem::path &filePath() const { return file_; }

    // Values answered for keys without a stored value; never written.
    void registerDefaults(const Value::object_t &defaults);

    std::optional<Value> object(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    // An integer, or a double truncated toward zero when it fits.
    std::optional<std::int64_t> integer(std::string_view key) const;
    // Any number, as a double.
    std::optional<double> number(std::string_view key) const;
    std::optional<Value> array(std::string_view key) const;
    std::optional<Value> dictionary(std::string_view key) const;

    // Stores the value; null removes the key. A value the file cannot hold
    // (a number that is not finite, text or a key that is not UTF-8, nesting
    // deeper than 200 levels) is refused: false, and nothing changes.
    bool set(std::string_view key, Value value);
    void removeObject(std::string_view key);

    // Writes the changes not yet written; false when the file could not be
    // written (the changes stay pending).
    bool flush();

    // Sent after the value that key answers with changed.
    const Subject<> &didChange(std::string_view key) const;

private:
    std::optional<Value> lookup(std::string_view key) const;
    std::optional<Value> lookupLocked(std::string_view key) const;
    // Runs change under the lock; it lists the keys it touched and answers
    // whether the stored values changed. Then schedules the write and tells
    // the subscribers of keys whose value changed.
    void update(const std::function<bool(std::vector<std::string> &keys)> &change);
    void scheduleWrite();
    void read();
    bool writeLocked();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    Value::object_t stored_;
    Value::object_t registered_;
    bool dirty_ = false;
    bool writePosted_ = false;
    bool readOnly_ = false; // an unreadable file could not be moved aside
    mutable std::map<std::string, std::unique_ptr<Subject<>>, std::less<>> subjects_;
    std::unique_ptr<QObject> quitHook_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0); // for the posted write
};

} // namespace Platform
