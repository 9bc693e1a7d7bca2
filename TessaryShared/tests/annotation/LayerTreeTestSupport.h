// A small codable info and a deterministic identifier source for layer tree tests.
#pragma once

#include "TessaryShared/annotation/LayerTree.h"
#include "TessaryShared/renderinginfo/RenderingInfoCoding.h"

#include <cstdio>
#include <string>

namespace LayerTreeTesting {

using TessaryShared::RenderingInfoCodingKey;
using TessaryShared::RenderingInfoDecoder;
using TessaryShared::RenderingInfoEncoder;

inline constexpr RenderingInfoCodingKey nameKey{"name"};
inline constexpr RenderingInfoCodingKey eraseKey{"erase"};

// A name ("name", required) and whether the layer cuts away ("erase", true only).
struct TestInfo {
    std::string name;
    bool erase = false;

    static TestInfo decode(const RenderingInfoDecoder &decoder)
    {
        return {decoder.decodeString(nameKey), decoder.decodeBoolIfPresent(eraseKey).value_or(false)};
    }
    void encode(RenderingInfoEncoder &encoder) const
    {
        encoder.encode(nameKey, name);
        if (erase)
            encoder.encode(eraseKey, true);
    }
    friend bool operator==(const TestInfo &, const TestInfo &) = default;
};

using TestLayer = TessaryShared::Layer<TestInfo>;
using TestTree = TessaryShared::LayerTree<TestInfo>;

// Identifiers "00000000-0000-0000-0000-000000000001", ... for the scope's lifetime.
class SequentialIDs {
public:
    SequentialIDs()
        : scope_([this] {
              char text[40];
              std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", ++count_);
              return std::string(text);
          })
    {
    }
    static std::string id(int n)
    {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
        return text;
    }

private:
    int count_ = 0;
    TessaryShared::LayerTreeIDSource::Scope scope_;
};

} // namespace LayerTreeTesting
