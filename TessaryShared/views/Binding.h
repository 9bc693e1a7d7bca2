// Two-way bindings between widgets and the models they edit, and the one rule
// every widget that edits a model follows.
//
// A Binding<T> is a getter and a setter over storage the widget does not own:
// a model's property, a field of a value, a widget's local State. It may carry
// the subject on which its source announces changes (an observable object's
// objectWillChange()); bindings derived from it carry the same subject.
//
// The rule: a widget re-reads its bindings on the main-loop turn after its
// model announced a change, never inside the announcement. Published
// properties announce before they store the new value, so only the next turn
// sees it; and many announcements within one turn make one re-read. A widget
// keeps a ModelWatcher for this, watches its bindings with it, and asks it for
// a re-read after its own writes too (a source that announces nothing would
// otherwise leave the widget showing the old value):
//
//   class OpacityField : public QLineEdit {
//   public:
//       explicit OpacityField(Binding<double> opacity)
//           : opacity_(std::move(opacity)), watcher_([this] { reread(); })
//       {
//           watcher_.watch(opacity_);
//           reread();
//       }
//   private:
//       void commit(double value) { opacity_.set(value); watcher_.setNeedsReread(); }
//       void reread() { setText(QString::number(opacity_.get())); } // reads, never writes
//       Binding<double> opacity_;
//       ModelWatcher watcher_;
//   };
//
// Bindings hold their source by reference, as the closures given to them do:
// the source must outlive every binding made from it. Main thread only, except
// that a model may announce from any thread (the re-read still happens on the
// main thread).
#pragma once

#include "platform/app/Publisher.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace TessaryShared {

template <typename T>
class Binding {
public:
    using Value = T;
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // `changes`, when given, is where the source announces its changes.
    Binding(Getter get, Setter set, const Platform::Subject<> *changes = nullptr)
        : get_(std::move(get)), set_(std::move(set)), changes_(changes)
    {
    }

    // A value that never changes; writes are dropped.
    static Binding constant(T value)
    {
        return Binding([value = std::move(value)] { return value; }, [](T) {});
    }

    // A property of an observable model, read and written through its member
    // functions (getters returning a value or a const reference both do),
    // announced on the model's objectWillChange().
    template <typename Model, typename Get, typename Set>
    static Binding property(Model &model, Get getter, Set setter)
    {
        return Binding([&model, getter] { return T(std::invoke(getter, model)); },
                       [&model, setter](T value) { std::invoke(setter, model, std::move(value)); },
                       &model.objectWillChange());
    }

    T get() const { return get_(); }
    void set(T value) const { set_(std::move(value)); }
    // The source's change announcements; null when the source announces none.
    const Platform::Subject<> *changes() const { return changes_; }

    // A binding to a part of this value: reading takes the part of the current
    // value (get(const T &) -> U); writing reads the current value, changes
    // the part in that copy (set(T &, U)) and writes the whole copy back.
    template <typename Get, typename Set>
    auto derived(Get get, Set set) const -> Binding<std::decay_t<std::invoke_result_t<Get &, const T &>>>
    {
        using U = std::decay_t<std::invoke_result_t<Get &, const T &>>;
        return Binding<U>([parent = *this, get] { return U(get(parent.get())); },
                          [parent = *this, set](U value) {
                              T copy = parent.get();
                              set(copy, std::move(value));
                              parent.set(std::move(copy));
                          },
                          changes_);
    }

    // A binding to one field of this value (or of a base of it).
    template <typename U, typename Owner>
        requires std::is_base_of_v<Owner, T>
    Binding<U> member(U Owner::*field) const
    {
        return derived([field](const T &value) { return value.*field; },
                       [field](T &value, U part) { value.*field = std::move(part); });
    }

private:
    Getter get_;
    Setter set_;
    const Platform::Subject<> *changes_ = nullptr;
};

// A value a widget owns (what a control remembers between re-reads), with
// bindings to it that announce its changes like a published property.
template <typename T>
class State {
public:
    explicit State(T initial = T()) : value_(changes_, std::move(initial)) {}

    const T &get() const { return value_.get(); }
    // Announces the change, then stores the value.
    void set(T value) { value_.set(std::move(value)); }
    const Platform::Subject<> &changes() const { return changes_; }

    // Valid while this state lives.
    Binding<T> binding()
    {
        return Binding<T>([this] { return value_.get(); }, [this](T value) { value_.set(std::move(value)); },
                          &changes_);
    }

private:
    Platform::Subject<> changes_;
    Platform::Published<T> value_;
};

// Calls a widget's re-read function once, on the main-loop turn after any
// watched source announced a change or the widget asked for it. Ends its
// subscriptions and drops a pending re-read when destroyed.
class ModelWatcher {
public:
    // `reread` brings the widget up to date from its bindings; it must not
    // write through them.
    explicit ModelWatcher(std::function<void()> reread);
    ~ModelWatcher();
    ModelWatcher(const ModelWatcher &) = delete;
    ModelWatcher &operator=(const ModelWatcher &) = delete;

    // Re-reads after each announcement of the binding's source (nothing to
    // watch when the source announces none).
    template <typename T>
    void watch(const Binding<T> &binding)
    {
        watch(binding.changes());
    }
    void watch(const Platform::Subject<> *announcements);
    void watch(const Platform::Subject<> &announcements) { watch(&announcements); }
    // Ends every subscription (for a widget that is handed new bindings).
    void stopWatching();

    // Asks for a re-read on the next turn; many asks before it make one.
    void setNeedsReread();
    bool needsReread() const;
    // Runs a pending re-read now instead of on the next turn.
    void rereadIfNeeded();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::vector<Platform::Cancellable> subscriptions_;
};

} // namespace TessaryShared
