/*
 * Makes a symbol template from a decoder or from a symbol, checks it, and gives access to its
 * annotation, encoding and file output. Reading runs the decoder's own checks first, then builds
 * the template, attaches the reader and adds the symbol checks; a failure at either stage is
 * thrown with the collected result. The symbol checks depend on the attached reader, whose version
 * decides which masters and margins are required. validate() loads the data in the same way and
 * turns a thrown template error back into a result.
 */
#include "VexillaLib/templates/SymbolTemplate.h"

#include "VexillaLib/symbols/GlyphMutator.h"
#include "VexillaLib/templates/TemplateWriter.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace VexillaLib {

namespace {

using Status = TemplateValidationResult::ReturnStatus;

const Symbol::Configuration regularM{Symbol::Scale::medium, Symbol::Weight::regular};
// The order matters: validateMargins() takes index 1 as Regular-S, and the error text names
// masters by their place here.
const Symbol::Configuration smallMasters[3] = {{Symbol::Scale::small, Symbol::Weight::ultralight},
                                               {Symbol::Scale::small, Symbol::Weight::regular},
                                               {Symbol::Scale::small, Symbol::Weight::black}};

bool contains(const std::vector<Symbol::Configuration> &list, const Symbol::Configuration &c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

TemplateValidationResult failing() { return TemplateValidationResult{Status::fail, {}, {}, {}}; }

// A message of the library with %1, %2 … replaced by the numbers.
std::string localized(const char *english, std::initializer_list<std::int64_t> numbers = {})
{
    QString text = QString::fromStdString(
        localizedTemplateMessage(english, "What a master of a template has where the masters differ"));
    // arg() fills the lowest-numbered marker left, so the numbers must come in marker order,
    // wherever a translation puts the markers: {4, 2} turns "%1 segments in subpath %2" into "4
    // segments in subpath 2".
    for (const std::int64_t number : numbers)
        text = text.arg(qlonglong(number));
    return text.toStdString();
}

// What one master has of the aspect in which the masters differ; for
// segments, their count when the counts differ, else the kind of its element
// at the first place the masters' elements differ.
std::string describe(const SimpleSymbol::GlyphMutator::Difference &difference, std::size_t master)
{
    using Aspect = SimpleSymbol::GlyphMutator::Difference::Aspect;
    const auto &all = difference.values;
    const auto &v = all[master];
    // Contours count from 0, subpaths in the messages from 1.
    const std::int64_t subpath = difference.contour + 1;
    switch (difference.aspect) {
    case Aspect::contours:
        return localized(v.count == 1 ? "%1 subpath" : "%1 subpaths", {v.count});
    case Aspect::pointSize:
        // Called without numbers, localized() leaves %1 in place; it is filled here because
        // localized() takes only integers.
        return QString::fromStdString(localized("point size %1")).arg(v.number).toStdString();
    case Aspect::rotateAnchor:
        return localized(v.has ? "a rotation anchor" : "no rotation anchor");
    case Aspect::drawAttachments:
        return localized(v.count == 1 ? "%1 draw attachment" : "%1 draw attachments", {v.count});
    case Aspect::compositionAnchors:
        return localized(v.has ? "composition anchors that match" : "composition anchors that do not match");
    case Aspect::slash:
        return localized(v.has ? "a slash" : "no slash");
    case Aspect::segments: {
        // All three counts are compared, not just this master's, so every master is described in
        // the same way: by count if any differ, by element kind otherwise.
        if (all[0].count != all[1].count || all[1].count != all[2].count)
            return localized(v.count == 1 ? "%1 segment in subpath %2" : "%1 segments in subpath %2", {v.count, subpath});
        // The first element in which the masters differ.
        const char *kind = "the end of subpath %2 at element %1";
        // An element kind not listed here keeps the wording for the end of the subpath.
        switch (v.element) {
        case kGkPathElementAddLineToPoint: kind = "a line as segment %1 of subpath %2"; break;
        case kGkPathElementAddQuadCurveToPoint: kind = "a quadratic curve as segment %1 of subpath %2"; break;
        case kGkPathElementAddCurveToPoint: kind = "a curve as segment %1 of subpath %2"; break;
        case kGkPathElementMoveToPoint: kind = "a new start at element %1 of subpath %2"; break;
        default: break;
        }
        return localized(kind, {difference.element, subpath});
    }
    }
    return {};
}

// The masters that differ from the two that are alike (all three when no two
// are), what each of them has, and what differs: "Regular-S: 4 subpaths;
// Ultralight-S, Black-S: 3 subpaths", the differing masters first.
TemplateValidationError notInterpolatable(const SimpleSymbol::GlyphMutator::Difference &difference)
{
    // Masters that agree share a group number from 0 to 2. Groups 0, 1, 0 make 0 the alike group,
    // so Regular-S comes first as differing, and Ultralight-S with Black-S follows. With groups 0,
    // 1, 2 alike is -1 and all three count as differing.
    const auto &groups = difference.groups;
    // The group of two alike masters, if any.
    const int alike = groups[0] == groups[1] || groups[0] == groups[2] ? groups[0] : groups[1] == groups[2] ? groups[1] : -1;
    std::vector<Symbol::Configuration> differing;
    std::vector<std::string> theirs;
    std::string text;
    // The first round takes the differing groups, the second the alike one, which adds to the text
    // but not to the two lists.
    for (const bool differs : {true, false})
        for (int group = 0; group < 3; ++group) {
            if ((group != alike) != differs)
                continue;
            std::vector<Symbol::Configuration> masters;
            std::size_t one = 0;
            for (std::size_t m = 0; m < 3; ++m)
                if (groups[m] == group) {
                    masters.push_back(smallMasters[m]);
                    one = m;
                }
            if (masters.empty())
                continue;
            // One member can speak for its whole group, since the group shares the aspect
            // described.
            const std::string has = describe(difference, one);
            if (differs)
                for (const Symbol::Configuration &master : masters) {
                    differing.push_back(master);
                    theirs.push_back(has);
                }
            std::string names;
            for (const Symbol::Configuration &master : masters)
                names += (names.empty() ? "" : ", ") + master.description();
            text += (text.empty() ? "" : "; ") + names + ": " + has;
        }
    return TemplateValidationError::errorSmallSourcesNotInterpolatable(std::move(differing), std::move(theirs),
                                                                       std::move(text));
}

std::optional<std::string> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return data;
}

} // namespace

