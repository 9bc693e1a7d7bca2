/*
 * Answers a layer editor's questions for one controls mode: whether an annotation can be edited,
 * what a fresh layer set holds, whether a group member adds to or cuts from its shape, and which
 * colours to offer. Error and picker answers depend on the handler's stored mode, names and flag,
 * while the static methods use their argument alone. The compatibility error takes its text from
 * the free message function, which looks it up through Qt's translator.
 */
#include "TessaryShared/rendering/UnifiedAnnotationHandler.h"

#include <QCoreApplication>
#include <QString>

namespace TessaryShared {

UnifiedAnnotationHandler::UnifiedAnnotationHandler(ControlsMode controlsMode,
                                                   std::vector<ColorName> selectableColorNames,
                                                   std::shared_ptr<const ColorNameMapperProtocol> colorNameMapper,
                                                   bool showAdvancedOptions,
                                                   std::function<void()> resetOverriddenTieAction)
    : controlsMode_(controlsMode), selectableColorNames_(std::move(selectableColorNames)),
      colorNameMapper_(std::move(colorNameMapper)), showAdvancedOptions_(showAdvancedOptions),
      resetOverriddenTieAction_(std::move(resetOverriddenTieAction))
{
}

std::string monochromeUnavailableMessage(std::int64_t version)
{
    //: The message shown in the annotation area when monochrome annotations of a
    //: symbol compatible with an older release are edited.
    const QString format = QCoreApplication::translate(
        "tessaryShared", "Monochrome annotations cannot be edited in Tessary %lu.",
        "The message shown in the annotation area when monochrome annotations of a symbol compatible with an older "
        "release are edited");
    QString text = format;
    // The number goes in by plain text replacement, not printf formatting, so a translation may
    // place %lu anywhere but must keep it spelled exactly so for the version to appear.
    text.replace(QStringLiteral("%lu"), QString::number(version));
    return text.toStdString();
}

std::optional<EditorError> UnifiedAnnotationHandler::error(const UnifiedSymbolAnnotation &annotation) const
{
    // The test for a present version must come before the dereference. In monochrome mode version
    // 3 gives the error; version 4, or no version at all, gives none.
    if (controlsMode_ != ControlsMode::monochrome || !annotation.compatibilityVersion
        || *annotation.compatibilityVersion >= 4)
        return std::nullopt;
    return EditorError{monochromeUnavailableMessage(*annotation.compatibilityVersion), std::nullopt};
}

LayerSet<UnifiedLayerInfo> UnifiedAnnotationHandler::defaultLayerSet(const SubpathIndexSet &allSubpathIndices)
{
    return LayerSet<UnifiedLayerInfo>({Layer<UnifiedLayerInfo>(UnifiedLayerInfo::defaultValue(), allSubpathIndices)});
}

ShapeConstructorAction UnifiedAnnotationHandler::resolveShapeGroupBehavior(const UnifiedLayerInfo &info)
{
    return info.shapeGroupBehavior == UnifiedLayerInfo::MonochromeMode::erase ? ShapeConstructorAction::subtract
                                                                              : ShapeConstructorAction::add;
}

std::vector<ColorName> UnifiedAnnotationHandler::colorPickerEntries() const
{
    // Works on a copy, so repeated calls do not pile up extra entries, and a changed advanced flag
    // takes effect at the next call.
    std::vector<ColorName> entries = selectableColorNames_;
    if (showAdvancedOptions_)
        entries.push_back(ColorName::sentira);
    entries.push_back(ColorName(""));
    entries.push_back(ColorName::unifiedErase);
    entries.push_back(ColorName::hidden);
    return entries;
}

} // namespace TessaryShared
