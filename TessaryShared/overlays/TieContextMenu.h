// The context menu of a tie in the draw-guide editor: the direction of a tie
// that joins two subpaths, the end cap of a run's first or last tie, the
// tie's style, and the release of an attachment that hangs on it. Which
// entries a tie gets follows from its records; every choice is written at
// once through the editor's model (which changes ties at the regular weight
// only).
#pragma once

#include "TessaryShared/drawmodel/TieEditorModel.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace TessaryShared {

struct TieMenuFacts {
    RailRoadTie tie;
    TieRenderingData rendering;
    bool showAdvancedControls = false;
    // Whether an attachment attaches to the tie's run ("Corner Point" is then refused).
    bool isAttachmentTie = false;
    // The attachment that hangs on the tie.
    std::optional<HeldAttachment> attachment;
};

enum class TieMenuEntry { toggleDirection, endCapPicker, stylePicker, releaseAttachment };

// The entries, top to bottom.
std::vector<TieMenuEntry> tieMenuEntries(const TieMenuFacts &facts);

namespace TieMenuTexts {
const QString &toggleDirection();
const QString &defaultEndcap();
const QString &adaptiveEndcap();
const QString &releaseAttachment();
// Plain titles, not translated.
QString styleTitle(RailRoadTieStyle style);
} // namespace TieMenuTexts

// A menu for the tie of the layer; `changed` runs after each choice is written.
QMenu *makeTieContextMenu(const TieMenuFacts &facts, TieEditorModel &model, const std::string &layerID,
                          std::function<void()> changed, QWidget *parent = nullptr);

} // namespace TessaryShared