// MARK: - Making

SymbolTemplate SymbolTemplate::read(const std::function<std::shared_ptr<const TemplateDecoder>()> &makeReader)
{
    std::shared_ptr<const TemplateDecoder> reader;
    try {
        // Handlers are tried from the top: the library's own errors must come before
        // std::exception, or they could end up as unrecognized decoder errors.
        reader = makeReader();
    } catch (const TemplateValidationError &error) {
        throw Template::Error::couldNotDecode(TemplateValidationResult{Status::fail, {}, {error}, {}});
    } catch (const Template::Error &) {
        throw;
    } catch (const std::exception &error) {
        throw Template::Error::unrecognizedDecoderError(std::current_exception(), error.what());
    } catch (...) {
        throw Template::Error::unrecognizedDecoderError(std::current_exception(), "unknown error");
    }
    TemplateValidationResult result = reader->validate();
    // The symbol is asked for only once the decoder's checks have not failed.
    if (result.returnStatus == Status::fail)
        throw Template::Error::couldNotDecode(result);
    SymbolTemplate t(reader->symbol());
    // Must come before validateSymbol(), which skips the checks of the masters when there is no
    // reader.
    t.reader_ = std::move(reader);
    result += t.validateSymbol();
    t.validationResults_ = result;
    if (result.returnStatus == Status::fail)
        throw Template::Error::invalidSymbol(result);
    return t;
}

std::string SymbolTemplate::fileData(const std::string &path)
{
    std::optional<std::string> data = readFile(path);
    // An unreadable file is reported like a failed decoding, but with no error listed in the
    // result.
    if (!data)
        throw Template::Error::couldNotDecode(failing());
    return std::move(*data);
}

