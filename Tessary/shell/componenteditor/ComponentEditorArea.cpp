#include "Tessary/shell/componenteditor/ComponentEditorArea.h"

#include "Tessary/shell/componenteditor/DerivedSymbolEditor.h"
#include "Tessary/symbols/DrawnSymbol.h"
#include "Tessary/symbols/LocalizedText.h"
#include "TessaryShared/inspector/AnimationOptionsPopover.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace Tessary {

using TessaryShared::AnimationOptionsPopover;
using TessaryShared::Binding;
using TessaryShared::HaldenWeight;

DrawnSymbolPane::DrawnSymbolPane(std::shared_ptr<DrawnSymbol> symbol, QWidget *parent)
    : QWidget(parent), symbol_(std::move(symbol))
{
    setObjectName(QStringLiteral("drawnSymbolPane"));
    auto *column = new QVBoxLayout(this);
    defaultsButton_ = new QPushButton(QString::fromStdString(
        localized("Animation Defaults…", "button in the inspector that opens a custom symbol's animation defaults")));
    defaultsButton_->setObjectName(QStringLiteral("animationDefaultsButton"));
    column->addWidget(defaultsButton_, 0, Qt::AlignLeft);
    column->addStretch(1);
    connect(defaultsButton_, &QPushButton::clicked, this, [this] { showAnimationDefaults(); });
}

DrawnSymbolPane::~DrawnSymbolPane() = default;

AnimationOptionsPopover *DrawnSymbolPane::popover() const
{
    return static_cast<AnimationOptionsPopover *>(popover_.data());
}

void DrawnSymbolPane::showAnimationDefaults()
{
    const std::shared_ptr<DrawnSymbol> symbol = symbol_;
    auto *popover = new AnimationOptionsPopover(
        Binding<UnifiedSymbolAnnotation>([symbol] { return symbol->unifiedAnnotation(); },
                                         [symbol](UnifiedSymbolAnnotation annotation) {
                                             symbol->setUnifiedAnnotation(std::move(annotation));
                                         },
                                         &symbol->objectWillChange()),
        Binding<bool>::property(*symbol, &DrawnSymbol::allowsVariableColor, &DrawnSymbol::setAllowsVariableColor),
        [symbol](std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
            symbol->userDidChangeCompatibility(from, to);
        },
        false, this);
    popover->setObjectName(QStringLiteral("animationDefaultsPopover"));
    popover->setWindowFlags(Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->adjustSize();
    popover->move(defaultsButton_->mapToGlobal(QPoint(0, defaultsButton_->height())));
    popover->show();
    popover_ = popover;
}

ComponentEditorArea::ComponentEditorArea(WindowContext &context) : context_(context)
{
    context_.addInspectorPaneMaker([this](NavigationModel &navigationModel) { return makePane(navigationModel); });
}

ComponentEditorArea::~ComponentEditorArea() = default;

QWidget *ComponentEditorArea::makePane(NavigationModel &navigationModel)
{
    if (navigationModel.selectedKeys().size() != 1)
        return nullptr;
    const TskSymbolPtr symbol = navigationModel.selectedSymbol();
    if (auto derived = std::dynamic_pointer_cast<DerivedSymbol>(symbol)) {
        FontPickerModel &fontPicker = context_.fontPickerModel();
        RightSidebarModel &inspector = context_.inspectorModel();
        auto *editor = new DerivedSymbolEditor(
            derived,
            Binding<HaldenWeight>::property(fontPicker, &FontPickerModel::selectedWeight,
                                            &FontPickerModel::setSelectedWeight),
            Binding<bool>::property(inspector, &RightSidebarModel::showLayoutGuides,
                                    &RightSidebarModel::setShowLayoutGuides));
        editor->setObjectName(QStringLiteral("componentEditor"));
        return editor;
    }
    if (auto drawn = std::dynamic_pointer_cast<DrawnSymbol>(symbol))
        return new DrawnSymbolPane(drawn);
    return nullptr;
}

} // namespace Tessary
