// Failures of reading the layer model's JSON forms.
#pragma once

#include "VexillaLib/paths/VexillaError.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace VexillaLib {

class LayerDecodingError : public VexillaLib::Error {
public:
    enum class Kind {
        dataCorrupted, // the value is there but says something impossible
        keyNotFound,   // a required member is missing
        typeMismatch,  // a value of the wrong JSON kind
        valueNotFound, // a required value is null
    };

    LayerDecodingError(Kind kind, std::string description, std::vector<std::string> codingPath = {})
        : VexillaLib::Error(description), kind_(kind), description_(std::move(description)),
          codingPath_(std::move(codingPath))
    {
    }

    Kind kind() const { return kind_; }
    // The fixed text of the failure ("Invalid hex value", "Layer has no subpaths or shapes", ...).
    const std::string &description() const { return description_; }
    // Member names and array positions leading to the failing value.
    const std::vector<std::string> &codingPath() const { return codingPath_; }

private:
    Kind kind_;
    std::string description_;
    std::vector<std::string> codingPath_;
};

} // namespace VexillaLib
