// The layers of a drawn symbol in the inspector's lower pane: the title
// "Layers" over the annotation editor's layer list, for the navigation
// model's annotation model. Edits go through that model into the symbol,
// which registers them with the window's undo manager and has the library
// save them.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/browser/RightSidebarModel.h"
#include "Tessary/window/WindowArea.h"
#include "Tessary/window/WindowContext.h"
#include "platform/app/LaterUpdate.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace TessaryShared {
class AnnotationList;
}

namespace Tessary {

// The pane: follows the navigation model's annotation model (made anew at
// every setting of the selection) and the rendering mode the inspector
// chose, whose controls the rows show. The list's More button opens the
// symbol's animation defaults.
class AnnotationPane final : public QWidget {
public:
    // The toggle bars tell on from off by shape too when the user asks to
    // differentiate without colour.
    AnnotationPane(NavigationModel &navigation, RightSidebarModel &inspector, bool differentiateWithoutColor,
                   QWidget *parent = nullptr);
    ~AnnotationPane() override;

    QLabel &title() const { return *title_; }
    // Null while the navigation model has no annotation model.
    TessaryShared::AnnotationList *list() const { return list_; }
    const std::shared_ptr<AnnotationModel> &model() const { return model_; }

    // Brings the pane up to date now rather than on the next turn.
    void reread();

private:
    void makeList();
    void updateAnimationContext();

    NavigationModel &navigation_;
    RightSidebarModel &inspector_;
    std::shared_ptr<AnnotationModel> model_;
    bool differentiateWithoutColor_;
    TessaryShared::RenderingModel::Mode mode_;
    QVBoxLayout *layout_;
    QLabel *title_;
    TessaryShared::AnnotationList *list_ = nullptr;
    // What the list was last given for its commands.
    std::optional<SymbolRenderingMetrics> shownMetrics_;
    std::optional<TessaryShared::AnimatingModel::Preset> shownPreset_;
    Platform::LaterUpdate update_{[this] { reread(); }};
    // Follows the annotated symbol (its variable-colour switch) while shown.
    std::optional<Platform::LaterUpdate> symbolUpdate_;
};

class AnnotationArea final : public WindowArea {
public:
    explicit AnnotationArea(WindowContext &context);

    // The pane for the navigation model's selection: an annotation pane
    // while a drawn symbol is annotated, else none.
    static QWidget *makePane(NavigationModel &navigation, RightSidebarModel &inspector,
                             const Platform::UserDefaults &defaults);
};

} // namespace Tessary
