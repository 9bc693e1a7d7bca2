/*
 * Builds and runs a frameless tool window of which slot() keeps one instance. showWhatsNewWindow
 * records the version, makes the window on first use, centres it while hidden and brings it
 * forward. Continue, Return and Escape all end in close(), which hides the window, and hideEvent
 * then runs the functions that afterClosing collected. A click on the copy button goes through
 * copyCLIToolPath, which fills the clipboard, sets didCopy_ and starts the timer that clears it
 * again. As there is no title bar or system frame, the mouse handlers move the window and the
 * paint and resize handlers give it its edge and shape.
 */
#include "Tessary/fonts/WhatsNewWindow.h"

#include "Tessary/fonts/FontInstallationFixer.h"
#include "Tessary/symbols/LocalizedText.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace Tessary {

namespace {

// Returned by reference so that showWhatsNewWindow can store into it. The QPointer turns null when
// the window is destroyed, so a later call makes a new window instead of using a dangling pointer.
QPointer<WhatsNewWindow> &slot()
{
    static QPointer<WhatsNewWindow> window;
    return window;
}

QLabel *label(const QString &content, QWidget *parent, double scale = 1, bool bold = false, bool secondary = false)
{
    auto *item = new QLabel(content, parent);
    item->setWordWrap(true);
    QFont font = item->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    item->setFont(font);
    // A palette role rather than a fixed colour, so the text follows the palette in use.
    if (secondary)
        item->setForegroundRole(QPalette::PlaceholderText);
    return item;
}

// A feature: its icon beside its title and description.
QWidget *featureRow(QStyle::StandardPixmap icon, const QString &title, QWidget *description, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto *image = new QLabel(row);
    image->setPixmap(row->style()->standardIcon(icon).pixmap(22, 22));
    image->setFixedWidth(30);
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(image, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->addWidget(label(title, row, 1, true));
    column->addWidget(description);
    // Adding the column to the row's layout also makes the row the parent of the description,
    // whatever parent it was created with. The stretch of 1 gives the column all the width that
    // the icon leaves.
    layout->addLayout(column, 1);
    return row;
}

} // namespace

// Widths follow from the fixed 460: the root margins leave 420, the body margins 368, and a
// feature's text gets 318 after the 30 of its icon and the 20 of spacing. Only the height depends
// on the text.
WhatsNewWindow::WhatsNewWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), revert_(new QTimer(this))
{
    setObjectName(QStringLiteral("whatsNewWindow"));
    setFixedWidth(windowWidth);
    // Single shot, so that one copy leads to one reversal; starting it again while it runs begins
    // the interval anew.
    revert_->setSingleShot(true);
    revert_->setInterval(confirmationMilliseconds);
    connect(revert_, &QTimer::timeout, this, [this] {
        didCopy_ = false;
        updateCopyPathButton();
    });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(20, 0, 20, 0);
    root->setSpacing(35);
    // Without an application icon the window simply has none.
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) {
        auto *image = new QLabel(this);
        image->setPixmap(icon.pixmap(88, 88));
        image->setAlignment(Qt::AlignCenter);
        // The root layout has no top margin, so the space above the icon is set here; the branch
        // without an icon adds the same 32.
        image->setContentsMargins(0, 32, 0, 0);
        root->addWidget(image);
    } else {
        root->addSpacing(32);
    }

    auto *body = new QVBoxLayout;
    body->setContentsMargins(26, 0, 26, 0);
    body->setSpacing(30);
    auto *header = new QVBoxLayout;
    header->addWidget(label(localizedString("What’s New in Tessary", nullptr), this, 1.5, true));
    header->addWidget(label(localizedString("A library of 7,000+ customizable, animated icons built to integrate seamlessly "
                                 "across Velmora platforms.",
                                 nullptr),
                            this, 1.5, false, true));
    body->addLayout(header);

    body->addWidget(featureRow(
        QStyle::SP_FileDialogContentsView,
        localizedString("Enhanced Search", "title of one of the new features in the What's New window"),
        label(localizedString("New improved search uses semantic understanding to surface the most relevant symbols. Describe "
                   "what you’re looking for in your own words, no exact name needed.",
                   nullptr),
              this, 1, false, true),
        this));
    // The sentence is laid out in two parts: a wrapping paragraph, and a last line that shares its
    // row with the button, so that the button follows directly on the closing words.
    auto *tool = new QWidget(this);
    auto *toolLayout = new QVBoxLayout(tool);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    toolLayout->addWidget(label(localizedString("Access the full Tessary library from the terminal — perfect for scripts, build "
                                     "pipelines,",
                                     nullptr),
                                tool, 1, false, true));
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    QLabel *end = label(localizedString("and AI agent workflows.", nullptr), tool, 1, false, true);
    // Unwrapped, the label keeps its text on one line beside the button; the stretch after both
    // holds them to the left.
    end->setWordWrap(false);
    line->addWidget(end);
    copyPath_ = new QPushButton(localizedString("Copy path", nullptr), tool);
    copyPath_->setObjectName(QStringLiteral("copyPathButton"));
    copyPath_->setFlat(true);
    copyPath_->setCursor(Qt::PointingHandCursor);
    QPalette link = copyPath_->palette();
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    copyPath_->setPalette(link);
    connect(copyPath_, &QPushButton::clicked, this, [this] { copyCLIToolPath(); });
    line->addWidget(copyPath_);
    line->addStretch();
    toolLayout->addLayout(line);
    body->addWidget(featureRow(QStyle::SP_ComputerIcon,
                               localizedString("Command Line Tool", "title of one of the new features in the What's New window"),
                               tool, this));
    root->addLayout(body);

    continue_ = new QPushButton(localizedString("Continue", nullptr), this);
    continue_->setObjectName(QStringLiteral("continueButton"));
    continue_->setFixedWidth(265);
    continue_->setDefault(true);
    QFont semibold = continue_->font();
    semibold.setWeight(QFont::DemiBold);
    continue_->setFont(semibold);
    continue_->setStyleSheet(QStringLiteral("QPushButton { color: white; background: palette(highlight); "
                                            "border-radius: 18px; padding: 11px 24px; }"
                                            "QPushButton:pressed { background: palette(dark); }"));
    // WA_DeleteOnClose is not set, so close() keeps the object and slot() goes on pointing to it.
    connect(continue_, &QPushButton::clicked, this, &QWidget::close);
    root->addWidget(continue_, 0, Qt::AlignHCenter);
    continue_->setFocus();
    root->addSpacing(20);
    // Needs copyPath_ to exist, and comes before adjustSize() so that the icon counts in the size.
    updateCopyPathButton();
    adjustSize();
}

