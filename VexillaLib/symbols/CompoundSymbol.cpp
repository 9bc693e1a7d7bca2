/*
 * Flattens a symbol built from named parts into one simple symbol. decomposed fetches the base,
 * then lays the children over it in list order, reading from a copy of the result so far and
 * storing into the result per configuration. fetch calls decomposed again for a part that is
 * itself compound, and both share one Decomposition, whose name stack ends cycles and overlong
 * chains. Placements are kept for three masters and mixed per configuration with the same scalars
 * that set the thickness of a slash.
 */
#include "VexillaLib/symbols/CompoundSymbol.h"

#include "VexillaLib/symbols/SlashGuide.h"

#include <algorithm>
#include <cmath>

namespace VexillaLib {

using Configuration = Symbol::Configuration;

struct CompoundSymbol::Decomposition {
    // Compound symbols whose decomposition has begun and not ended; meeting
    // one of them again is a cycle.
    std::vector<std::string> inProgress;
    // Chains of distinct compound symbols end here too, long before the stack does.
    static constexpr std::size_t maxDepth = 64;
};

namespace {

// With both scalars 0 the result is exactly r. For u = 10, r = 20, b = 40, a bold of 0.5 gives 20
// + 0.5 * 20 = 30, and a light of 1 with bold 0 gives 10.
double mix(double u, double r, double b, const SimpleSymbol::ScalarPair &s)
{
    return (r + s.light * (u - r)) + s.bold * (b - r);
}

// The result may be empty, so callers test it before use.
std::optional<Glyph> glyphAt(const SimpleSymbol &symbol, const Configuration &c)
{
    const Symbol::ContinuousConfiguration at = c.continuous();
    return symbol.interpolatedGlyph(at.scale.rawValue, at.weight.rawValue, 0, 0);
}

// Each configuration of either list once, in scale-then-weight order.
std::vector<Configuration> unionOf(const std::vector<Configuration> &a, const std::vector<Configuration> &b)
{
    std::vector<Configuration> all = a;
    for (const Configuration &c : b)
        if (std::find(all.begin(), all.end(), c) == all.end())
            all.push_back(c);
    std::sort(all.begin(), all.end(), SimpleSymbol::ConfigurationOrder{});
    return all;
}

// Asks about the base first, then the named parts, and stops at the first no. A symbol without a
// base fails outright; a slash has no name and so cannot fail it.
template <class Answer>
bool walk(const CompoundSymbol &symbol, Answer &&answer)
{
    if (!symbol.base || !answer(*symbol.base))
        return false;
    for (const CompoundSymbol::Component &child : symbol.children)
        if (const std::string *name = child.name(); name && !answer(*name))
            return false;
    return true;
}

} // namespace

GkAffineTransform CompoundSymbol::ComponentTransform::transform(const Configuration &config) const
{
    const SimpleSymbol::ScalarPair s = SimpleSymbol::scalars(config);
    const GkAffineTransform &u = ultralight, &r = regular, &b = black;
    return GkAffineTransformMake(mix(u.a, r.a, b.a, s), mix(u.b, r.b, b.b, s), mix(u.c, r.c, b.c, s),
                                 mix(u.d, r.d, b.d, s), mix(u.tx, r.tx, b.tx, s), mix(u.ty, r.ty, b.ty, s));
}

bool operator==(const CompoundSymbol::ComponentTransform &a, const CompoundSymbol::ComponentTransform &b)
{
    return GkAffineTransformEqualToTransform(a.ultralight, b.ultralight)
        && GkAffineTransformEqualToTransform(a.regular, b.regular)
        && GkAffineTransformEqualToTransform(a.black, b.black);
}

const std::string *CompoundSymbol::Component::name() const
{
    return std::visit(
        [](const auto &part) -> const std::string * {
            // Slash is the one alternative without a name member. The pointer leads into this
            // component's variant, so it is valid only while the component lives and its value is
            // not replaced.
            if constexpr (requires { part.name; })
                return &part.name;
            else
                return nullptr;
        },
        value);
}

bool CompoundSymbol::canInterpolate(const SymbolProvider &provider) const
{
    return walk(*this, [&](const std::string &name) { return provider.canInterpolate(name); });
}

bool CompoundSymbol::canAnnotate(const SymbolProvider &provider) const
{
    return walk(*this, [&](const std::string &name) { return provider.canAnnotate(name); });
}

SimpleSymbol CompoundSymbol::decomposed(const SymbolProvider &provider) const
{
    Decomposition progress;
    return decomposed(provider, progress);
}

SimpleSymbol CompoundSymbol::decomposed(const SymbolProvider &provider, Decomposition &progress) const
{
    // The name goes on the stack before anything is fetched, so a part that leads back here is
    // found. Pop takes it off on every return and on an exception; siblings may therefore use the
    // same compound symbol twice, as only the chain from the outermost symbol down counts as a
    // cycle.
    progress.inProgress.push_back(name);
    struct Pop {
        Decomposition &p;
        ~Pop() { p.inProgress.pop_back(); }
    } pop{progress};

    if (!base)
        return SimpleSymbol(name);
    std::optional<SimpleSymbol> baseSymbol = fetch(provider, *base, progress);
    if (!baseSymbol)
        return SimpleSymbol(name);

    // The result grows out of the base's simple form, so what is not overwritten below comes from
    // the base. The early returns above instead give a fresh symbol under this compound's name.
    SimpleSymbol result = std::move(*baseSymbol);
    for (const Component &child : children) {
        // Every part goes over what the parts before it made.
        const SimpleSymbol before = result;
        std::visit(
            [&](const auto &part) {
                using Part = std::decay_t<decltype(part)>;
                // Slash has neither name nor transform, so the other branch must not be
                // instantiated for it; a plain if would not compile.
                if constexpr (std::is_same_v<Part, Component::Slash>) {
                    // A slash brings no configurations of its own, so only those already populated
                    // are drawn on.
                    for (const Configuration &c : before.populatedConfigurations()) {
                        std::optional<Glyph> g = glyphAt(before, c);
                        if (!g)
                            continue;
                        const auto [light, bold] = SimpleSymbol::scalars(c).tuple();
                        const double pt = g->pointSize();
                        // Both thicknesses scale with the point size. At 100 points the regular
                        // master (light 0, bold 0) gives narrow 7.01 and wide 16.82; light 1 gives
                        // 2.00 and 7.80.
                        const double narrow = pt * (0.0701171875 - 0.05009765625 * light - 0.0003906249999999917 * bold);
                        const double wide = pt * (0.1681640625 - 0.09013671874999998 * light + 0.018945312500000006 * bold);
                        Gk::Point p0, p1;
                        if (g->slash()) {
                            p0 = g->slash()->p0;
                            p1 = g->slash()->p1;
                        } else if (const std::optional<Glyph::Bounds> b = g->bounds()) {
                            // Without a guide the slash runs at 45 degrees through the centre,
                            // sized by the shorter side so that its end points stay within the
                            // bounds. A box from (10, 0), 80 wide and 60 high, has centre (50, 30)
                            // and h = 30, giving p0 = (20, 60) and p1 = (80, 0).
                            const double mx = b->minX + b->width() / 2, my = b->minY + b->height() / 2;
                            const double h = std::min(b->width(), b->height()) / 2;
                            p0 = {mx - h, my + h};
                            p1 = {mx + h, my - h};
                        } else {
                            // With neither guide nor bounds there is nothing to place the slash
                            // by, and the glyph in result stays as it was.
                            continue;
                        }
                        const Platform::GkPathPtr capsule = capsulePath(p0, p1, narrow, wide);
                        g->append(Path::copying(capsule.get(), {}));
                        g->setSlash(std::nullopt);
                        result.store(std::move(*g), c);
                    }
                } else {
                    const std::optional<SimpleSymbol> component = fetch(provider, part.name, progress);
                    // Leaves only the visitor: an unknown part is skipped and the loop goes on
                    // with the next child.
                    if (!component)
                        return;
                    // The union also covers configurations that only one side has populated; the
                    // other side's glyph is then asked for by interpolation.
                    for (const Configuration &c :
                         unionOf(before.populatedConfigurations(), component->populatedConfigurations())) {
                        std::optional<Glyph> g = glyphAt(before, c);
                        if (!g)
                            continue;
                        std::optional<Glyph> k = glyphAt(*component, c);
                        // When the part has no glyph here, the glyph beneath is still stored,
                        // unchanged.
                        if (k) {
                            if constexpr (std::is_same_v<Part, Component::Badge>) {
                                // Brings the badge to the base's point size: a 200 point base and
                                // a 100 point badge give 2. A zero point size on either side makes
                                // the ratio 0, infinite or NaN, and the badge is then left
                                // unscaled. Scaling precedes the offset, which must be measured
                                // from the anchor at its final size.
                                const double ratio = g->pointSize() / k->pointSize();
                                if (ratio != 1 && std::isfinite(ratio) && ratio != 0)
                                    k = k->scaled(ratio);
                                // Without a matching anchor the badge is still appended, at its
                                // own coordinates.
                                if (const auto o = g->anchors().attachmentOffset(k->anchors().attachmentAnchor))
                                    k = k->translated(o->x, o->y);
                                g->append(*k);
                                // The stored glyph keeps no composition anchors, neither the
                                // base's nor the badge's.
                                g->setAnchors(CompositionAnchorStore::empty);
                            } else {
                                // Only the outline: no keyframes, anchors or margins of the part.
                                g->append(Path::copying(k->path().path(), {}), part.transform.transform(c));
                            }
                        }
                        result.store(std::move(*g), c);
                    }
                }
            },
            child.value);
        // Runs once per child, after its last store and before the next child copies the result.
        result.updateMutator();
    }
    return result;
}

std::optional<SimpleSymbol> CompoundSymbol::fetch(const SymbolProvider &provider, const std::string &name,
                                                  Decomposition &progress)
{
    const std::optional<Symbol> symbol = provider.getSymbol(name);
    if (!symbol)
        return std::nullopt;
    if (const SimpleSymbol *simple = symbol->simple())
        return *simple;
    // Relies on a symbol that is not simple being compound.
    const CompoundSymbol &compound = *symbol->compound();
    const auto &seen = progress.inProgress;
    // Compares the fetched symbol's own name, the one decomposed pushes, not the name asked for.
    // The outermost symbol counts towards the depth, so with 64 in progress a further compound
    // symbol is refused and treated as unknown.
    if (std::find(seen.begin(), seen.end(), compound.name) != seen.end()
        || seen.size() >= Decomposition::maxDepth)
        return std::nullopt;
    return compound.decomposed(provider, progress);
}

std::optional<CompoundSymbol::ComponentTransform>
CompoundSymbol::anchoredComponentTransform(const Symbol &base, const Symbol &component, const SymbolProvider &provider)
{
    const SimpleSymbol b = base.simpleSymbol(provider);
    const SimpleSymbol k = component.simpleSymbol(provider);
    // Ultralight, regular and black, in the order the moves are returned below; all are sampled at
    // the same scale.
    constexpr double weights[] = {-0.8, 0, 0.62};
    std::optional<Glyph> baseGlyphs[3], componentGlyphs[3];
    for (int i = 0; i < 3; ++i)
        if (!(baseGlyphs[i] = b.interpolatedGlyph(1.0, weights[i], 0, 0)))
            return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (!(componentGlyphs[i] = k.interpolatedGlyph(1.0, weights[i], 0, 0)))
            return std::nullopt;
    GkAffineTransform moves[3];
    for (int i = 0; i < 3; ++i) {
        const auto o = baseGlyphs[i]->anchors().attachmentOffset(componentGlyphs[i]->anchors().attachmentAnchor);
        if (!o)
            return std::nullopt;
        moves[i] = GkAffineTransformMakeTranslation(o->x, o->y);
    }
    return ComponentTransform{moves[0], moves[1], moves[2]};
}

} // namespace VexillaLib

std::size_t std::hash<VexillaLib::CompoundSymbol::ComponentTransform>::operator()(
    const VexillaLib::CompoundSymbol::ComponentTransform &t) const noexcept
{
    std::size_t h = 0;
    // Equality treats -0 and 0 as the same number, so both must hash alike; hence a zero of either
    // sign is replaced by 0.0. The multiplication makes the result depend on the order of the
    // values.
    for (const GkAffineTransform *m : {&t.ultralight, &t.regular, &t.black})
        for (double v : {m->a, m->b, m->c, m->d, m->tx, m->ty})
            h = h * 1099511628211ULL ^ std::hash<double>{}(v == 0 ? 0.0 : v);
    return h;
}
