// The inspector column of a window: a header with the tab switch and a
// preview of the selected symbol, the chosen tab's content (information,
// rendering, animation) with its empty state, and below them, in a second
// pane of a vertical split, what another part of the window makes for the
// selection (the layer list of a drawn symbol, the editor of a derived one).
// It follows the navigation model, the inspector model, the font picker and
// the selected symbol itself, re-reading them on the turn after they announce
// a change.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/fonts/FontPickerModel.h"
#include "TessaryShared/views/SymbolView.h"
#include "platform/app/LaterUpdate.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QScrollArea;
class QSplitter;
class QStackedWidget;

namespace TessaryShared {
class AllRenderingModePreview;
class AnimatingInspector;
class AnimationClock;
class RenderingInspector;
class SymbolView;
} // namespace TessaryShared

namespace Tessary {

class InspectorInformationView;

// The localized tooltip of a tab.
std::string helpText(RightSidebarTabMode mode);

class RightSidebarView final : public QWidget {
public:
    static constexpr int minimumPaneHeight = 300;
    static constexpr int previewBoxHeight = 130;
    static constexpr double previewPointSize = 72;
    static constexpr double previewCornerRadius = 6;

    RightSidebarView(FontPickerModel &fontPicker, NavigationModel &navigationModel, RightSidebarModel &model,
                     QWidget *parent = nullptr);
    ~RightSidebarView() override;

    // The lower pane: whenever the selection changes, each maker the source
    // gives is asked in turn for a pane for the selection; the first that
    // makes one is shown (the view owns it), none gives no lower pane.
    using LowerPaneMaker = std::function<QWidget *(NavigationModel &)>;
    void setLowerPaneMakers(std::function<const std::vector<LowerPaneMaker> &()> source);
    // The pane shown; null when there is none.
    QWidget *lowerPane() const { return lowerPane_; }

    // The window's frame clock, which the preview plays on; none plays on
    // the preview's own timers.
    void setFrameClock(TessaryShared::AnimationClock *clock);

    // Brings everything up to date now instead of on the next turn.
    void reload();

    // The parts, for the window and for tests.
    QAbstractButton &tabButton(RightSidebarTabMode mode) const;
    QLabel &emptyState() const { return *emptyState_; }
    // The information tab's box and name; null unless shown.
    TessaryShared::SymbolView *previewSymbol() const { return previewSymbol_; }
    QLabel *previewName() const { return previewName_; }
    QWidget *previewBox() const { return previewBox_; }
    // The other tabs' preview of every mode; null unless shown.
    TessaryShared::AllRenderingModePreview *allModesPreview() const { return allModes_; }
    // The other tabs' inspectors, made when their tab first shows or when asked for.
    TessaryShared::RenderingInspector &renderingInspector() const;
    // Null unless the information tab shows a symbol.
    InspectorInformationView *informationView() const;
    QWidget &animationTab() const { return *animationTab_; }
    TessaryShared::AnimatingInspector &animatingInspector() const;
    // Under the animation inspector: what the canvas of the drawn symbol
    // being annotated waits for before its editors show; hidden otherwise.
    QLabel &editingHint() const { return *editingHint_; }
    QStackedWidget &tabContent() const { return *tabContent_; }
    QSplitter &split() const { return *split_; }

protected:
    bool event(QEvent *event) override;

private:
    class PreviewBox;

    // Ahead of the first symbol shown, after the first paint: the
    // information view made (empty, hidden) and prepared.
    void prepareInformationView();
    void updateHeader(const TskSymbolPtr &symbol);
    void placePreview(QSize size);
    void updateTabContent(const TskSymbolPtr &symbol);
    void updateEmptyState();
    void updateLowerPane();
    void updateEditingHint();

    FontPickerModel &fontPicker_;
    NavigationModel &navigationModel_;
    RightSidebarModel &model_;

    QSplitter *split_ = nullptr;
    QScrollArea *form_ = nullptr;
    QWidget *header_ = nullptr;
    QButtonGroup *tabs_ = nullptr;
    QWidget *previewArea_ = nullptr;
    QWidget *previewBox_ = nullptr;
    TessaryShared::SymbolView *previewSymbol_ = nullptr;
    QLabel *previewName_ = nullptr;
    TessaryShared::AllRenderingModePreview *allModes_ = nullptr;
    QStackedWidget *tabContent_ = nullptr;
    QWidget *informationTab_ = nullptr;
    InspectorInformationView *information_ = nullptr;
    bool informationPrepared_ = false;
    mutable TessaryShared::RenderingInspector *renderingInspector_ = nullptr;
    QWidget *animationTab_ = nullptr;
    mutable TessaryShared::AnimatingInspector *animatingInspector_ = nullptr;
    TessaryShared::AnimationClock *frameClock_ = nullptr;
    // What the single preview is drawn with; its box reads them at every resize.
    TessaryShared::SymbolViewEnvironment previewEnvironment_;
    TessaryShared::RenderingModel previewRendering_;
    QLabel *emptyState_ = nullptr;
    QWidget *lowerPane_ = nullptr;
    std::function<const std::vector<LowerPaneMaker> &()> lowerPaneMakers_;

    // What the shown parts were made for, so a re-read remakes only what changed.
    TskSymbolPtr shownSymbol_;
    SymbolKeySet lowerPaneKeys_;
    bool lowerPaneMade_ = false;
    Platform::Cancellable symbolSubscription_;
    QLabel *editingHint_ = nullptr;
    std::shared_ptr<AnnotationModel> hintModel_;
    Platform::Cancellable hintSubscription_;
    Platform::LaterUpdate update_{[this] { reload(); }};
};

} // namespace Tessary