SymbolTemplate SymbolTemplate::fromData(std::string_view data) { return fromData<SVGTemplateReader>(data); }

SymbolTemplate SymbolTemplate::fromFile(const std::string &path) { return fromFile<SVGTemplateReader>(path); }

// With no reader attached the checks of the masters are skipped, and a simple symbol can fail only
// for its margins, and only if it interpolates.
SymbolTemplate SymbolTemplate::fromSymbol(Symbol symbol)
{
    SymbolTemplate t(std::move(symbol));
    TemplateValidationResult result = t.validateSymbol();
    t.validationResults_ = result;
    if (result.returnStatus == Status::fail)
        throw Template::Error::invalidSymbol(result);
    return t;
}

// MARK: - Using

bool SymbolTemplate::canInterpolate(const SymbolProvider &provider) const { return symbol_.canInterpolate(provider); }

bool SymbolTemplate::canAnnotate(const SymbolProvider &provider) const
{
    if (const SimpleSymbol *s = symbol_.simple())
        return s->canAnnotate;
    return symbol_.compound()->canAnnotate(provider);
}

// A template made from a symbol has no reader and therefore no annotation.
std::optional<Template::Annotation> SymbolTemplate::getAnnotation() const
{
    if (!reader_)
        return std::nullopt;
    return reader_->annotation();
}

std::string SymbolTemplate::encode(const Template::WritingOptions &options, const SymbolProvider *provider) const
{
    return encode<SVGTemplateWriter>(options, provider);
}

bool SymbolTemplate::write(const std::string &path, const Template::WritingOptions &options,
                           const SymbolProvider *provider) const
{
    return write<SVGTemplateWriter>(path, options, provider);
}

// The data goes to a temporary file that then replaces the target by rename, so whoever opens path
// sees the old content or the new, not a part. On failure the temporary file is removed and the
// target is left as it was.
bool writeFileAtomically(const std::string &path, std::string_view data)
{
    if (path.empty())
        return false;
    // Placed beside the target, since rename() cannot cross file systems; mkstemp() replaces the
    // six X in this buffer.
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return false;
    size_t written = 0;
    bool ok = true;
    // write() may take fewer bytes than asked, so the loop goes on from the count written; a call
    // interrupted by a signal is repeated.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        written += size_t(n);
    }
    // A new file gets the usual permissions, not mkstemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 the mode becomes 0666 & ~022 = 0644.
    ok = ok && ::fchmod(fd, 0666 & ~mask) == 0;
    // The data is flushed before the rename, or a crash could leave the final name with incomplete
    // content.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first in the expression so that an earlier failure does not skip it and leak
    // the descriptor.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(tmp.c_str());
    return false;
}

// Separators and ASCII control characters become underscores, and so does a leading dot, which
// leaves a single path component: "../a" gives "_._a". Bytes from 0x80 up, as in UTF-8 text, are
// kept.
std::string safeTemplateFileName(std::string_view symbolName)
{
    std::string name;
    for (char c : symbolName) {
        const unsigned char u = static_cast<unsigned char>(c);
        name += (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) ? '_' : c;
    }
    if (name.empty())
        return "untitled";
    if (name.front() == '.')
        name.front() = '_';
    return name;
}

// MARK: - Checks

