// A window for the draw-guide editor's widget tests: a canvas with the
// editor laid over it and, beside the canvas, a text field standing for the
// inspector's. The canvas counts the keys and clicks that reach it.
#pragma once

#include "RecordingTieEditorModel.h"

#include "TessaryShared/overlays/RailRoadTieEditor.h"
#include "TessaryShared/overlays/RailRoadTieEditorToolbar.h"
#include "TessaryShared/overlays/RailRoadTieSnapPointsView.h"

#include "TessaryShared/tests/views/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace TessaryShared::TieEditorTesting {

// Shows a real window and drives the editor in it with mouse and key input. Mouse input goes
// straight to the editor, while keys go to the canvas unless another target is named. Clicks,
// drags and keys process pending events before returning, so a test can check results at once; a
// plain move does not.
class Canvas final : public QWidget {
public:
    Canvas() { setFocusPolicy(Qt::StrongFocus); }
    std::vector<int> keys;
    int clicks = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.push_back(event->key()); }
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
};

inline void settle()
{
    // Handling one event may post another, so a single pass could leave work behind; four passes
    // do not wait for timers still running.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

// Members are destroyed in reverse order, so the window and the widgets it owns go before this
// struct lets go of the models.
struct Window {
    std::shared_ptr<SymbolOverlayViewModel> viewModel = SymbolOverlayViewModel::make();
    std::shared_ptr<TieEditorModel> model;
    QWidget window;
    Canvas *canvas;
    QLineEdit *field;
    RailRoadTieEditor *editor;

    explicit Window(std::shared_ptr<TieEditorModel> editorModel, GkAffineTransform transform = viewTransform,
                    QSize canvasSize = QSize(400, 300))
        : model(std::move(editorModel))
    {
        auto *layout = new QHBoxLayout(&window);
        canvas = new Canvas;
        canvas->setFixedSize(canvasSize);
        field = new QLineEdit;
        layout->addWidget(canvas);
        layout->addWidget(field);
        editor = new RailRoadTieEditor(viewModel, model, canvas);
        editor->setTransform(transform);
        // The editor is in no layout, so it is given the canvas's size by hand.
        editor->resize(canvas->size());
        window.show();
        // Returns as soon as the window is exposed. ASSERT_TRUE cannot stand here, because it
        // returns a value-less result that a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 5 * 60 * 1000));
        canvas->setFocus();
        settle();
    }

    void select(std::vector<AnnotationSelection> items)
    {
        editor->setSelection(AnnotationSelectionSet(items.begin(), items.end()));
    }

    void click(QPointF p, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(editor, Qt::LeftButton, modifiers, p.toPoint());
        settle();
    }
    void moveTo(QPointF p, Qt::KeyboardModifiers modifiers = {})
    {
        // A move without a button held: QTest's move keeps the last buttons.
        QMouseEvent move(QEvent::MouseMove, p, editor->mapToGlobal(p), Qt::NoButton, Qt::NoButton, modifiers);
        // Delivered synchronously, but events posted in response wait until the next settling
        // call.
        QCoreApplication::sendEvent(editor, &move);
    }
    // Pressed at `from`, moved through `through`, released at the last.
    void drag(QPointF from, std::vector<QPointF> through, Qt::KeyboardModifiers modifiers = {})
    {
        // The list of moves must not be empty, since the release reads its last point. Press and
        // release are rounded to whole pixels, while the moves keep their fractions.
        QTest::mousePress(editor, Qt::LeftButton, modifiers, from.toPoint());
        for (const QPointF &p : through) {
            // A move has no button that caused it, so the first is none; the left button is given
            // as held, which marks the move as part of a drag.
            QMouseEvent move(QEvent::MouseMove, p, editor->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, modifiers);
            QCoreApplication::sendEvent(editor, &move);
        }
        QTest::mouseRelease(editor, Qt::LeftButton, modifiers, through.back().toPoint());
        settle();
    }
    void key(Qt::Key key, QWidget *target = nullptr)
    {
        QTest::keyClick(target ? target : canvas, key);
        settle();
    }
};

} // namespace TessaryShared::TieEditorTesting
