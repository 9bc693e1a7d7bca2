// The grid's cell delegate: draws a cell (the symbol on its tile, the name
// below, its buttons), edits a custom symbol's name in place and answers
// clicks on the cell's buttons.
#pragma once

#include "Tessary/browserviews/GlyphGridViewController.h"
#include "Tessary/browser/CellNames.h"
#include "Tessary/browser/SymbolRenaming.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/views/SymbolImages.h"
#include "TessaryShared/views/UILayout.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <utility>
#include <vector>

namespace Tessary {

// Draws a cell: the symbol on its tile, the name below; selected cells in the
// selection colour, dimmed while the grid does not have the focus.
class GridCellDelegate final : public QStyledItemDelegate {
    static constexpr double cornerRadius = TessaryShared::UILayout::symbolGridItemCornerRadius;
    static constexpr int cellButtonSize = 18;
    // How far the cell's buttons sit from its corners.
    static constexpr int cellButtonInset = TessaryShared::UILayout::isLucenneEnabled ? 8 : 6;
    static constexpr double selectedBorderWidth = TessaryShared::UILayout::isLucenneEnabled ? 2 : 4;

public:
    GridCellDelegate(GlyphGridViewController &controller, QObject *parent)
        : QStyledItemDelegate(parent), controller_(controller)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return GlyphGridViewController::itemSize;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view paints every cell within the bounds of what it repaints;
        // cells outside the repainted area itself (an animation's cells that
        // stood still beside those that moved) would be clipped away whole.
        const QPaintEngine *engine = painter->paintEngine();
        const QRegion reached = engine ? engine->systemClip() : QRegion();
        const auto outside = [&](const QRectF &area) {
            return !reached.isEmpty() && !reached.intersects(painter->deviceTransform().mapRect(area).toAlignedRect());
        };
        if (outside(QRectF(option.rect)))
            return;
        const TskSymbolPtr symbol = controller_.navigationModel().symbol(index.row());
        const QRect cell = cellRect(option.rect);
        const QRectF tile(cell.topLeft(), GlyphGridViewController::symbolArea);
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = controller_.collectionView()->hasFocus();
        const QPalette &palette = option.palette;

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const double borderWidth = selected ? selectedBorderWidth : 1.0;
        QColor tileColor = palette.color(QPalette::AlternateBase);
        QColor border = palette.color(QPalette::Mid);
        border.setAlphaF(0.35f);
        if (selected) {
            QColor highlight = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid);
            tileColor = highlight;
            tileColor.setAlphaF(0.22f);
            border = highlight;
        }
        const auto style = symbol ? controller_.variantIndicatorStyle(*symbol) : std::nullopt;
        const TileLook look{borderWidth,
                            tileColor.rgba(),
                            border.rgba(),
                            palette.color(QPalette::Base).rgba(),
                            palette.color(QPalette::AlternateBase).rgba(),
                            style == VariantIndicatorStyle::stack,
                            painter->device()->devicePixelRatioF()};
        painter->drawPixmap(tile.topLeft() - QPointF(tileMargin, tileMargin), tilePicture(look));

        if (symbol) {
            const double ratio = painter->device()->devicePixelRatioF();
            controller_.drawCellSymbol(*painter, index.row(), tile);
            const QColor buttonColor = palette.color(QPalette::PlaceholderText);
            if (controller_.restrictionIcon(*symbol))
                painter->drawPixmap(infoButton(cell), symbolImage(*controller_.restrictionIcon(*symbol),
                                                                  QSize(cellButtonSize, cellButtonSize), buttonColor, ratio));
            if (style == VariantIndicatorStyle::arrow && (option.state & QStyle::State_MouseOver))
                painter->drawPixmap(variantButton(cell), symbolImage("arrowshape.turn.up.forward.fill",
                                                                     QSize(cellButtonSize, cellButtonSize), buttonColor, ratio));
        }

