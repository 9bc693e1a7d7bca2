/*
 * Keeps typed values in memory in two layers, stored_ over registered_, and saves the stored layer
 * to a JSON file. Getters copy a value out under mutex_ and then check its type. set() and
 * registerDefaults() go through update(), which applies the change under the lock, compares what
 * each observed key answered before and after, and notifies once the lock is released. Changes to
 * stored_ set dirty_ and post one write to the main loop; flush() writes at once. Functions ending
 * in Locked expect the caller to hold mutex_, which is not recursive.
 */
#include "platform/app/UserDefaults.h"

#include "platform/app/MainLoop.h"
#include "platform/support/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace Platform {

namespace {

using Value = UserDefaults::Value;

// Arrays and dictionaries nested deeper in a value are refused when set and
// make a file unusable, so that everything written reads back.
constexpr int maxDepth = 200;

const Logger &logger()
{
    static const Logger log("com.orthane.Tessary", "general");
    return log;
}

// Goes through the file name encoding, so that Qt opens the same file that std::filesystem names.
QString qtPath(const fs::path &path) { return QFile::decodeName(QByteArray::fromStdString(path.native())); }

// depth: the arrays and dictionaries around value.
bool finiteAndShallow(const Value &value, int depth)
{
    if (value.is_number_float())
        return std::isfinite(value.get<double>());
    if (value.is_array() || value.is_object()) {
        // The outermost container has depth 0, so 200 nested arrays pass and the 201st is refused.
        // Stopping here also bounds the recursion of the dump() in storable().
        if (depth >= maxDepth)
            return false;
        for (const auto &element : value)
            if (!finiteAndShallow(element, depth + 1))
                return false;
    }
    return true;
}

// Numbers the file writes as null, and text it cannot write, are refused.
bool storable(const std::string &key, const Value &value)
{
    if (!finiteAndShallow(value, 0))
        return false;
    // Key and value are dumped together, since dump() throws on invalid UTF-8 in either one.
    try {
        (void)Value{{key, value}}.dump();
    } catch (const Value::exception &) {
        return false; // text that is not UTF-8
    }
    return true;
}

// Same type and same value: 1 and 1.0 differ here, unlike Value's ==.
bool identical(const std::optional<Value> &a, const std::optional<Value> &b)
{
    // Two missing values are identical; a missing and a present one are not.
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->dump() == b->dump();
}

// Leaves the parser as an exception, and read() uses its message as the logged reason.
struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels") {}
};

// The stored values of a file's text; throws on anything but an object of
// values at most maxDepth deep.
Value::object_t parseStore(const std::string &text)
{
    // depth: the containers open around the one starting (the root's is 0).
    const Value::parser_callback_t limitDepth = [](int depth, Value::parse_event_t event, Value &) {
        const bool starts = event == Value::parse_event_t::object_start || event == Value::parse_event_t::array_start;
        // The file's root object adds a level around each value: a value's outermost container
        // starts at depth 1 and its 200th at depth 200. The limit therefore matches
        // finiteAndShallow(), which counts from 0 without the root.
        if (starts && depth > maxDepth)
            throw TooDeep();
        return true;
    };
    Value root = Value::parse(text, limitDepth);
    if (!root.is_object())
        throw std::runtime_error("the file holds no dictionary");
    Value::object_t values = root.get<Value::object_t>();
    // Null stands for no value here, so a null entry in the file must not hide a registered
    // default.
    std::erase_if(values, [](const auto &entry) { return entry.second.is_null(); });
    return values;
}

} // namespace

fs::path UserDefaults::standardFolder(std::string_view applicationIdentifier)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The empty path makes the constructor leave file_ empty, and the store then lives in memory
    // alone.
    if (config.isEmpty())
        return {};
    return fs::path(QFile::encodeName(config).toStdString()) / applicationIdentifier;
}

UserDefaults::UserDefaults(fs::path folder, std::string_view name)
{
    if (folder.empty()) {
        logger().error("No configuration folder: user defaults are kept for this session only.");
    } else {
        file_ = folder / (std::string(name) + ".json");
        read();
    }
}

UserDefaults::~UserDefaults()
{
    flush();
}

