// Copies of the selected symbols: as symbols (every form a receiver may
// want), as text, as names, as images (with the sheet of their options); the
// missing-font alert of the copies; and the data of symbols dragged out of
// the browsers.
#pragma once

#include "Tessary/shell/clipboard/CopyImageOptions.h"
#include "Tessary/shell/clipboard/SymbolPasteboard.h"
#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

class ClipboardArea final : public WindowArea {
public:
    // The largest image an image copy makes, in pixels.
    static constexpr double maximumCopiedImagePixels = 8192.0 * 8192.0;
    // Above this many symbols an image copy shows its progress and may be cancelled.
    static constexpr std::size_t copyImageProgressThreshold = 100;

    explicit ClipboardArea(WindowContext &context);

    void copySymbols(const std::vector<TskSymbolPtr> &symbols);
    void copySymbolsAsText(const std::vector<TskSymbolPtr> &symbols);
    void copyNames(const std::vector<TskSymbolPtr> &symbols);
    void copyImages(const std::vector<TskSymbolPtr> &symbols);
    // The sheet of the image options; its copy takes the symbols given now.
    void showCopyImageOptions(const std::vector<TskSymbolPtr> &symbols);
    void showMissingFontAlert(unsigned long symbolCount);

    // The font picker has a font for its family and weight.
    bool selectedFontIsAvailable() const;
    // How the window draws symbol images, and the family of the symbol font.
    SymbolImageStyle symbolImageStyle() const;
    std::optional<RichTextFont> symbolFont() const;

    CopyImageOptionsModel &copyImageOptionsModel() { return copyImageOptionsModel_; }
    const std::optional<std::filesystem::path> &previousTempPasteboardURL() const { return previousTempPasteboardURL_; }
    // Where image copies make their folders (the system's temporary folder).
    void setTemporaryFolder(std::filesystem::path folder) { temporaryFolder_ = std::move(folder); }

private:
    void registerCommands();

    WindowContext &context_;
    CopyImageOptionsModel copyImageOptionsModel_;
    std::optional<std::filesystem::path> previousTempPasteboardURL_;
    std::optional<std::filesystem::path> temporaryFolder_;
    std::shared_ptr<ClipboardArea *> self_ = std::make_shared<ClipboardArea *>(this);
};

} // namespace Tessary