TemplateValidationResult SymbolTemplate::validateSymbol() const
{
    const SimpleSymbol *simple = symbol_.simple();
    if (!simple)
        return {};
    const std::vector<Symbol::Configuration> populated = simple->populatedConfigurations();
    TemplateValidationResult result;
    if (reader_) {
        // A populated Regular-M is enough in every version; the small masters are then not
        // examined here.
        if (contains(populated, regularM)) {
        } else if (reader_->version() < Template::Version::version_3_0) {
            result.returnStatus = Status::fail;
            result.errors.push_back(TemplateValidationError::errorMissingRegularMediumSymbol());
        } else {
            // From 3.0 on the three small masters can stand in for Regular-M, but only all
            // together and only if they interpolate.
            std::vector<Symbol::Configuration> missing;
            for (const Symbol::Configuration &c : smallMasters)
                if (!contains(populated, c))
                    missing.push_back(c);
            if (missing.empty()) {
                if (!simple->canInterpolate()) {
                    result.returnStatus = Status::fail;
                    // The masters as the interpolation takes them.
                    const std::optional<Glyph> light = simple->marginedRepresentation(smallMasters[0]);
                    const std::optional<Glyph> regular = simple->marginedRepresentation(smallMasters[1]);
                    const std::optional<Glyph> bold = simple->marginedRepresentation(smallMasters[2]);
                    std::optional<SimpleSymbol::GlyphMutator::Difference> difference;
                    if (light && regular && bold)
                        difference = SimpleSymbol::GlyphMutator::difference(*regular, *light, *bold);
                    // The detailed error needs all three masters and a difference found between
                    // them; otherwise the general one is used.
                    result.errors.push_back(difference
                                                ? notInterpolatable(*difference)
                                                : TemplateValidationError::errorSmallSourcesNotInterpolatable());
                }
            } else {
                result.returnStatus = Status::fail;
                result.errors.push_back(TemplateValidationError::errorMissingSmallInterpolatableSources(missing));
            }
        }
    }
    // Set on failure too, so the result tells which configurations were there.
    result.foundSymbols = populated;
    return result + validateMargins();
}

TemplateValidationResult SymbolTemplate::validateMargins() const
{
    const SimpleSymbol *simple = symbol_.simple();
    if (!simple)
        return {};
    const std::vector<Symbol::Configuration> margined = simple->configurationsWithMargins();
    const std::vector<Symbol::Configuration> populated = simple->populatedConfigurations();
    const bool regularMissingMargins = contains(populated, regularM) && !contains(margined, regularM);
    TemplateValidationResult result;
    const bool oldReader = reader_ && reader_->version() < Template::Version::version_3_0;
    // Without interpolation, or before 3.0, only Regular-M is looked at, and only in a template
    // that was read. Its missing margins are a warning before 3.0 and a failure from then on.
    if (!simple->canInterpolate() || oldReader) {
        if (!reader_ || !regularMissingMargins)
            return result;
        if (oldReader) {
            result.returnStatus = Status::warn;
            result.warnings.push_back(TemplateValidationWarning::warningMissingMargins());
        } else {
            result.returnStatus = Status::fail;
            result.errors.push_back(TemplateValidationError::errorMissingMargins());
        }
        return result;
    }
    int found = 0;
    for (const Symbol::Configuration &c : smallMasters)
        found += contains(margined, c) ? 1 : 0;
    // With interpolation, margins suffice on all three small masters, on Regular-S as the only
    // small one, or on Regular-M. Margins on just Regular-S and Black-S give found = 2 and fail,
    // unless Regular-M has margins too.
    const bool regularSAlone = found == 1 && contains(margined, smallMasters[1]);
    if (found == 3 || regularSAlone || (contains(populated, regularM) && contains(margined, regularM)))
        return result;
    result.returnStatus = Status::fail;
    result.errors.push_back(TemplateValidationError::errorMissingMargins());
    return result;
}

TemplateValidationResult SymbolTemplate::validate(std::string_view data)
{
    try {
        SymbolTemplate t = fromData(data);
        return TemplateValidationResult{} + t.validationResults_.value_or(TemplateValidationResult{});
    } catch (const Template::Error &error) {
        // An error that carries a result hands it on, so its details reach the caller.
        if (error.result())
            return TemplateValidationResult{} + *error.result();
        // A template that could not be decoded never passes.
        return TemplateValidationResult{Status::fail, {}, {TemplateValidationError::errorInvalidSVG()}, {}};
    }
}

TemplateValidationResult SymbolTemplate::validateFile(const std::string &path)
{
    std::optional<std::string> data = readFile(path);
    if (!data)
        return failing();
    return validate(*data);
}

} // namespace VexillaLib
