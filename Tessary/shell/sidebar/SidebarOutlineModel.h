// The item model of the categories sidebar: its rows, their titles, icons
// and renaming, and the data a drag of collections carries.
#pragma once

#include "Tessary/browser/NavigationModel.h"
#include "Tessary/library/UserSymbolCollectionsManager.h"
#include "Tessary/shell/sidebar/SidebarItem.h"
#include "platform/app/Publisher.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QPointer>
#include <QStyle>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace Tessary {

// The sidebar's rows for the outline view, as a snapshot of the collection
// tree taken at each reload: a collection stands once, at its first place
// depth first, so records that list each other cannot loop.
class SidebarOutlineModel final : public QAbstractItemModel {
public:
    SidebarOutlineModel(std::shared_ptr<NavigationModel> navigationModel,
                        std::shared_ptr<UserSymbolCollectionsManager> collections, QObject *parent = nullptr);
    ~SidebarOutlineModel() override;

    // The children of an item (the two headers for none), in order.
    std::vector<SidebarItem> children(const std::optional<SidebarItem> &item) const;
    // Rebuilds the rows when the tree they show is no longer the current one.
    bool reloadIfChanged();
    void reload();

    std::optional<SidebarItem> item(const QModelIndex &index) const;
    QModelIndex indexOf(const SidebarItem &item) const;
    std::string title(const SidebarItem &item) const;
    // A new name for the collection, made fit to keep; none when it is
    // empty or a sibling bears it.
    std::optional<std::string> acceptedName(const Platform::Uuid &uuid, const std::string &text) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    struct Node;
    std::unique_ptr<Node> build() const;
    const Node *node(const QModelIndex &index) const;
    QModelIndex indexOf(const Node &node) const;
    std::vector<TessaryShared::SymbolCategory> categories() const;
    QIcon standardIcon(QStyle::StandardPixmap which) const;

    std::shared_ptr<NavigationModel> navigationModel_;
    std::shared_ptr<UserSymbolCollectionsManager> collections_;
    std::unique_ptr<Node> root_;
    Platform::Cancellable nameSink_;
    mutable QPointer<QStyle> iconStyle_;
    mutable std::map<QStyle::StandardPixmap, QIcon> standardIcons_;
};

} // namespace Tessary
