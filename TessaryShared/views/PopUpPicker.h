// A pop-up menu bound to a value: each entry carries the value it selects (its
// tag), dividers carry none. The entry whose tag equals the bound value is
// marked; a value no entry carries leaves none marked. Choosing an entry
// writes its tag, also when it is already the bound value.
#pragma once

#include "TessaryShared/views/Binding.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QString>
#include <QStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <optional>
#include <vector>

namespace TessaryShared {

template <typename T>
class PopUpPicker : public QComboBox {
public:
    struct Item {
        QString title;
        T tag{};
        QIcon icon{};
        bool isDivider = false;
    };
    static Item divider()
    {
        Item item;
        item.isDivider = true;
        return item;
    }

    PopUpPicker(Binding<T> selection, const std::vector<Item> &items, QWidget *parent = nullptr)
        : QComboBox(parent), selection_(std::move(selection)), watcher_([this] { reread(); })
    {
        for (const Item &item : items) {
            if (item.isDivider) {
                insertSeparator(count());
                continue;
            }
            QComboBox::addItem(item.icon, item.title, static_cast<int>(tags_.size()));
            tags_.push_back(item.tag);
        }
        connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
        watcher_.watch(selection_);
        reread();
    }

    const Binding<T> &selection() const { return selection_; }

    // The tag of the item at a menu index; nullopt for a divider.
    std::optional<T> tag(int index) const
    {
        const QVariant data = itemData(index);
        if (!data.isValid())
            return std::nullopt;
        return tags_[static_cast<std::size_t>(data.toInt())];
    }
    // The menu index of the entry with a tag; -1 when none has it.
    int indexOfTag(const T &tag) const
    {
        for (int index = 0; index < count(); ++index) {
            if (const QVariant data = itemData(index); data.isValid() && tags_[static_cast<std::size_t>(data.toInt())] == tag)
                return index;
        }
        return -1;
    }

    // Brings the marked entry up to date now rather than on the next turn.
    void reread()
    {
        const int index = indexOfTag(selection_.get());
        if (index != currentIndex())
            setCurrentIndex(index);
    }

    // The menu opens at least as wide as its widest entry, its icon and whole
    // title, however narrow the button.
    void showPopup() override
    {
        view()->setMinimumWidth(widestEntry() + 2 * view()->frameWidth());
        QComboBox::showPopup();
    }

    // The width the style gives the widest entry of the open menu, measured
    // as it measures a menu's items, with the titles and icons shown now.
    int widestEntry() const
    {
        const QFontMetrics metrics(view()->font());
        int widest = 0;
        for (int index = 0; index < count(); ++index) {
            const QString title = itemText(index);
            if (title.isEmpty())
                continue;
            QStyleOptionMenuItem option;
            option.initFrom(view());
            option.menuItemType = QStyleOptionMenuItem::Normal;
            option.checkType = QStyleOptionMenuItem::NonExclusive;
            option.text = title;
            option.icon = itemIcon(index);
            option.maxIconWidth = iconSize().width() + 4;
            option.font = view()->font();
            option.fontMetrics = metrics;
            const QSize content(metrics.horizontalAdvance(title), std::max(metrics.height(), iconSize().height()));
            widest = std::max(widest, style()->sizeFromContents(QStyle::CT_MenuItem, &option, content, this).width());
        }
        return widest;
    }

private:
    void choose(int index)
    {
        if (auto chosen = tag(index))
            selection_.set(std::move(*chosen));
        watcher_.setNeedsReread();
    }

    Binding<T> selection_;
    std::vector<T> tags_;
    ModelWatcher watcher_;
};

} // namespace TessaryShared
