// Another program at work in the library folder while the window runs, as
// careful programs and sync tools write: a file is written whole under a
// temporary name beside it and renamed over the old one; a package made
// elsewhere is moved into the folder in one step.
#pragma once

#include "Tessary/symbols/CustomSymbolRecords.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace OutsideProgram {

inline std::string readText(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes a temporary beside the file, then renames it over the file.
inline void replaceFile(const std::filesystem::path &file, const std::string &contents)
{
    const std::filesystem::path temporary = file.parent_path() / ("." + file.filename().string() + ".outside-tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << contents;
    }
    std::filesystem::rename(temporary, file);
}

inline nlohmann::json readRecord(const std::filesystem::path &package)
{
    return nlohmann::json::parse(readText(package / Tessary::drawnSymbolRecordFileName));
}

// Reads the drawn record of the package, lets change edit it and puts it
// back with replaceFile().
inline void editRecord(const std::filesystem::path &package, const std::function<void(nlohmann::json &)> &change)
{
    nlohmann::json record = readRecord(package);
    change(record);
    replaceFile(package / Tessary::drawnSymbolRecordFileName, record.dump());
}

// The group of the record's layer tree that bears the name; null when none does.
inline nlohmann::json *groupNamed(nlohmann::json &record, const std::string &name)
{
    std::function<nlohmann::json *(nlohmann::json &)> find = [&](nlohmann::json &nodes) -> nlohmann::json * {
        for (nlohmann::json &node : nodes) {
            if (node.value("type", "") == "group" && node.value("displayName", "") == name)
                return &node;
            if (node.contains("children"))
                if (nlohmann::json *found = find(node["children"]))
                    return found;
        }
        return nullptr;
    };
    return find(record["annotations"]["unifiedTree"]["layerTree"]);
}

// A package made elsewhere and moved into the folder under that name.
inline void movePackageIn(const std::filesystem::path &made, const std::filesystem::path &folder,
                          const std::string &name)
{
    std::filesystem::rename(made, folder / name);
}

} // namespace OutsideProgram
