/*
 * Builds the dialog once and afterwards only rewrites its font version label. The constructor
 * stacks icon, name and version labels from the application's own settings, then subscribes to the
 * font picker model, if there is one, and calls the same refresh that each later announcement
 * triggers. Two static functions turn versions into display text, so the wording needs no open
 * window.
 */
#include "Tessary/shell/AboutWindow.h"

#include "Tessary/shell/Application.h"
#include "Tessary/symbols/LocalizedText.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace Tessary {

namespace {

QLabel *centred(QWidget *parent, bool selectable)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutWindow::AboutWindow(std::shared_ptr<FontPickerModel> fontPickerModel, QWidget *parent)
    : QDialog(parent), fontPickerModel_(std::move(fontPickerModel))
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(QString());
    setMinimumSize(300, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    // Without an application icon the window simply has none.
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) {
        auto *image = centred(this, false);
        image->setPixmap(icon.pixmap(55, 55));
        layout->addWidget(image);
    }
    QLabel *name = centred(this, false);
    name->setText(QApplication::applicationName());
    QFont headline = name->font();
    headline.setBold(true);
    name->setFont(headline);
    layout->addWidget(name);
    version_ = centred(this, true);
    version_->setText(versionLine(programVersion(), std::nullopt));
    layout->addWidget(version_);
    // This label must exist before the subscription and the refresh below, because both end in
    // writing to it.
    fontVersion_ = centred(this, true);
    layout->addWidget(fontVersion_);
    if (fontPickerModel_)
        listener_ = fontPickerModel_->objectWillChange().sink(
            self_, [](AboutWindow *&window) { window->refresh(); }, Platform::Delivery::mainThread);
    refresh();
}

QString AboutWindow::versionLine(const QString &shortVersion, const std::optional<QString> &buildVersion)
{
    QString line = buildVersion ? localizedString("Version %@ (%@)", "about window version line")
                                : localizedString("Version %@", "about window version line");
    // Each "%@" in turn; a value that holds "%@" itself is not filled again.
    qsizetype at = 0;
    // With "6.0" and "105" the first "%@" is found at 8, the search resumes at 11, just past
    // "6.0", and the second value lands between the parentheses.
    for (const QString &value : buildVersion ? QStringList{shortVersion, *buildVersion} : QStringList{shortVersion}) {
        at = line.indexOf(QStringLiteral("%@"), at);
        if (at < 0)
            break;
        line.replace(at, 2, value);
        at += value.size();
    }
    return line;
}

std::optional<QString> AboutWindow::fontVersionLine(const TessaryShared::FontPackManifest &manifest)
{
    // A manifest without a managed list counts as an empty one, and the first family with the
    // wanted display name decides.
    for (const TessaryShared::InstallableFontManifest &family : manifest.managed.value_or(std::vector<TessaryShared::InstallableFontManifest>{}))
        if (family.displayName == fontFamilyShown)
            return localizedString("Halden Font Version %@", "about window font version line")
                .replace(QStringLiteral("%@"), QString::fromStdString(family.version.description()));
    return std::nullopt;
}

void AboutWindow::refresh()
{
    const auto line = fontPickerModel_ ? fontVersionLine(fontPickerModel_->manifest()) : std::nullopt;
    fontVersion_->setText(line.value_or(QString()));
    // Hiding the label as well as emptying it keeps a blank row out of the layout.
    fontVersion_->setVisible(line.has_value());
}

} // namespace Tessary
