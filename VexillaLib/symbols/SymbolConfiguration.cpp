/*
 * Pairs a discrete scale and weight into a configuration and converts it to and from a continuous
 * form. Going to the continuous form reads the numbers of scale and weight, optionally multiplied
 * and adjusted; the way back succeeds only when both numbers match a discrete case exactly. Mini
 * is refused on the way to the continuous form and stops the process.
 */
#include "VexillaLib/symbols/Symbol.h"

#include "platform/support/Fatal.h"

namespace VexillaLib {

using Configuration = Symbol::Configuration;
using ContinuousConfiguration = Symbol::ContinuousConfiguration;

std::string Configuration::description() const
{
    std::string scaleName = scale.description();
    // The scale shrinks to its capitalized first letter, so bold and large give "Bold-L". Medium
    // and mini both give M, so the text does not identify a configuration.
    char letter = scaleName.front();
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    return weight.description() + "-" + letter;
}

ContinuousConfiguration Configuration::continuous() const
{
    if (scale == Symbol::Scale::mini)
        TESSARY_FATAL("Mini scale not supported");
    return ContinuousConfiguration(Symbol::ContinuousScale(scale.continuous()),
                                   Symbol::ContinuousWeight(weight.continuous()));
}

std::vector<Configuration> &Configuration::publicConfigurations()
{
    // Built on the first call and shared afterwards: 3 public scales times 9 weights make 27
    // entries, grouped by scale. The reference is mutable, so a change by one caller shows to the
    // others.
    static std::vector<Configuration> configurations = [] {
        std::vector<Configuration> all;
        for (Symbol::Scale s : Symbol::Scale::publicCases())
            for (Symbol::Weight w : Symbol::Weight::allCases())
                all.emplace_back(s, w);
        return all;
    }();
    return configurations;
}

Coding::Json Configuration::encode() const
{
    Coding::Json j = Coding::Json::object();
    j["scale"] = scale.encode();
    j["weight"] = weight.encode();
    return j;
}

Configuration Configuration::decode(const Coding::Json &json)
{
    Symbol::Scale s = Symbol::Scale::decode(Coding::require(json, "scale"));
    Symbol::Weight w = Symbol::Weight::decode(Coding::require(json, "weight"));
    return Configuration(s, w);
}

ContinuousConfiguration::ContinuousConfiguration(const Configuration &config, double scaleFactor,
                                                 double weightAdjustment)
{
    if (config.scale == Symbol::Scale::mini)
        TESSARY_FATAL("Mini scale not supported");
    if (scaleFactor == 1 && weightAdjustment == 0) {
        scale = Symbol::ContinuousScale(config.scale.continuous());
        weight = Symbol::ContinuousWeight(config.weight.continuous());
        return;
    }
    scale = Symbol::ContinuousScale(scaleFactor * config.scale.continuous());
    // Passing true lets black grow past its table value: an adjustment of 0.5 gives 0.65 instead
    // of 0.59.
    weight = Symbol::ContinuousWeight(config.weight, weightAdjustment, true);
}

std::optional<Configuration> ContinuousConfiguration::discrete() const
{
    auto s = scale.discrete();
    auto w = weight.discrete();
    if (!s || !w)
        return std::nullopt;
    return Configuration(*s, *w);
}

} // namespace VexillaLib
