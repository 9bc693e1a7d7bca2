// A drawn symbol for the overlay tests: on all three masters one square
// written as move, three lines and close, corners (20, -60), (60, -60),
// (60, -20) and (20, -20) at 100 points, advance 100. Its annotation keeps
// what is written and counts the writes; a symbol of the kind can also
// register undo for every write, as the application's symbols do.
#pragma once

#include "TessaryShared/overlays/SymbolOverlayViewModel.h"

#include "TessaryShared/tests/drawguides/DrawGuideFixtures.h"
#include "TessaryShared/tests/drawmodel/EditedSymbol.h"

#include "platform/app/UndoManager.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <array>
#include <memory>
#include <optional>

namespace TessaryShared::OverlayFixtures {

inline constexpr SymbolRenderingMetrics regular{HaldenWeight::regular, 100, HaldenScale::small};
inline constexpr SymbolRenderingMetrics black{HaldenWeight::black, 100, HaldenScale::small};
inline constexpr SymbolRenderingMetrics medium{HaldenWeight::medium, 100, HaldenScale::small};
inline constexpr double capHeight = symbolCapHeightAt100;

inline const std::array<GkPoint, 4> squareCorners{{{20, -60}, {60, -60}, {60, -20}, {20, -20}}};

inline SymbolOutlines outlinesOf(const Platform::GkPathPtr &path, double advance, double capHeightAt100 = capHeight)
{
    std::vector<SymbolPath> paths;
    for (const MainWeight master : MainWeight::allCases())
        paths.emplace_back(SymbolRenderingMetrics(master.haldenWeight(), 100, HaldenScale::small), path.get(),
                           advance, capHeightAt100);
    return SymbolOutlines(paths);
}

inline Platform::GkPathPtr square() { return DrawGuideFixtures::rectangle(20, -60, 40, 40); }

class Square : public DrawModelTesting::EditedSymbol, public std::enable_shared_from_this<Square> {
public:
    explicit Square(SymbolOutlines outlines = outlinesOf(square(), 100))
        : EditedSymbol(std::move(outlines), UnifiedSymbolAnnotation())
    {
    }

    // Registers the write's reversal, as the application's symbols do.
    void setAnnotation(UnifiedSymbolAnnotation annotation) override
    {
        UnifiedSymbolAnnotation before = annotation_;
        EditedSymbol::setAnnotation(std::move(annotation));
        if (undoManager)
            undoManager->registerUndo(shared_from_this(), [before](Square &symbol) {
                symbol.setAnnotation(before);
            });
    }

    GkPoint storedAnchor(HaldenWeight weight = HaldenWeight::regular) const
    {
        return *annotation_.normalizedRotationAnchorPoint(weight);
    }

    Platform::UndoManager *undoManager = nullptr;
};

// The same symbol with no annotation to render.
class Unannotated final : public Square {
public:
    std::optional<UnifiedSymbolAnnotation> renderingAnnotation() const override { return std::nullopt; }
};

// A model with a symbol and an undo manager whose every registration outside
// undo and redo is a step of its own.
struct Editing {
    std::shared_ptr<SymbolOverlayViewModel> model = SymbolOverlayViewModel::make();
    std::shared_ptr<Square> symbol;
    OverlayDocument document;
    RenderingModel renderingModel;
    Platform::UndoManager undo;

    explicit Editing(std::shared_ptr<Square> drawn = std::make_shared<Square>())
        : symbol(std::move(drawn)), document(symbol)
    {
        undo.setGroupsByEvent(false);
    }

    std::optional<GkPoint> anchor(const SymbolRenderingMetrics &metrics = regular) const
    {
        const auto binding = model->rotationAnchorBinding(metrics, document, renderingModel);
        return binding ? std::optional(binding->get()) : std::nullopt;
    }

    // A drag as the anchor view makes it: the moves stored without steps,
    // then one step back to where the drag began.
    void drag(std::initializer_list<GkPoint> moves, const SymbolRenderingMetrics &metrics = regular)
    {
        const auto before = SymbolOverlayViewModel::storedRotationAnchor(metrics, document);
        for (const GkPoint &p : moves)
            model->setRotationPoint(metrics, p, document, renderingModel, &undo);
        model->recordRotationAnchor(metrics, document, renderingModel);
        model->registerRotationAnchorUndo(metrics, *before, document, &undo);
    }
};

inline void expectPoint(std::optional<GkPoint> actual, GkPoint expected, double tolerance = 1e-9)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, tolerance);
    EXPECT_NEAR(actual->y, expected.y, tolerance);
}

// Runs the work posted for later turns of the main loop.
inline void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace TessaryShared::OverlayFixtures
