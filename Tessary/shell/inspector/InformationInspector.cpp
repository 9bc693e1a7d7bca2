/*
 * Works out from a symbol's metadata and the fallback font which localized forms it has, since
 * when its names and features exist and what restricts its use, and shows each answer in a
 * section. The free functions and small structs compute plain values; the view turns them into
 * widgets. A new symbol, or a change in the symbol or the font picker, leads to reload, which
 * fills the three sections one after another. Only the open and closed state of the names is
 * carried from one reload to the next, until another symbol is set.
 */
#include "Tessary/shell/inspector/InformationInspector.h"

#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/ParsedFont.h"
#include "Tessary/views/LocalizedSymbolView.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace Tessary {

using TessaryShared::Availability;
using TessaryShared::SymbolFeature;
using TessaryShared::SymbolMetadata;
using TessaryShared::SymbolVariant;

namespace {

// The pointer refers to a static constant of SymbolFeature, so it stays valid as long as the
// table. Two rows may share one feature, as the hierarchical and palette rows do, so a row is told
// apart by its place and title, not by its feature.
struct FeatureRow {
    const SymbolFeature *feature;
    std::string title;
};

// Looked up once: the titles do not change while the application runs.
const std::vector<FeatureRow> &featureRows()
{
    // A row's index here becomes its id in FeatureAvailability and its place under each name, so
    // moving an entry renumbers the rows.
    static const std::vector<FeatureRow> rows{
        {&SymbolFeature::monochrome,
         localized("Monochrome", "Label for header in inspector sidebar that shows the OS versions that contain a "
                                 "monochrome version of the symbol")},
        {&SymbolFeature::hierarchical,
         localized("Hierarchical", "Label for header in inspector sidebar that shows the OS versions that contain a "
                                   "hierarchical version of the symbol")},
        // Palette rendering rests on the hierarchical layers.
        {&SymbolFeature::hierarchical,
         localized("Palette", "Label for header in inspector sidebar that shows the OS versions that contain a "
                              "palette-compatible version of the symbol")},
        {&SymbolFeature::multicolor,
         localized("Multicolor", "Label for header in inspector sidebar that shows the OS versions that contain a "
                                 "multicolor version of the symbol")},
    };
    return rows;
}

const std::string &leftToRight()
{
    static const std::string text = localized(
        "Left-to-Right", "Inspector sidebar label for variants of a symbol that only appear in left-to-right locales");
    return text;
}

const std::string &rightToLeft()
{
    static const std::string text = localized(
        "Right-to-Left", "Inspector sidebar label for variants of a symbol that only appear in right-to-left locales");
    return text;
}

QFont headerFont(QFont font)
{
    font.setBold(true);
    return font;
}

QLabel *sectionHeader(const std::string &text)
{
    auto *header = new QLabel(QString::fromStdString(text));
    header->setFont(headerFont(header->font()));
    return header;
}

// The font of a release in the availability list: its digits line up.
QFont releaseFont(QFont font)
{
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

NameAvailability::NameAvailability(std::string name_, const SymbolMetadata &metadata, const Availability &availability)
    : name(std::move(name_))
{
    const std::vector<FeatureRow> &rows = featureRows();
    for (int id = 0; id < static_cast<int>(rows.size()); ++id) {
        const FeatureRow &row = rows[static_cast<std::size_t>(id)];
        std::optional<Availability> own;
        // Features are compared by value. The part after && runs only when the feature has a
        // release: for a name from 2021, a feature from 2019 is raised to 2021, while one from
        // 2023 keeps its own. Equal years also keep the feature's own entry, since only a strictly
        // earlier one is replaced.
        if (*row.feature == SymbolFeature::monochrome)
            own = availability;
        else if ((own = metadata.availability(*row.feature)) && own->earliestYear < availability.earliestYear)
            own = availability;
        if (own)
            features.push_back({id, *row.feature, row.title, *own});
    }
}

std::optional<SymbolAvailability> SymbolAvailability::make(const SymbolMetadata &metadata)
{
    // Every symbol draws in monochrome from the release that has its name: a
    // catalogue that gives no monochrome release of its own (most give none)
    // gives the name's, as the list and the tool show it.
    std::optional<Availability> monochrome = metadata.availability(SymbolFeature::monochrome);
    if (!monochrome)
        monochrome = metadata.availability(SymbolFeature::name);
    if (!monochrome)
        return std::nullopt;
    // The metadata is stored by value because aliasAvailabilities reads it later, when the
    // caller's object may be gone.
    return SymbolAvailability{metadata, NameAvailability(metadata.name(), metadata, *monochrome)};
}

std::vector<NameAvailability> SymbolAvailability::aliasAvailabilities() const
{
    std::vector<TessaryShared::Alias> aliases = metadata.aliases();
    // This has to come before the sort, whose comparison dereferences both availabilities without
    // a check.
    std::erase_if(aliases, [](const TessaryShared::Alias &alias) { return !alias.availability; });
    // Sorted oldest first and then read backwards. Aliases a (2020), b (2022) and c (2020) sort to
    // a, c, b and come out as b, c, a; a stable sort in descending order would give b, a, c
    // instead.
    std::stable_sort(aliases.begin(), aliases.end(), [](const auto &a, const auto &b) {
        return a.availability->earliestYear < b.availability->earliestYear;
    });
    std::vector<NameAvailability> names;
    for (auto alias = aliases.rbegin(); alias != aliases.rend(); ++alias)
        names.emplace_back(alias->name, metadata, *alias->availability);
    return names;
}

std::vector<LocalizedSymbol> localizedSymbols(const TskSymbolPtr &symbol, const SymbolProvider *font)
{
    std::vector<LocalizedSymbol> rows;
    if (!font || !symbol)
        return rows;
    const SymbolsByName &byName = font->allSymbolsByName();
    const auto find = [&](const std::string &name) -> TskSymbolPtr {
        const auto found = byName.find(name);
        return found == byName.end() ? nullptr : found->second;
    };
    const std::string name = symbol->name();
    bool baseAdded = false;
    // The base row is added only when another form has been found, so a symbol without localized
    // forms gives an empty list. The first form found decides the base's label: left-to-right
    // ahead of a right-to-left form, Latin ahead of a script variant.
    const auto addBase = [&](const std::string &label) {
        if (!baseAdded)
            rows.push_back({label, symbol, false});
        baseAdded = true;
    };
    // One right-to-left form: the symbol's own right-to-left glyph where the
    // catalogue has one (it takes the place of the mirror image), else the
    // mirror image.
    const std::vector<SymbolVariant> variants = symbol->variants();
    // Looked up before rows are made, so that a mirror variant listed ahead of the custom one
    // already gives way to the symbol's own glyph.
    TskSymbolPtr ownRightToLeft;
    for (const SymbolVariant &variant : variants)
        if (variant.isRtlCustom() && !ownRightToLeft)
            ownRightToLeft = find(name + ".rtl");
    bool rightToLeftAdded = false;
    for (const SymbolVariant &variant : variants) {
        if (variant.isRtlCustom() || variant.isRtlMirror()) {
            // For a symbol "x" with both right-to-left variants: if the font has "x.rtl", the
            // mirror variant is skipped and the custom one adds that glyph unflipped; if not, the
            // custom variant is skipped and the mirror one adds "x" flipped. A custom variant
            // alone, without its glyph, adds no row.
            const bool mirrored = !ownRightToLeft;
            if (rightToLeftAdded || (variant.isRtlCustom() && mirrored) || (variant.isRtlMirror() && !mirrored))
                continue;
            addBase(leftToRight());
            rows.push_back({rightToLeft(), mirrored ? symbol : ownRightToLeft, mirrored});
            rightToLeftAdded = true;
        } else if (const SymbolVariant::Script *script = variant.scriptValue()) {
            // A script variant whose glyph the font lacks adds nothing, not even the base row.
            if (TskSymbolPtr found = find(name + "." + script->extension)) {
                addBase(localizedTitle(SymbolVariant::Script::latin));
                rows.push_back({localizedTitle(*script), std::move(found), false});
            }
        }
    }
    return rows;
}

InspectorInformationView::InspectorInformationView(FontPickerModel &fontPickerModel, TskSymbolPtr symbol,
                                                   QWidget *parent)
    : QWidget(parent), fontPickerModel_(fontPickerModel)
{
    setObjectName(QStringLiteral("informationInspector"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(12);

    localizationRows_ = new QWidget;
    auto *row = new QHBoxLayout(localizationRows_);
    row->setContentsMargins(0, 0, 0, 0);
    // This stretch must stay the last item of the row: fillLocalization inserts its views in front
    // of it, which keeps them together at the leading edge.
    row->addStretch(1);
    localizationBox_ =
        addSection(sectionHeader(localized("Localization", "Label for header in inspector sidebar that shows the "
                                                           "different ways that a symbol is displayed in different "
                                                           "locales")),
                   localizationRows_);

    availability_ = new QTreeWidget;
    availability_->setObjectName(QStringLiteral("availabilityList"));
    availability_->setColumnCount(2);
    availability_->setHeaderHidden(true);
    availability_->setFrameShape(QFrame::NoFrame);
    availability_->setRootIsDecorated(true);
    availability_->setSelectionMode(QAbstractItemView::NoSelection);
    availability_->viewport()->setAutoFillBackground(false);
    availability_->setContentsMargins(8, 4, 0, 0);
    availability_->header()->setStretchLastSection(false);
    availability_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    availability_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // setExpanded in addNameNode emits this signal too, so rebuilding_ tells the view's own
    // opening of a name from the user's.
    QObject::connect(availability_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (rebuilding_)
            return;
        // Only the names at the top level are remembered, under the same text addNameNode looks
        // up. Opening a feature row changes just the height of the list.
        if (!item->parent())
            explicitlyExpanded_[item->text(0).toStdString()] = true;
        fitAvailability();
    });
    QObject::connect(availability_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (rebuilding_)
            return;
        if (!item->parent())
            explicitlyExpanded_[item->text(0).toStdString()] = false;
        fitAvailability();
    });
    availabilityBox_ = addSection(sectionHeader(localized("Availability", "Label for header in inspector sidebar that "
                                                                          "shows all the OS versions where the "
                                                                          "selected symbol is available")),
                                  availability_);

    restriction_ = new QLabel;
    restriction_->setObjectName(QStringLiteral("restrictionText"));
    restriction_->setWordWrap(true);
    restriction_->setForegroundRole(QPalette::PlaceholderText);
    restriction_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    restrictionHeader_ = sectionHeader({});
    restrictionBox_ = addSection(restrictionHeader_, restriction_);
    layout_->addStretch(1);

    update_.follow(fontPickerModel_.objectWillChange());
    // Comes last because it fills the sections at once and so needs the widgets made above.
    setSymbol(std::move(symbol));
}

InspectorInformationView::~InspectorInformationView() = default;

// The layouts give the header and the content to the new section as children, so callers make them
// without a parent. The section starts hidden, and the fill methods show it when the symbol has
// something for it.
QWidget *InspectorInformationView::addSection(QLabel *header, QWidget *content)
{
    auto *section = new QWidget(this);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(header);
    column->addWidget(content);
    layout_->addWidget(section);
    section->hide();
    return section;
}

void InspectorInformationView::setSymbol(TskSymbolPtr symbol)
{
    // Null is let through although it equals the initial symbol_: a view made without a symbol
    // still gets its first reload here.
    if (symbol == symbol_ && symbol_)
        return;
    symbol_ = std::move(symbol);
    symbolSubscription_ =
        symbol_ ? symbol_->objectWillChange().sink([this] { update_.schedule(); }) : Platform::Cancellable();
    // Cleared before the reload, since addNameNode reads these choices while it builds the list.
    explicitlyExpanded_.clear();
    reload();
}

void InspectorInformationView::reload()
{
    ++reloadCount_;
    fillLocalization();
    fillAvailability();
    fillRestriction();
}

void InspectorInformationView::fillLocalization()
{
    std::vector<LocalizedSymbol> rows;
    if (symbol_) {
        // The forms are looked up in the fallback font. Until that font is loaded and parsed, the
        // null passed on gives no rows and the section stays hidden.
        const std::optional<LoadedFont::InnerLoad> &load = fontPickerModel_.fallback()->innerLoad();
        rows = localizedSymbols(symbol_, load && load->parsedFont ? load->parsedFont.get() : nullptr);
    }
    localizationShown_ = !rows.empty();
    localizationBox_->setVisible(localizationShown_);
    const auto same = [](const LocalizedSymbol &a, const LocalizedSymbol &b) {
        return a.label == b.label && a.base == b.base && a.flip == b.flip;
    };
    // Equal rows keep their views, so a reload that changes nothing here costs no widgets. The
    // visibility was already set above, as the section may have to go while both lists are empty.
    if (std::equal(rows.begin(), rows.end(), localizedRows_.begin(), localizedRows_.end(), same))
        return;
    // Most symbols have no localized forms: the rows are made only for those that have.
    for (QWidget *old : localizationRows_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete old;
    auto *line = static_cast<QHBoxLayout *>(localizationRows_->layout());
    for (const LocalizedSymbol &variant : rows) {
        auto *view = new LocalizedSymbolView(variant);
        view->setObjectName(QString::fromStdString(variant.label));
        // The last item is the stretch, so its index is the place for the next view: with no views
        // yet the count is 1 and the view goes to 0, the following one to 1. Deleting the old
        // views took their layout items with them, which keeps this count right.
        line->insertWidget(line->count() - 1, view);
    }
    localizedRows_ = std::move(rows);
}

void InspectorInformationView::fillAvailability()
{
    std::optional<SymbolAvailability> availability;
    if (symbol_)
        if (const std::optional<SymbolMetadata> metadata = symbol_->systemMetadata())
            availability = SymbolAvailability::make(*metadata);
    availabilityShown_ = availability.has_value();
    availabilityBox_->setVisible(availabilityShown_);
    // The rows are few: they are made anew, in the list that stays.
    availability_->setUpdatesEnabled(false);
    // This deletes the items together with their open state; addNameNode restores the state of the
    // names from explicitlyExpanded_, while feature rows come back closed.
    availability_->clear();
    if (availability) {
        addNameNode(availability->rootAvailability, false);
        for (const NameAvailability &alias : availability->aliasAvailabilities())
            addNameNode(alias, true);
    }
    availability_->setUpdatesEnabled(true);
    // Needed here because the expansion handlers return early while addNameNode opens a name and
    // so do not set the height.
    fitAvailability();
}

// As tall as its rows: the form around it scrolls, not the list.
void InspectorInformationView::fitAvailability()
{
    // Counts the items whose ancestors are all open. With two names, the first open over three
    // closed features and the second closed, that makes 2 + 3 = 5 rows; lines under an open
    // feature do not count while its name is closed.
    int rows = 0;
    for (QTreeWidgetItemIterator it(availability_); *it; ++it) {
        bool shown = true;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            shown = shown && up->isExpanded();
        rows += shown ? 1 : 0;
    }
    // Each row is taken as the text height plus 6, with 8 more for the list: five rows at a text
    // height of 16 give 5 * 22 + 8 = 118.
    availability_->setFixedHeight(rows * (availability_->fontMetrics().height() + 6) + 8);
}

void InspectorInformationView::fillRestriction()
{
    std::optional<SymbolAccess> access;
    if (symbol_)
        access = SymbolAccess::make(*symbol_);
    // Without a restriction the labels keep the text of the symbol before, hidden with their box;
    // restrictionText returns null in that case.
    restrictionShown_ = access && access->useRestriction;
    restrictionBox_->setVisible(restrictionShown_);
    if (!restrictionShown_)
        return;
    restrictionHeader_->setText(QString::fromStdString(access->useRestriction->label));
    restriction_->setText(QString::fromStdString(access->useRestriction->information));
}

void InspectorInformationView::prepare()
{
    // Laying a line out loads its font's engine and shaper, which the first
    // fill would otherwise do: the headers', the list's and its releases'.
    const QString sample = QStringLiteral("Availability 0123456789.");
    // The measured widths are thrown away. The fonts are derived as sectionHeader and addNameNode
    // derive theirs, so a font changed there must change here too, or this loads one that is not
    // used.
    for (const QFont &font : {headerFont(font()), availability_->font(), releaseFont(availability_->font())})
        QFontMetricsF(font, this).horizontalAdvance(sample);
    // The table of releases is read on the first look at a symbol's.
    if (const std::optional<LoadedFont::InnerLoad> &load = fontPickerModel_.fallback()->innerLoad();
        load && load->parsedFont && !load->parsedFont->baseSymbols().empty())
        if (const std::optional<SymbolMetadata> metadata = load->parsedFont->baseSymbols().front()->systemMetadata())
            SymbolAvailability::make(*metadata);
}

void InspectorInformationView::addNameNode(const NameAvailability &name, bool isDeprecated)
{
    auto *node = new QTreeWidgetItem(availability_, {QString::fromStdString(name.name)});
    if (isDeprecated) {
        node->setIcon(1, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        node->setToolTip(1, QString::fromStdString(localized(
                                "This name has been deprecated. You should use a more modern name if your app does "
                                "not need to support older platforms.",
                                "tooltip text shown for a name that has been deprecated")));
    }
    for (const FeatureAvailability &feature : name.features) {
        auto *row = new QTreeWidgetItem(node, {QString::fromStdString(feature.localizedTitle)});
        // A feature without a release for this platform keeps an empty second column, but its
        // other availability lines are still added below it.
        if (const auto release = feature.availability.earliestSupportedRelease(Availability::Platform::tessary)) {
            row->setText(1, QString::fromStdString(release->description()));
            row->setFont(1, releaseFont(row->font(1)));
            row->setForeground(1, palette().brush(QPalette::PlaceholderText));
        }
        for (const std::string &text : feature.availability.availabilityStrings()) {
            auto *line = new QTreeWidgetItem(row, {QString::fromStdString(text)});
            line->setForeground(0, palette().brush(QPalette::PlaceholderText));
        }
    }
    // A choice the user made for this name wins; otherwise the current name opens and a deprecated
    // one stays closed. The flag is raised around setExpanded so that this default is not recorded
    // as the user's choice.
    const auto chosen = explicitlyExpanded_.find(name.name);
    rebuilding_ = true;
    node->setExpanded(chosen != explicitlyExpanded_.end() ? chosen->second : !isDeprecated);
    rebuilding_ = false;
}

} // namespace Tessary
