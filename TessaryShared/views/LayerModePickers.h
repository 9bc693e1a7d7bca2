// The pop-ups with which the annotation form sets how one layer draws in the
// hierarchical and in the monochrome rendering, and the titles they share. An
// absent value means the layer is hidden in that rendering.
#pragma once

#include "TessaryShared/annotation/UnifiedLayerInfo.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"
#include "TessaryShared/views/PopUpPicker.h"

#include <QString>

#include <optional>

namespace TessaryShared {

// The application's menu title of a hierarchy level ("hierarchy-picker:0" for
// primary up to 3 for quaternary), in English without the application's table.
QString localizedTitle(HierarchyLevel level);

// "Erase" and "Hidden" as the layer pickers show them; looked up once.
const QString &eraseLayerTitle();
const QString &hiddenLayerTitle();

class HierarchicalPicker : public PopUpPicker<std::optional<UnifiedLayerInfo::UnifiedHierarchyLevel>> {
public:
    using Level = std::optional<UnifiedLayerInfo::UnifiedHierarchyLevel>;

    // Primary, Secondary, Tertiary, (a divider,) Erase, Hidden; no quaternary.
    HierarchicalPicker(Binding<Level> level, bool includeDividers, QWidget *parent = nullptr);
    // "Hierarchical", the label a form shows beside it.
    static QString label();
};

class MonochromePicker : public PopUpPicker<std::optional<UnifiedLayerInfo::MonochromeMode>> {
public:
    using Mode = std::optional<UnifiedLayerInfo::MonochromeMode>;

    // Fill, (a divider,) Erase, Hidden.
    MonochromePicker(Binding<Mode> mode, bool includeDividers, QWidget *parent = nullptr);
    // "Monochrome", the label a form shows beside it.
    static QString label();
};

} // namespace TessaryShared