        // The name: two lines at most, centred, elided in the middle of the
        // last; not laid out while only the symbol is painted again (a frame
        // of its animation).
        const QRectF textArea(cell.left() + 4, tile.bottom() + 6, cell.width() - 8, cell.bottom() - tile.bottom() - 8);
        if (outside(textArea.adjusted(-6, -2, 6, 2))) {
            painter->restore();
            return;
        }
        const QString name = index.data(Qt::DisplayRole).toString();
        QFont font = option.font;
        font.setPointSizeF(font.pointSizeF() * 0.85);
        painter->setFont(font);
        const CellNames::Layout &lines = controller_.cellNames().layout(name, font, textArea.width());
        const double lineHeight = controller_.cellNames().lineHeight();
        if (selected && focused) {
            const QRectF pill(textArea.center().x() - lines.width / 2 - 5, textArea.top() - 1, lines.width + 10,
                              lineHeight * static_cast<double>(lines.lines.size()) + 2);
            QPainterPath pillPath;
            pillPath.addRoundedRect(pill, 5, 5);
            painter->fillPath(pillPath, palette.color(QPalette::Highlight));
            painter->setPen(palette.color(QPalette::HighlightedText));
        } else {
            painter->setPen(palette.color(QPalette::Text));
        }
        controller_.cellNames().draw(*painter, lines, textArea);
        painter->restore();
    }

    // The name field while a custom symbol is renamed.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *field = new QLineEdit(parent);
        field->setObjectName(QStringLiteral("symbolNameEditor"));
        field->setAlignment(Qt::AlignCenter);
        field->setFrame(true);
        return field;
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const QRect cell = cellRect(option.rect);
        const int top = cell.top() + static_cast<int>(GlyphGridViewController::symbolArea.height()) + 4;
        editor->setGeometry(cell.left() + 2, top, cell.width() - 4, editor->sizeHint().height());
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            const TskSymbolPtr symbol = controller_.navigationModel().symbol(index.row());
            const QRect cell = cellRect(option.rect);
            if (symbol && controller_.restrictionIcon(*symbol) && infoButton(cell).contains(at)) {
                controller_.showLegalText(*symbol, infoButton(cell));
                return true;
            }
            if (symbol && controller_.variantIndicatorStyle(*symbol) == VariantIndicatorStyle::arrow &&
                variantButton(cell).contains(at)) {
                // The model is reset by what follows: finish this event first.
                QTimer::singleShot(0, &controller_, [controller = &controller_, symbol] {
                    controller->navigationModel().showBaseSymbolVariants(symbol);
                });
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // Where a cell shows its name: the part of the cell below the tile, where
    // the name field opens.
    static QRect nameArea(const QRect &item)
    {
        const QRect cell = cellRect(item);
        const int top = cell.top() + static_cast<int>(GlyphGridViewController::symbolArea.height()) + 2;
        return QRect(cell.left(), top, cell.width(), std::max(0, cell.bottom() - top + 1));
    }

private:
    static QRect cellRect(const QRect &item)
    {
        return QRect(item.topLeft() + QPoint((item.width() - GlyphGridViewController::itemSize.width()) / 2, 0),
                     GlyphGridViewController::itemSize);
    }
    static QRect infoButton(const QRect &cell)
    {
        const int bottom = cell.top() + static_cast<int>(GlyphGridViewController::symbolArea.height()) - 2;
        return QRect(cell.right() - 2 - cellButtonInset - cellButtonSize, bottom - cellButtonInset - cellButtonSize,
                     cellButtonSize, cellButtonSize);
    }
    static QRect variantButton(const QRect &cell)
    {
        return QRect(cell.right() - 2 - cellButtonInset - cellButtonSize, cell.top() + 2 + cellButtonInset,
                     cellButtonSize, cellButtonSize);
    }

    // What the picture of a cell's tile depends on.
    struct TileLook {
        double borderWidth;
        QRgb fill, border, base, alternateBase;
        bool stacked;
        qreal ratio;
        friend bool operator==(const TileLook &, const TileLook &) = default;
    };
    // Room around the tile for the card of a stack.
    static constexpr int tileMargin = 6;

    // The tile under a cell's symbol (its card, fill and rounded border) on
    // the grid's background, drawn once for each look (plain, selected,
    // stacked: a handful) and copied for every cell since, opaque, without
    // blending: a playing cell repaints little besides its symbol.
    const QPixmap &tilePicture(const TileLook &look) const
    {
        for (const auto &[kept, picture] : tiles_)
            if (kept == look)
                return picture;
        const QSizeF area = GlyphGridViewController::symbolArea + QSizeF(2 * tileMargin, 2 * tileMargin);
        // Without an alpha channel the picture is copied, not blended. The
        // margins around the tile fall on the grid's background (the view's
        // base colour) and on nothing else a cell draws.
        QImage picture((area * look.ratio).toSize(), QImage::Format_RGB32);
        picture.setDevicePixelRatio(look.ratio);
        picture.fill(QColor::fromRgba(look.base));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(QPointF(tileMargin, tileMargin), GlyphGridViewController::symbolArea);
        const double b = look.borderWidth;
        const QRectF framed = tile.adjusted(2 + b / 2, 2 + b / 2, -2 - b / 2, -2 - b / 2);
        const QColor border = QColor::fromRgba(look.border);
        if (look.stacked) {
            // A card behind the cell, as if several cells were stacked.
            QRectF card = framed.translated(0, -4);
            card.adjust(card.width() * 0.05, 0, -card.width() * 0.05, 0);
            QPainterPath cardPath;
            cardPath.addRoundedRect(card, cornerRadius, cornerRadius);
            QColor cardColor = QColor::fromRgba(look.alternateBase);
            cardColor.setAlphaF(0.6f);
            painter.fillPath(cardPath, QColor::fromRgba(look.base));
            painter.fillPath(cardPath, cardColor);
            painter.setPen(QPen(border, 1.0));
            painter.drawPath(cardPath);
        }
        QPainterPath rounded;
        rounded.addRoundedRect(framed, cornerRadius, cornerRadius);
        painter.fillPath(rounded, QColor::fromRgba(look.base));
        painter.fillPath(rounded, QColor::fromRgba(look.fill));
        painter.setPen(QPen(border, b));
        painter.drawPath(rounded);
        painter.end();
        if (tiles_.size() >= 8)
            tiles_.erase(tiles_.begin());
        tiles_.emplace_back(look, QPixmap::fromImage(std::move(picture)));
        return tiles_.back().second;
    }

    GlyphGridViewController &controller_;
    mutable std::vector<std::pair<TileLook, QPixmap>> tiles_;
};

} // namespace Tessary
