// The annotation editor's images, drawn in code at any size and tinted: the
// bar's "plus", "minus", "square.3.layers.3d", "slider.horizontal.3", the
// rows' "folder.fill", "ellipsis.circle", "puzzlepiece" and
// "puzzlepiece.fill", the error panel's "exclamationmark.triangle.fill" and the
// variable-rendering switches "slider.horizontal.below.square.and.square.filled"
// and "slider.horizontal.below.scribble". An unknown name draws a dashed square.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSizeF>

#include <string_view>

class QPainter;
class QRectF;

namespace TessaryShared::EditorImages {

void paint(QPainter &painter, std::string_view name, const QRectF &rect, const QColor &color);
QPixmap pixmap(std::string_view name, QSizeF size, const QColor &color, qreal pixelRatio = 1);
// One colour in every state of the icon.
QIcon icon(std::string_view name, QSizeF size, const QColor &color);

} // namespace TessaryShared::EditorImages
