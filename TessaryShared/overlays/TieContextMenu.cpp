/*
 * Builds the context menu of a tie in two stages: tieMenuEntries decides from the facts alone
 * which entries apply, and makeTieContextMenu turns them into actions in that order. Each action
 * changes the TieEditorModel and then calls `changed`. The actions keep their own copies of the
 * ids but only a reference to the model, so the model has to outlive the menu. The checked items
 * show the tie as it was when the menu was made.
 */
#include "TessaryShared/overlays/TieContextMenu.h"

#include "TessaryShared/overlays/OverlayImages.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <array>
#include <utility>

namespace TessaryShared {

namespace {

// The comment is passed as Qt's disambiguation and is part of the lookup, so rewording it can lose
// an existing translation.
QString translated(const char *key, const char *comment)
{
    return QCoreApplication::translate("tessary", key, comment);
}

// The order here is the order of the styles in the menu.
constexpr std::array<RailRoadTieStyle, 4> styles{RailRoadTieStyle::automatic, RailRoadTieStyle::standard,
                                                 RailRoadTieStyle::corner, RailRoadTieStyle::endPoint};

std::string_view styleImage(RailRoadTieStyle style)
{
    switch (style) {
    case RailRoadTieStyle::automatic: return OverlayImages::wand;
    case RailRoadTieStyle::standard: return OverlayImages::guidePoint;
    case RailRoadTieStyle::corner: return OverlayImages::diamond;
    case RailRoadTieStyle::endPoint: return OverlayImages::filledCircle;
    }
    return {};
}

// Checkable items of one choice, shown inline.
template <class Value>
void addChoices(QMenu &menu, const std::vector<std::pair<QAction *, Value>> &choices, const Value &current,
                std::function<void(Value)> choose)
{
    // The group is a child of the menu and goes with it. Being exclusive, it unchecks the previous
    // choice when another is picked.
    auto *group = new QActionGroup(&menu);
    group->setExclusive(true);
    for (const auto &[action, value] : choices) {
        action->setCheckable(true);
        action->setChecked(value == current);
        group->addAction(action);
        menu.addAction(action);
        // Uses triggered and not toggled: setChecked above, and the unchecking of the other items,
        // emit toggled but not triggered, so only a real pick calls `choose`. Picking the item
        // already checked calls it too. The value is copied into the closure because the list of
        // choices is gone by the time the user picks.
        QObject::connect(action, &QAction::triggered, &menu, [choose, value = value] { choose(value); });
    }
}

} // namespace

// A start tie on a paired path offers the direction. An unpaired one offers the end cap only with
// no more than one angle, so a start tie with three angles and no attachment gives an empty list.
// The start test comes first, so a tie that is both start and end is treated as a start tie. Other
// ties get the style picker, preceded by the end cap picker on an end tie with advanced controls.
std::vector<TieMenuEntry> tieMenuEntries(const TieMenuFacts &facts)
{
    std::vector<TieMenuEntry> entries;
    const TieRenderingData &r = facts.rendering;
    if (r.isStartTie) {
        if (r.isPairedPath)
            entries.push_back(TieMenuEntry::toggleDirection);
        else if (!r.angles || r.angles->size() <= 1)
            entries.push_back(TieMenuEntry::endCapPicker);
    } else {
        if (r.isEndTie && facts.showAdvancedControls)
            entries.push_back(TieMenuEntry::endCapPicker);
        entries.push_back(TieMenuEntry::stylePicker);
    }
    if (facts.attachment)
        entries.push_back(TieMenuEntry::releaseAttachment);
    return entries;
}

namespace TieMenuTexts {

const QString &toggleDirection()
{
    // Looked up once, on the first call, and kept for the rest of the process, so the translator
    // has to be installed before that. The other texts held in statics work the same way.
    static const QString text = translated("Toggle Direction", "Menu item that flips the direction of a draw guide.");
    return text;
}

const QString &defaultEndcap()
{
    static const QString text = translated("Default Endcap", "Menu choice of the plain end cap of a draw guide.");
    return text;
}

const QString &adaptiveEndcap()
{
    static const QString text =
        translated("Adaptive Endcap", "Menu choice of the end cap that adapts to the shape at a draw guide.");
    return text;
}

const QString &releaseAttachment()
{
    static const QString text =
        translated("Release Attachment", "Menu item that detaches a shape from the draw guide it travels with.");
    return text;
}

QString styleTitle(RailRoadTieStyle style)
{
    switch (style) {
    case RailRoadTieStyle::automatic: return QStringLiteral("Automatic");
    case RailRoadTieStyle::standard: return QStringLiteral("Guide Point");
    case RailRoadTieStyle::corner: return QStringLiteral("Corner Point");
    case RailRoadTieStyle::endPoint: return QStringLiteral("End Point");
    }
    return {};
}

} // namespace TieMenuTexts

QMenu *makeTieContextMenu(const TieMenuFacts &facts, TieEditorModel &model, const std::string &layerID,
                          std::function<void()> changed, QWidget *parent)
{
    // The parent owns the menu; with a null parent the caller has to delete it. `changed` is
    // called without a check, so it must not be empty.
    auto *menu = new QMenu(parent);
    // Copied out because the handlers run after this call, when `facts` may be gone.
    const Platform::Uuid tieID = facts.tie.id;
    for (const TieMenuEntry entry : tieMenuEntries(facts)) {
        switch (entry) {
        case TieMenuEntry::toggleDirection: {
            QAction *action = menu->addAction(TieMenuTexts::toggleDirection());
            QObject::connect(action, &QAction::triggered, menu, [&model, tieID, layerID, changed] {
                model.toggleDirection(tieID, layerID);
                changed();
            });
            break;
        }
        case TieMenuEntry::endCapPicker:
            // The value false stands for the default cap and true for the adaptive one, matched
            // against useSmartEndCap to set the check mark. The actions are made with the menu as
            // parent because QMenu::addAction(QAction *) does not take ownership.
            addChoices<bool>(*menu,
                             {{new QAction(TieMenuTexts::defaultEndcap(), menu), false},
                              {new QAction(TieMenuTexts::adaptiveEndcap(), menu), true}},
                             facts.tie.useSmartEndCap, [&model, tieID, layerID, changed](bool smart) {
                                 model.setUseSmartEndCap(smart, tieID, layerID);
                                 changed();
                             });
            break;
        case TieMenuEntry::stylePicker: {
            std::vector<std::pair<QAction *, RailRoadTieStyle>> choices;
            for (const RailRoadTieStyle style : styles) {
                auto *action = new QAction(TieMenuTexts::styleTitle(style), menu);
                action->setIcon(OverlayImages::icon(styleImage(style), QSizeF(16, 16), menu->palette()));
                // Overrides platforms and application settings that hide icons in menus.
                action->setIconVisibleInMenu(true);
                // An attachment tie still lists the corner style but cannot pick it. If its style
                // is already corner, the item shows as checked and disabled.
                action->setEnabled(style != RailRoadTieStyle::corner || !facts.isAttachmentTie);
                choices.emplace_back(action, style);
            }
            addChoices<RailRoadTieStyle>(*menu, choices, facts.tie.style,
                                         [&model, tieID, layerID, changed](RailRoadTieStyle style) {
                                             model.setStyle(style, tieID, layerID);
                                             changed();
                                         });
            break;
        }
        case TieMenuEntry::releaseAttachment: {
            // When this is the only entry, QMenu by default hides a separator that has nothing
            // above it.
            menu->addSeparator();
            QAction *action = menu->addAction(TieMenuTexts::releaseAttachment());
            // From the layer that holds the attachment, which need not be the
            // layer whose ties are shown.
            const HeldAttachment held = *facts.attachment;
            // tieMenuEntries lists this entry only when an attachment is set, which is what makes
            // the dereference above valid. The closure takes its own copy.
            QObject::connect(action, &QAction::triggered, menu, [&model, held, changed] {
                model.removeAttachment(held.attachment.id, held.layerID);
                changed();
            });
            break;
        }
        }
    }
    return menu;
}

} // namespace TessaryShared