// Runs from the constructor, before another thread can know the store, and so takes no lock.
// stored_ is assigned once the whole text has parsed, and stays empty on a failure.
void UserDefaults::read()
{
    std::error_code error;
    const fs::file_status status = fs::status(file_, error);
    if (!fs::exists(status))
        return;
    std::string reason;
    if (!fs::is_regular_file(status)) {
        reason = "it is not a file";
    } else {
        std::ifstream in(file_, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that did not open yields empty text; without this check the log would blame the
        // parser instead.
        if (!in.is_open() || in.bad()) {
            reason = "it cannot be read";
        } else {
            try {
                stored_ = parseStore(text);
                return;
            } catch (const std::exception &failure) {
                reason = failure.what();
            }
        }
    }
    // Moving the file away frees the path, so the next write does not destroy the unusable
    // content.
    fs::path aside = file_;
    aside += ".corrupt";
    fs::rename(file_, aside, error);
    if (error) {
        // Writing would replace what could not be read: leave the file alone.
        readOnly_ = true;
        logger().error("The user defaults in %s are unusable (%s) and cannot be moved aside (%s); the defaults are "
                       "used and changes are not saved.",
                       file_.c_str(), reason.c_str(), error.message().c_str());
        return;
    }
    logger().error("The user defaults in %s are unusable (%s); moved to %s, the defaults are used.", file_.c_str(),
                   reason.c_str(), aside.c_str());
}

void UserDefaults::registerDefaults(const Value::object_t &defaults)
{
    // The touched keys are listed even though nothing is stored, so that subscribers hear when the
    // answer for a key without a stored value changes. Returning false keeps defaults from causing
    // a write.
    update([&](std::vector<std::string> &keys) {
        for (const auto &[key, value] : defaults) {
            if (!storable(key, value)) {
                logger().error("The default for a key cannot be kept in user defaults; ignored.");
                continue;
            }
            keys.push_back(key);
            if (value.is_null())
                registered_.erase(key);
            else
                registered_[key] = value;
        }
        return false;
    });
}

std::optional<Value> UserDefaults::lookup(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return lookupLocked(key);
}

// Requires mutex_ to be held. It is separate from lookup() because update() needs answers while
// already holding the lock.
std::optional<Value> UserDefaults::lookupLocked(std::string_view key) const
{
    if (const auto found = stored_.find(std::string(key)); found != stored_.end())
        return found->second;
    if (const auto found = registered_.find(std::string(key)); found != registered_.end())
        return found->second;
    return std::nullopt;
}

std::optional<Value> UserDefaults::object(std::string_view key) const { return lookup(key); }

// The type is checked after the layers are resolved: a stored value of another type gives nullopt
// and does not fall back to the registered default. The other typed getters work the same way.
std::optional<std::string> UserDefaults::string(std::string_view key) const
{
    const auto value = lookup(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const
{
    const auto value = lookup(key);
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const
{
    const auto value = lookup(key);
    if (!value)
        return std::nullopt;
    // Tested first, because is_number_integer() is true for unsigned values too. A value of 2^63
    // or more gives nullopt instead of wrapping to a negative number.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (value->is_number_float()) {
        // -2^63 <= d < 2^63: the range a cast can take without overflow.
        const double number = std::trunc(value->get<double>());
        // -2.7 becomes -2, while 2^63 itself is refused. Written as a negated range so that NaN,
        // which fails both comparisons, is refused as well.
        if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

std::optional<double> UserDefaults::number(std::string_view key) const
{
    const auto value = lookup(key);
    if (!value || !value->is_number())
        return std::nullopt;
    // Integers beyond 2^53 may be rounded here; integer() gives them exactly.
    return value->get<double>();
}

std::optional<Value> UserDefaults::array(std::string_view key) const
{
    auto value = lookup(key);
    if (!value || !value->is_array())
        return std::nullopt;
    return value;
}

std::optional<Value> UserDefaults::dictionary(std::string_view key) const
{
    auto value = lookup(key);
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

// True means the value was accepted in memory, also when it equals the old one. Whether it reached
// the file is what flush() answers.
bool UserDefaults::set(std::string_view key, Value value)
{
    const std::string name(key);
    if (!storable(name, value)) {
        logger().error("A value that user defaults cannot keep was refused.");
        return false;
    }
    update([&](std::vector<std::string> &keys) {
        keys.push_back(name);
        const auto found = stored_.find(name);
        // Removing a stored value brings the registered default back into view. Removing a key
        // that has none causes no write.
        if (value.is_null()) {
            if (found == stored_.end())
                return false;
            stored_.erase(found);
            return true;
        }
        if (found != stored_.end() && identical(found->second, value))
            return false;
        stored_[name] = std::move(value);
        return true;
    });
    return true;
}

void UserDefaults::removeObject(std::string_view key) { set(key, nullptr); }

// Creates the subject on first request. Subjects are not erased while the store lives, so the
// returned reference stays valid, and update() can use its pointers after unlocking.
const Subject<> &UserDefaults::didChange(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = subjects_.find(key);
    if (found == subjects_.end())
        found = subjects_.emplace(std::string(key), std::make_unique<Subject<>>()).first;
    return *found->second;
}

void UserDefaults::update(const std::function<bool(std::vector<std::string> &keys)> &change)
{
    std::vector<const Subject<> *> notify;
    bool storedChanged = false;
    {
        std::lock_guard lock(mutex_);
        std::map<std::string, std::optional<Value>> before;
        // Records the effective answers, not the stored values. If 5 is stored over a default of
        // 5, removing the key schedules a write but notifies nobody, because the key still answers
        // 5.
        for (const auto &[key, subject] : subjects_)
            before.emplace(key, lookupLocked(key));
        std::vector<std::string> keys;
        storedChanged = change(keys);
        dirty_ = dirty_ || storedChanged;
        for (const auto &key : keys) {
            const auto previous = before.find(key);
            if (previous != before.end() && !identical(previous->second, lookupLocked(key))) {
                notify.push_back(subjects_.find(key)->second.get());
                before.erase(previous); // once per key
            }
        }
    }
    // Both steps below need the lock released: scheduleWrite() takes it itself, and a subscriber
    // may read or set values, which would deadlock.
    if (storedChanged)
        scheduleWrite();
    for (const auto *subject : notify)
        subject->send();
}

void UserDefaults::scheduleWrite()
{
    std::lock_guard lock(mutex_);
    // Made on first need, as the application object may not exist when the store is created;
    // without one, the next scheduled write tries again. A value can be set from another thread,
    // so the hook is moved to the application's thread, where aboutToQuit calls flush() directly
    // instead of queueing it.
    if (!quitHook_) {
        if (QCoreApplication *application = QCoreApplication::instance()) {
            quitHook_ = std::make_unique<QObject>();
            quitHook_->moveToThread(application->thread());
            QObject::connect(application, &QCoreApplication::aboutToQuit, quitHook_.get(), [this] { flush(); });
        }
    }
    if (writePosted_)
        return;
    writePosted_ = true;
    MainLoop::post([this, alive = std::weak_ptr<int>(lifetime_)] {
        if (alive.expired())
            return;
        std::lock_guard lock(mutex_);
        // Cleared before writing, so after a failed write the next change can post another
        // attempt; dirty_ is still set then.
        writePosted_ = false;
        writeLocked();
    });
}

bool UserDefaults::flush()
{
    std::lock_guard lock(mutex_);
    return writeLocked();
}

bool UserDefaults::writeLocked()
{
    // With nothing pending this succeeds even for a store that has no file.
    if (!dirty_)
        return true;
    if (file_.empty() || readOnly_)
        return false;
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    QSaveFile save(qtPath(file_));
    const std::string text = Value(stored_).dump(2) + "\n";
    // The checks run in order: a missing folder prevents opening, and a short write prevents
    // commit(). Without the commit, QSaveFile discards its temporary file and the previous
    // defaults stay in place.
    if (error || !save.open(QIODevice::WriteOnly) ||
        save.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !save.commit()) {
        logger().error("The user defaults cannot be written to %s (%s).", file_.c_str(),
                       error ? error.message().c_str() : save.errorString().toLocal8Bit().constData());
        return false;
    }
    // The lock is held from the dump up to here, so no change can slip in between and be marked as
    // written.
    dirty_ = false;
    return true;
}

} // namespace Platform