// Also returns a window that has been closed, since that one is merely hidden; a caller that needs
// it on screen has to check isVisible().
WhatsNewWindow *WhatsNewWindow::existing()
{
    return slot();
}

QString WhatsNewWindow::cliToolPath() { return cliToolPath(QCoreApplication::applicationDirPath()); }

QString WhatsNewWindow::cliToolPath(const QString &applicationDir)
{
    // For /Apps/Tessary.app/Contents/MacOS the two steps up and back down give
    // /Apps/Tessary.app/Contents/Executables/tessary. cleanPath works on the text alone: it
    // follows no symbolic links and does not check that the tool exists.
    return QDir::cleanPath(applicationDir + QStringLiteral("/../../Contents/Executables/tessary"));
}

QString WhatsNewWindow::shellQuoted(const QString &text)
{
    QString quoted = text;
    // Quotes inside are replaced before the outer pair is added, or the outer ones would be
    // rewritten too. For example, it's becomes 'it'\''s', and an empty text becomes ''.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void WhatsNewWindow::copyCLIToolPath()
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(shellQuoted(cliToolPath()));
    didCopy_ = true;
    updateCopyPathButton();
    // Restarts a timer already running: copies at 0 and 1500 ms keep the confirmation up until
    // 3500 ms.
    revert_->start();
}

void WhatsNewWindow::updateCopyPathButton()
{
    copyPath_->setIcon(style()->standardIcon(didCopy_ ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon));
}

void WhatsNewWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Without a compositor there is no shadow around the window: a hairline
    // along its shape keeps its edge where it lies over a view of the same
    // colour, rather than seeming cut off where that view begins.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half a pixel so that the one-pixel line lies within the window: at a width of
    // 460 it runs from 0.5 to 459.5. The radius has to match that of the mask in resizeEvent, or
    // the mask would cut into the line.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

void WhatsNewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The rounded corners are cut by the window's shape rather than painted
    // transparent: a screen without a compositor shows a transparent window's
    // corners black, while a shape works on every screen.
    QPainterPath shape;
    shape.addRoundedRect(rect(), cornerRadius, cornerRadius);
    // The mask does not follow the size by itself, so it is rebuilt on each resize. QRegion takes
    // whole-pixel points, hence the flattening of the curves and the rounding by toPolygon().
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void WhatsNewWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // Return continues, as in a dialog, wherever the focus is: the window is
    // not a dialog, so its default button does not take the key by itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Goes through the button, so the key does whatever a click on Continue is connected to.
        // Enter on the keypad carries KeypadModifier, which the test above ignores; Shift+Return
        // goes on to the base class.
        continue_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Functions run in the order they were added. One added while the window is hidden waits until it
// has been shown and hidden again. An empty function must not be passed, as calling it throws.
void WhatsNewWindow::afterClosing(std::function<void()> run)
{
    afterClosing_.push_back(std::move(run));
}

// Reached by hide() as well as close(). A function that calls afterClosing while it runs adds to
// the emptied member, not to the list being walked, and so waits for the next closing.
void WhatsNewWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Taken first: what runs may show the window again.
    const std::vector<std::function<void()>> waiting = std::exchange(afterClosing_, {});
    for (const auto &run : waiting)
        run();
}

void WhatsNewWindow::mousePressEvent(QMouseEvent *event)
{
    // Pressed at (500, 300) with the window at (400, 250), the offset is (100, 50); a move to
    // (520, 310) then places the window at (420, 260), keeping the same point under the pointer.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void WhatsNewWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
}

void showWhatsNewWindow(Platform::UserDefaults &userDefaults)
{
    // Stored before anything is shown, and also when the window is already open.
    userDefaults.set("lastSeenWhatsNewVersion", whatsNewVersion);
    WhatsNewWindow *window = slot();
    if (!window) {
        window = new WhatsNewWindow;
        slot() = window;
    }
    if (!window->isVisible()) {
        // Sized before it is measured, as centring needs the final height. In an available area of
        // 1920 by 1080, a window of 460 by 600 goes to (730, 240). Without a primary screen the
        // position is left as it is.
        window->adjustSize();
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
    }
    window->show();
    // show() does nothing for a window already visible, so raising and activating are what bring
    // an open one forward.
    window->raise();
    window->activateWindow();
}

} // namespace Tessary
