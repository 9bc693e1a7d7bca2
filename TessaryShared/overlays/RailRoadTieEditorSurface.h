// The draw-guide editor's drawing layer, for the files of the editor.
#pragma once

#include "TessaryShared/overlays/RailRoadTieEditor.h"

#include <QPainter>
#include <QWidget>

namespace TessaryShared {

// The layer the ties are drawn in, above the snap guides and below the toolbar.
class RailRoadTieEditor::Surface final : public QWidget {
public:
    explicit Surface(RailRoadTieEditor &editor) : QWidget(&editor), editor_(editor)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        editor_.paintContent(painter);
    }

private:
    RailRoadTieEditor &editor_;
};

} // namespace TessaryShared
