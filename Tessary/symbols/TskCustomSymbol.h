// The common base of the symbols users own: drawn symbols (from an imported
// template) and derived symbols (a base symbol and a treatment). A custom
// symbol has a fixed UUID, holds the manager that stores it weakly, and has a
// name that is undoable, kept unique among the manager's symbols and saved.
// Every change announcement of a custom symbol reaches the manager's
// uuidWillChange() with the symbol's UUID, before the change takes effect.
//
// Its path tag, the text form of a hash over the outlines of its three
// masters, is added to the tags of its layers when it renders.
#pragma once

#include "Tessary/symbols/CustomSymbolRecords.h"
#include "Tessary/symbols/RenamableSymbol.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/renderable/RenderableSymbol.h"
#include "platform/app/Publisher.h"
#include "platform/app/UndoManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tessary {

class CustomSymbolManager;

// The text that the path hash is computed over: for ultralight, regular and
// black at 100 points, small scale, the rounded path text of the symbol path,
// ";" and its advance ("%.2f"), or nothing without a path; joined by "!".
std::string customLayerPathText(const TessaryShared::RenderableSymbol &symbol);
// djb2 over the bytes of that text, wrapping at 64 bits, read as signed.
std::int64_t customLayerPathHash(const TessaryShared::RenderableSymbol &symbol);
std::int64_t djb2Hash(std::string_view text);
// Lower-case hexadecimal without leading zeros; "-" and the magnitude for a
// negative value (-255 gives "-ff").
std::string pathTag(std::int64_t hash);

// A copy of the annotation with the tag appended to the tags of every layer
// and shape group.
UnifiedSymbolAnnotation appendingTag(UnifiedSymbolAnnotation annotation, const std::string &tag);

class TskCustomSymbol : public TskSymbol, public RenamableSymbol {
public:
    ~TskCustomSymbol() override;

    const Platform::Uuid &uuid() const { return uuid_; }
    // None once the manager is gone.
    std::shared_ptr<CustomSymbolManager> manager() const { return manager_.lock(); }
    // The manager's undo manager; none without manager or undo manager.
    Platform::UndoManager *undoManager() const;

    // While the counter is above zero, no change of the symbol registers an
    // undo action. Calls are paired by the caller.
    void disableUndo() { ++disableUndoRequests_; }
    void enableUndo() { --disableUndoRequests_; }
    std::int64_t disableUndoRequests() const { return disableUndoRequests_; }
    // While set, the symbol's changes continue one gesture of the user (a
    // drag, named by a key of its own): the first change of each property
    // registers its undo, and later ones merge into it, so the whole gesture
    // is one undo step back to what was there before it. Nothing is written
    // back when it ends: the caller only clears the key.
    void setUndoMergeKey(std::string key) { undoMergeKey_ = std::move(key); }
    const std::string &undoMergeKey() const { return undoMergeKey_; }

    // The package that saving the symbol writes; the base answers a drawn
    // package of the default record with an empty name and no template data.
    virtual CustomSymbolPackage customSymbolPackage() const;
    // Whether changes of the symbol are saved at all.
    virtual bool savesPackage() const { return true; }

    std::string name() const override { return name_.get(); }
    // Registers the undo (which assigns the old name through this same rule),
    // makes the name unique among the manager's symbols and saves when the
    // name changed. Assigning the current name keeps it as it is.
    void setName(std::string name) override;
    const Platform::Subject<std::string> &namePublisher() const { return name_.publisher(); }
    // The name its package holds when the symbol was listed under another
    // one (read behind a stale list): announced, neither undoable nor saved.
    void takeStoredName(std::string name);

    // What the symbol made of the package its library holds now (changed
    // by another program), keeping its identity: every field that differs is
    // announced and stored, neither undoable nor saved.
    enum class Taken {
        unchanged,
        changed,
        // Not a package this symbol can be: another kind of symbol, or
        // another base or treatment. The library makes the symbol anew.
        refused,
    };
    virtual Taken takeStoredPackage(const CustomSymbolPackage &package);

    // The path tag of the current outlines, computed on every read.
    std::string pathHashString() const;

    Identifier id() const override { return Identifier::customUUID(uuid_); }
    std::shared_ptr<const VexillaLib::FontGroup> templateFontGroup() const override;
    SymbolKey symbolKey() const override { return SymbolKey::customUUID(uuid_); }
    std::optional<RenderingMode> defaultRenderingMode() const override { return RenderingMode::monochrome; }
    // One more for every change announcement, its base's for a derived symbol included.
    std::uint64_t contentRevision() const override { return revision_; }

protected:
    TskCustomSymbol(const Platform::Uuid &uuid, std::string name, const std::shared_ptr<CustomSymbolManager> &manager);

    // Run by the factories once the symbol is held by a shared pointer:
    // counts the symbol's change announcements and forwards them to the
    // manager. Subscribed when the symbol's announcements are first asked
    // for: a library of thousands lists symbols that never change.
    void forwardChangesToManager();
    void objectWillChangeWasMade(Platform::Subject<> &subject) const override;

    // Registers handler(symbol) with the undo manager, unless undo is
    // suppressed or there is no manager or undo manager. The handler puts
    // back the property at `property` (the address of its storage), under
    // the gesture's merge key when one is set.
    template <class Self>
    void registerUndo(std::function<void(Self &)> handler, const void *property = nullptr)
    {
        if (disableUndoRequests_ > 0)
            return;
        if (Platform::UndoManager *undo = undoManager())
            undo->registerUndo<Self>(std::static_pointer_cast<Self>(self()), std::move(handler),
                                     property ? undoMergeKey_ : std::string(), property);
    }
    // Asks the manager, when there is one, to save the symbol.
    void scheduleSave() const;
    // Announces the change of the symbol, then stores the value (its own
    // publisher sends it first).
    template <class T>
    void publish(Platform::Published<T> &property, T value)
    {
        objectWillChange().send();
        property.set(std::move(value));
    }

private:
    std::weak_ptr<CustomSymbolManager> manager_;
    Platform::Uuid uuid_;
    std::int64_t disableUndoRequests_ = 0;
    std::string undoMergeKey_;
    std::uint64_t revision_ = 0;
    bool forwardsChanges_ = false;
    mutable Platform::Cancellable uuidWillChangeSink_;
    void subscribeForwarding(Platform::Subject<> &subject) const;
    Platform::Published<std::string> name_;
};

using TskCustomSymbolPtr = std::shared_ptr<TskCustomSymbol>;

} // namespace Tessary
