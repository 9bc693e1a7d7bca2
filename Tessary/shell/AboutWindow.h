// The About window: the application's icon (when it has one), name, version,
// the version of its symbol font and its copyright, kept in step with the
// window's font picker model.
#pragma once

#include "Tessary/fonts/FontPickerModel.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;

namespace Tessary {

class AboutWindow final : public QDialog {
public:
    static constexpr const char *fontFamilyShown = "Halden Pro";

    explicit AboutWindow(std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent = nullptr);

    // "Version 6.0 (105)", or "Version 6.0" without a build version.
    static QString versionLine(const QString &shortVersion, const std::optional<QString> &buildVersion);
    // "Halden Font Version <version>" when the manifest manages that family.
    static std::optional<QString> fontVersionLine(const TessaryShared::FontPackManifest &manifest);

    QLabel *versionLabel() const { return version_; }
    QLabel *fontVersionLabel() const { return fontVersion_; }

    // Reads the font picker model again.
    void refresh();

private:
    std::shared_ptr<FontPickerModel> fontPickerModel_;
    QLabel *version_ = nullptr;
    QLabel *fontVersion_ = nullptr;
    std::shared_ptr<AboutWindow *> self_ = std::make_shared<AboutWindow *>(this);
    Platform::Cancellable listener_;
};

} // namespace Tessary
