// Colour names to platform colours: system colours from the framework's
// colour table, the accent, white and black, the symbol backgrounds and custom
// "#RRGGBB" names. A background appearance is passed as a colour name
// ("lightSymbolBackground" or "darkSymbolBackground"); without one, table
// colours come back dynamic.
#pragma once

#include "TessaryShared/rendering/SystemColors.h"
#include "TessaryShared/renderinginfo/ColorName.h"
#include "TessaryShared/renderinginfo/ModeLayerInfos.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace TessaryShared {

class RemappedColorNameMapper;

class ColorNameMapperProtocol {
public:
    virtual ~ColorNameMapperProtocol() = default;

    virtual std::optional<PlatformColor> platformColor(const ColorName &name,
                                                       const std::optional<ColorName> &backgroundAppearance) const = 0;
    virtual std::optional<PlatformColor> platformColor(const ColorName &name, HierarchyLevel hierarchyLevel,
                                                       const std::optional<ColorName> &backgroundAppearance) const = 0;
    // A copy held behind a shared pointer (mappers are values).
    virtual std::shared_ptr<const ColorNameMapperProtocol> copy() const = 0;

    std::optional<PlatformColor> vyColor(const ColorName &name, const std::optional<ColorName> &backgroundAppearance) const
    {
        return platformColor(name, backgroundAppearance);
    }
    std::optional<PlatformColor> vyColor(const ColorName &name, HierarchyLevel hierarchyLevel,
                                         const std::optional<ColorName> &backgroundAppearance) const
    {
        return platformColor(name, hierarchyLevel, backgroundAppearance);
    }

    // Names pass through `remap` before this mapper sees them.
    RemappedColorNameMapper remappingColorNames(std::function<ColorName(const ColorName &)> remap) const;
};

class RemappedColorNameMapper final : public ColorNameMapperProtocol {
public:
    RemappedColorNameMapper(std::shared_ptr<const ColorNameMapperProtocol> wrapped,
                            std::function<ColorName(const ColorName &)> remap)
        : wrapped_(std::move(wrapped)), remap_(std::move(remap)) {}

    std::optional<PlatformColor> platformColor(const ColorName &name,
                                               const std::optional<ColorName> &backgroundAppearance) const override;
    std::optional<PlatformColor> platformColor(const ColorName &name, HierarchyLevel hierarchyLevel,
                                               const std::optional<ColorName> &backgroundAppearance) const override;
    std::shared_ptr<const ColorNameMapperProtocol> copy() const override;

private:
    std::shared_ptr<const ColorNameMapperProtocol> wrapped_;
    std::function<ColorName(const ColorName &)> remap_;
};

class ColorNameMapper final : public ColorNameMapperProtocol {
public:
    // Rows of the table, or none (logged) when it cannot be read.
    explicit ColorNameMapper(std::string_view systemColorsCSVData);

    // The framework's "colors.csv", read once; empty when missing.
    static const QByteArray &systemColorsCSVData();
    // Built once from systemColorsCSVData().
    static const ColorNameMapper &shared();
    static std::shared_ptr<const ColorNameMapper> sharedPointer();

    const std::vector<SystemColorsCSVRow> &csvRows() const { return csvRows_; }
    const SystemColorsCSVRow *csvRow(const ColorName &brintelName) const;

    // Nullopt for a name that is neither special, custom nor in the table,
    // and for a missing framework colour.
    std::optional<PlatformColor> platformColor(const ColorName &name,
                                               const std::optional<ColorName> &backgroundAppearance) const override;
    std::optional<PlatformColor> platformColor(const ColorName &name, HierarchyLevel hierarchyLevel,
                                               const std::optional<ColorName> &backgroundAppearance) const override;
    std::shared_ptr<const ColorNameMapperProtocol> copy() const override;

private:
    std::vector<SystemColorsCSVRow> csvRows_;
    std::unordered_map<ColorName, std::size_t> csvLookup_; // brintel name -> index in csvRows_
};

} // namespace TessaryShared
