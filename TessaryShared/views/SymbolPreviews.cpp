/*
 * Shows one symbol in a row of weights and writes a tapped weight to the bound selection. The
 * previews are child widgets that reach back to the row for its model, its selection binding and
 * its watcher. Bound values come in through reread(), which hands the snapshot and the selected
 * state to the previews; a tap does not move the dot itself but writes the binding and asks for a
 * re-read. The previews build their environment from renderingModel_, so a change to it needs a
 * reread() as well.
 */
#include "TessaryShared/views/SymbolPreviews.h"

#include "TessaryShared/views/SymbolView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace TessaryShared {

namespace {

QColor accentColor() { return PlatformColor::accentColor().resolvedForCurrentAppearance().qColor(); }

} // namespace

class SymbolPreviews::Preview final : public QWidget {
public:
    Preview(SymbolPreviews &owner, HaldenWeight weight, const RenderableSymbolSnapshot &snapshot)
        : QWidget(&owner), owner_(owner), weight_(weight)
    {
        // environment() reads owner_ and weight_, which are set by now, and finds view_ still
        // null, so this first call makes the stop request.
        view_ = new SymbolView(snapshot, environment(), this);
        view_->setGeometry(padding, padding, boxWidth, boxHeight);
        // Lets a press on the symbol reach the preview beneath, which handles the tap.
        view_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The height is the sum of what paintEvent() counts on: padding, box, a gap of 4, dot,
        // padding. A change to one needs the same change in the other.
        setFixedSize(boxWidth + 2 * padding, boxHeight + 4 + dotSide + 2 * padding);
    }

    HaldenWeight weight() const { return weight_; }
    SymbolView *view() const { return view_; }
    bool selected() const { return selected_; }

    void refresh(RenderableSymbolSnapshot snapshot, bool selected)
    {
        view_->setSnapshotAndEnvironment(std::move(snapshot), environment());
        select(selected);
    }

    void select(bool selected)
    {
        if (selected_ != selected) {
            selected_ = selected;
            update();
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            owner_.selectedWeight_.set(weight_); // also when already selected
        // Also after a release outside the preview. The dot follows what the binding then holds,
        // not what was written to it.
        owner_.watcher_.setNeedsReread();
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

    void paintEvent(QPaintEvent *) override
    {
        if (!selected_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accentColor());
        painter.drawEllipse(QRectF((width() - dotSide) / 2.0, padding + boxHeight + 4, dotSide, dotSide));
    }

private:
    // Centred in the box at 0.8 of its smaller side, small scale; a stop
    // request of its own, so the window's animation never reaches it.
    SymbolViewEnvironment environment() const
    {
        SymbolViewEnvironment environment;
        environment.symbolRenderer =
            owner_.renderingModel_.centered(GkRect{{0, 0}, {double(boxWidth), double(boxHeight)}}).eraseToAnySymbolRenderer();
        environment.symbolRenderingMetrics =
            SymbolRenderingMetrics(weight_, pointSize(boxWidth, boxHeight), HaldenScale::small);
        // Once the view exists, a refresh gives it back the request it already holds instead of a
        // new one.
        environment.symbolAnimationRequest = view_ ? view_->environment().symbolAnimationRequest
                                                   : SymbolAnimationRequest(SymbolAnimationRequest::Action::stop());
        return environment;
    }

    SymbolPreviews &owner_;
    HaldenWeight weight_;
    SymbolView *view_ = nullptr;
    bool selected_ = false;
};

SymbolPreviews::SymbolPreviews(Binding<RenderableSymbolSnapshot> symbol, RenderingModel renderingModel,
                               Binding<HaldenWeight> selectedWeight, QWidget *parent)
    : QWidget(parent), symbol_(std::move(symbol)), renderingModel_(std::move(renderingModel)),
      selectedWeight_(std::move(selectedWeight)), watcher_([this] { reread(); })
{
    // One snapshot for every weight, each drawn once as it is made.
    const RenderableSymbolSnapshot snapshot = symbol_.get();
    const HaldenWeight selected = selectedWeight_.get();
    int x = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        previews_[i] = new Preview(*this, weights[i], snapshot);
        previews_[i]->select(weights[i] == selected);
        previews_[i]->move(x, padding);
        x += previews_[i]->width() + spacing;
    }
    // sizeHint() measures the first preview, so this has to come after the loop. Watching starts
    // last because reread() uses the preview pointers without a null check.
    setFixedSize(sizeHint());
    watcher_.watch(symbol_);
    watcher_.watch(selectedWeight_);
}

SymbolPreviews::~SymbolPreviews() = default;

// Counts one spacing fewer than there are previews, and takes the first one's size for the rest,
// which are built from the same constants. The extra padding in the height is the offset at which
// the previews are placed.
QSize SymbolPreviews::sizeHint() const
{
    const QSize preview = previews_[0] ? previews_[0]->size() : QSize();
    return {int(weights.size()) * preview.width() + int(weights.size() - 1) * spacing, preview.height() + padding};
}

void SymbolPreviews::setRenderingModel(RenderingModel model)
{
    // The canvas hands its model over on every re-read; the same model
    // draws the same previews.
    if (model == renderingModel_)
        return;
    // Stored before the re-read, which builds the new renderers from it; update() then repaints
    // the row's own background.
    renderingModel_ = std::move(model);
    reread();
    update();
}

// Null for a weight the row does not show; symbolView() does the same, and showsSelection()
// answers false.
QWidget *SymbolPreviews::preview(HaldenWeight weight) const
{
    for (Preview *preview : previews_)
        if (preview->weight() == weight)
            return preview;
    return nullptr;
}

SymbolView *SymbolPreviews::symbolView(HaldenWeight weight) const
{
    for (Preview *preview : previews_)
        if (preview->weight() == weight)
            return preview->view();
    return nullptr;
}

bool SymbolPreviews::showsSelection(HaldenWeight weight) const
{
    for (Preview *preview : previews_)
        if (preview->weight() == weight)
            return preview->selected();
    return false;
}

double SymbolPreviews::pointSize(double width, double height) { return 0.8 * std::min(width, height); }

QColor SymbolPreviews::backgroundColor() const
{
    if (auto color = renderingModel_.backgroundColor.effectivePlatformColor())
        return color->resolvedForCurrentAppearance().qColor();
    return palette().color(QPalette::Base);
}

// Both bindings are read once before the loop, so the previews agree on one snapshot and one
// weight. A bound weight that is not in the row leaves them without a dot.
void SymbolPreviews::reread()
{
    const RenderableSymbolSnapshot snapshot = symbol_.get();
    const HaldenWeight selected = selectedWeight_.get();
    for (Preview *preview : previews_)
        preview->refresh(snapshot, preview->weight() == selected);
}

void SymbolPreviews::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    // Starts at the previews' top edge, one padding down, and leaves the strip above it unpainted.
    background.addRoundedRect(QRectF(0, padding, width(), height() - padding), cornerRadius, cornerRadius);
    painter.fillPath(background, backgroundColor());
}

} // namespace TessaryShared
