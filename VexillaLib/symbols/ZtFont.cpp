#include "VexillaLib/symbols/ZtFont.h"

#include "platform/support/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

namespace VexillaLib {

namespace {

constexpr FT_UShort nameIDSubfamily = 2;
constexpr FT_UShort nameIDVersion = 5;
constexpr FT_UShort nameIDTypographicSubfamily = 17;

std::string decodeUTF16BE(const FT_Byte *bytes, FT_UInt length)
{
    std::string out;
    for (FT_UInt i = 0; i + 1 < length; i += 2) {
        char32_t unit = static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < length) {
            const char32_t low = static_cast<char32_t>(bytes[i + 2] << 8 | bytes[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                Platform::appendUTF8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000)
            unit = 0xFFFD;
        Platform::appendUTF8(out, unit);
    }
    return out;
}

// Mac Roman names: ASCII is what the symbol fonts use; anything else is replaced.
std::string decodeSingleByte(const FT_Byte *bytes, FT_UInt length)
{
    std::string out;
    for (FT_UInt i = 0; i < length; ++i)
        Platform::appendUTF8(out, bytes[i] < 0x80 ? char32_t(bytes[i]) : char32_t(0xFFFD));
    return out;
}

// The English Windows entry, else any Windows entry, else Mac, else Unicode.
std::optional<std::string> sfntName(FT_Face face, FT_UShort nameID)
{
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    int bestRank = 0;
    FT_SfntName best{};
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.name_id != nameID)
            continue;
        int rank = 0;
        if (n.platform_id == TT_PLATFORM_MICROSOFT
            && (n.encoding_id == TT_MS_ID_UNICODE_CS || n.encoding_id == TT_MS_ID_UCS_4))
            rank = n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 4 : 3;
        else if (n.platform_id == TT_PLATFORM_MACINTOSH && n.encoding_id == TT_MAC_ID_ROMAN)
            rank = 2;
        else if (n.platform_id == TT_PLATFORM_APPLE_UNICODE)
            rank = 1;
        if (rank > bestRank) {
            bestRank = rank;
            best = n;
        }
    }
    if (bestRank == 0)
        return std::nullopt;
    if (bestRank == 2)
        return decodeSingleByte(best.string, best.string_len);
    return decodeUTF16BE(best.string, best.string_len);
}

struct OutlineBuilder {
    struct Element {
        GkPathElementType type;
        GkPoint points[3];
    };

    GkMutablePathRef path;
    double factor; // 26.6 units -> points
    std::vector<Element> contour;

    GkPoint point(const FT_Vector *v) const { return {double(v->x) * factor, double(v->y) * factor}; }

    // The decomposer closes every contour with a line back to its start; the
    // close element draws that edge, so the line is left out.
    void finishContour()
    {
        if (contour.empty())
            return;
        const GkPoint start = contour.front().points[0];
        if (contour.size() > 1 && contour.back().type == kGkPathElementAddLineToPoint
            && contour.back().points[0].x == start.x && contour.back().points[0].y == start.y)
            contour.pop_back();
        for (const Element &e : contour) {
            switch (e.type) {
            case kGkPathElementMoveToPoint: GkPathMoveToPoint(path, nullptr, e.points[0].x, e.points[0].y); break;
            case kGkPathElementAddLineToPoint: GkPathAddLineToPoint(path, nullptr, e.points[0].x, e.points[0].y); break;
            case kGkPathElementAddQuadCurveToPoint:
                GkPathAddQuadCurveToPoint(path, nullptr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y);
                break;
            case kGkPathElementAddCurveToPoint:
                GkPathAddCurveToPoint(path, nullptr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                                      e.points[2].x, e.points[2].y);
                break;
            default: break;
            }
        }
        GkPathCloseSubpath(path);
        contour.clear();
    }

    static int moveTo(const FT_Vector *to, void *user)
    {
        auto *b = static_cast<OutlineBuilder *>(user);
        b->finishContour();
        b->contour.push_back({kGkPathElementMoveToPoint, {b->point(to)}});
        return 0;
    }
    static int lineTo(const FT_Vector *to, void *user)
    {
        auto *b = static_cast<OutlineBuilder *>(user);
        b->contour.push_back({kGkPathElementAddLineToPoint, {b->point(to)}});
        return 0;
    }
    static int conicTo(const FT_Vector *control, const FT_Vector *to, void *user)
    {
        auto *b = static_cast<OutlineBuilder *>(user);
        b->contour.push_back({kGkPathElementAddQuadCurveToPoint, {b->point(control), b->point(to)}});
        return 0;
    }
    static int cubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
    {
        auto *b = static_cast<OutlineBuilder *>(user);
        b->contour.push_back({kGkPathElementAddCurveToPoint, {b->point(c1), b->point(c2), b->point(to)}});
        return 0;
    }
};

} // namespace

// An opened face of a font file with its lock. The fonts of a file's default
// face share one; the fonts of its named instances share another, on which
// each sets its instance before loading a glyph (opening a variable font's
// face costs time and memory; switching instances costs nothing). A font
// with its own axis values has a face to itself.
struct SharedFace {
    enum class Kind { defaultFace, namedInstances, ownVariation };
    std::mutex mutex;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Kind kind = Kind::defaultFace;
    // The font whose instance is set (its Face's serial number).
    std::uint64_t current = 0;
    // Built on the first lookup by name, under the mutex.
    std::optional<std::unordered_map<std::string, ZtFont::GlyphID>> glyphsByName;

    SharedFace() = default;
    SharedFace(const SharedFace &) = delete;
    SharedFace &operator=(const SharedFace &) = delete;
    ~SharedFace()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

// A face opened at `index` (face index, named instance in the upper half).
// A font file read in 4 KB pages through a small cache, rather than mapped
// whole: a face then holds what it reads, not also the pages the system maps
// in around each read of a mapping (megabytes of a large variable font).
class FileStream {
public:
    static constexpr std::size_t pageSize = 4096;
    static constexpr std::size_t slots = 64;

    // None when the file cannot be opened; closed and freed by FreeType
    // through the stream's close function.
    static FT_Stream open(const std::string &path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        // The system reads the whole file into its cache meanwhile, without
        // waiting: a glyph first drawn later (the first cells of a search)
        // then finds its pages there instead of waiting for the disk, and
        // this process still holds only the pages it reads. Asked once per
        // file (as it is, by size and time): asking again walks the file's
        // pages in the cache for nothing.
        if (firstOpening(status))
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
        auto *file = new FileStream;
        file->fd_ = fd;
        file->stream_.size = static_cast<unsigned long>(status.st_size);
        file->stream_.descriptor.pointer = file;
        file->stream_.read = &FileStream::read;
        file->stream_.close = &FileStream::close;
        return &file->stream_;
    }

private:
    static bool firstOpening(const struct stat &status)
    {
        using File = std::tuple<dev_t, ino_t, off_t, std::int64_t, long>;
        static std::mutex mutex;
        static std::set<File> opened;
        std::lock_guard lock(mutex);
        return opened.insert({status.st_dev, status.st_ino, status.st_size, std::int64_t(status.st_mtim.tv_sec),
                              status.st_mtim.tv_nsec})
            .second;
    }
    static unsigned long read(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
    {
        auto *file = static_cast<FileStream *>(stream->descriptor.pointer);
        if (count == 0)
            return offset > stream->size ? 1 : 0; // a seek: nonzero is an error
        if (offset >= stream->size)
            return 0;
        count = std::min<unsigned long>(count, stream->size - offset);
        // Most reads are a few bytes after the last ones, in the same page.
        if (const std::size_t slot = file->lastSlot_; file->page_[slot] == offset / pageSize + 1
            && offset % pageSize + count <= file->length_[slot]) {
            std::memcpy(buffer, file->data_.get() + slot * pageSize + offset % pageSize, count);
            return count;
        }
        if (count >= pageSize)
            return file->readDirect(offset, buffer, count);
        unsigned long done = 0;
        while (done < count) {
            const std::uint64_t page = (offset + done) / pageSize;
            const std::size_t slot = page % slots;
            if (file->page_[slot] != page + 1) {
                file->length_[slot] = file->readDirect(page * pageSize, file->data_.get() + slot * pageSize, pageSize);
                file->page_[slot] = page + 1;
            }
            const std::size_t within = (offset + done) % pageSize;
            if (within >= file->length_[slot])
                break;
            const std::size_t take = std::min<std::size_t>(count - done, file->length_[slot] - within);
            file->lastSlot_ = slot;
            std::memcpy(buffer + done, file->data_.get() + slot * pageSize + within, take);
            done += take;
        }
        return done;
    }
    static void close(FT_Stream stream)
    {
        auto *file = static_cast<FileStream *>(stream->descriptor.pointer);
        ::close(file->fd_);
        delete file;
    }
    unsigned long readDirect(std::uint64_t offset, unsigned char *buffer, std::size_t count) const
    {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    FT_StreamRec stream_{};
    int fd_ = -1;
    std::array<std::uint64_t, slots> page_{}; // page number + 1 held in each slot; 0: none
    std::array<std::size_t, slots> length_{};
    std::size_t lastSlot_ = 0;
    // Left unset: a slot is written before it is read, and untouched slots cost no memory.
    std::unique_ptr<unsigned char[]> data_ = std::make_unique_for_overwrite<unsigned char[]>(slots * pageSize);
};

std::shared_ptr<SharedFace> openFace(const std::string &path, FT_Long index, SharedFace::Kind kind)
{
    auto shared = std::make_shared<SharedFace>();
    shared->kind = kind;
    if (FT_Init_FreeType(&shared->library) != 0)
        throw FontError("Cannot start the font library");
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = FileStream::open(path);
    // FreeType closes the stream itself, also when the face cannot be opened.
    if (!arguments.stream || FT_Open_Face(shared->library, &arguments, index, &shared->face) != 0)
        throw FontError("Cannot open font file: " + path);
    FT_Face f = shared->face;
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0)
        throw FontError("Not an outline font: " + path);
    if (FT_Set_Char_Size(f, 0, FT_F26Dot6(f->units_per_EM) * 64, 72, 72) != 0)
        throw FontError("Cannot size font: " + path);
    return shared;
}

using FaceKey = std::tuple<std::string, long, SharedFace::Kind, dev_t, ino_t, off_t, std::int64_t, long>;

// A file's face of a kind, known by the file's place, size and time.
FaceKey faceKey(const std::string &path, long faceIndex, SharedFace::Kind kind)
{
    struct stat status {};
    const bool found = ::stat(path.c_str(), &status) == 0;
    return {path, faceIndex, kind, found ? status.st_dev : 0, found ? status.st_ino : 0, found ? status.st_size : 0,
            found ? std::int64_t(status.st_mtim.tv_sec) : 0, found ? status.st_mtim.tv_nsec : 0};
}

// The faces fonts share, while some font (or keeper) holds them.
struct FaceRegistry {
    std::mutex mutex;
    std::map<FaceKey, std::weak_ptr<SharedFace>> faces;

    static FaceRegistry &shared()
    {
        static FaceRegistry registry;
        return registry;
    }
    // Caller holds the mutex.
    std::shared_ptr<SharedFace> find(const FaceKey &key)
    {
        if (auto it = faces.find(key); it != faces.end())
            if (std::shared_ptr<SharedFace> open = it->second.lock())
                return open;
        std::erase_if(faces, [](const auto &entry) { return entry.second.expired(); });
        return nullptr;
    }
};

// The face a font of the descriptor uses: shared while some font uses it. A
// file that has changed since (another size, time or file) opens anew.
std::shared_ptr<SharedFace> sharedFace(const ZtFont::Descriptor &descriptor)
{
    const FT_Long index = descriptor.faceIndex | (FT_Long(descriptor.namedInstance) << 16);
    if (!descriptor.variations.empty())
        return openFace(descriptor.path, index, SharedFace::Kind::ownVariation);
    const auto kind = descriptor.namedInstance == 0 ? SharedFace::Kind::defaultFace : SharedFace::Kind::namedInstances;
    const FaceKey key = faceKey(descriptor.path, descriptor.faceIndex, kind);
    FaceRegistry &registry = FaceRegistry::shared();
    std::lock_guard lock(registry.mutex);
    if (std::shared_ptr<SharedFace> open = registry.find(key))
        return open;
    std::shared_ptr<SharedFace> shared = openFace(descriptor.path, index, kind);
    if (kind == SharedFace::Kind::namedInstances)
        shared->current = 0; // opened at this instance, which no font has set yet
    registry.faces[key] = shared;
    return shared;
}

std::uint64_t nextFaceSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

} // namespace

struct ZtFont::Face {
    std::shared_ptr<SharedFace> shared;
    const std::uint64_t serial = nextFaceSerial();
    Descriptor descriptor;

    // Read once at opening; immutable afterwards.
    std::string postScriptName, styleName, versionName;
    double ascender = 0, descender = 0;
    std::optional<double> capHeight;
    std::uint32_t unitsPerEm = 0;
    std::size_t glyphCount = 0;

    // Caller holds the shared mutex. Sets this font's instance on a face of
    // named instances (FreeType switches between named instances reliably,
    // not back to the default, which therefore has a face of its own).
    bool select()
    {
        if (shared->kind != SharedFace::Kind::namedInstances || shared->current == serial)
            return true;
        if (FT_Set_Named_Instance(shared->face, descriptor.namedInstance) != 0)
            return false;
        shared->current = serial;
        return true;
    }

    // Caller holds the shared mutex. Glyph slots are loaded at one pixel per
    // font unit, unhinted, so outlines keep the variation deltas' fractions.
    bool load(GlyphID glyph)
    {
        return glyph < glyphCount && select()
            && FT_Load_Glyph(shared->face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
    }
};

std::shared_ptr<const ZtFont> ZtFont::create(const Descriptor &descriptor, double size)
{
    if (!std::isfinite(size) || size <= 0)
        throw FontError("Font size must be a positive number");
    if (descriptor.faceIndex < 0 || descriptor.faceIndex > 0xFFFF || descriptor.namedInstance > 0x7FFF)
        throw FontError("No such face in font file: " + descriptor.path);

    auto face = std::make_shared<Face>();
    face->descriptor = descriptor;
    face->shared = sharedFace(descriptor);
    std::lock_guard lock(face->shared->mutex);
    FT_Face f = face->shared->face;
    if (descriptor.namedInstance > 0 && (f->style_flags >> 16) < FT_Long(descriptor.namedInstance))
        throw FontError("No such named instance in font file: " + descriptor.path);

    std::optional<FT_UShort> instanceStyleID;
    if (descriptor.namedInstance > 0 || !descriptor.variations.empty()) {
        FT_MM_Var *mm = nullptr;
        if (FT_Get_MM_Var(f, &mm) != 0)
            throw FontError("Font has no variation axes: " + descriptor.path);
        if (descriptor.namedInstance > 0 && descriptor.namedInstance <= mm->num_namedstyles)
            instanceStyleID = static_cast<FT_UShort>(mm->namedstyle[descriptor.namedInstance - 1].strid);
        bool ok = true;
        if (!descriptor.variations.empty()) {
            std::vector<FT_Fixed> coords(mm->num_axis);
            ok = FT_Get_Var_Design_Coordinates(f, mm->num_axis, coords.data()) == 0;
            for (const auto &[tag, value] : descriptor.variations) {
                bool found = false;
                for (FT_UInt a = 0; a < mm->num_axis; ++a) {
                    if (mm->axis[a].tag == tag && std::isfinite(value)) {
                        const double clamped = std::clamp(value, mm->axis[a].minimum / 65536.0,
                                                          mm->axis[a].maximum / 65536.0);
                        coords[a] = static_cast<FT_Fixed>(std::lround(clamped * 65536.0));
                        found = true;
                    }
                }
                ok = ok && found;
            }
            ok = ok && FT_Set_Var_Design_Coordinates(f, mm->num_axis, coords.data()) == 0;
        }
        FT_Done_MM_Var(face->shared->library, mm);
        if (!ok)
            throw FontError("Cannot set the variation of font file: " + descriptor.path);
    }
    if (!face->select())
        throw FontError("Cannot set the instance of font file: " + descriptor.path);

    face->unitsPerEm = f->units_per_EM;
    if (const char *ps = FT_Get_Postscript_Name(f))
        face->postScriptName = ps;
    std::optional<std::string> style;
    if (instanceStyleID)
        style = sfntName(f, *instanceStyleID);
    if (!style)
        style = sfntName(f, nameIDTypographicSubfamily);
    if (!style)
        style = sfntName(f, nameIDSubfamily);
    face->styleName = style.value_or("");
    face->versionName = sfntName(f, nameIDVersion).value_or("");
    face->ascender = f->ascender;
    face->descender = -double(f->descender);
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->version != 0xFFFF)
        face->capHeight = os2->sCapHeight;
    face->glyphCount = static_cast<std::size_t>(f->num_glyphs);

    return std::shared_ptr<const ZtFont>(new ZtFont(std::move(face), size));
}

std::vector<std::string> ZtFont::instancePostScriptNames(const std::string &path, long faceIndex, unsigned limit)
{
    return instancePostScriptNames(path, faceIndex, limit, nullptr);
}

std::vector<std::string> ZtFont::instancePostScriptNames(const std::string &path, long faceIndex, unsigned limit,
                                                         std::shared_ptr<const void> *keeper)
{
    if (faceIndex < 0 || faceIndex > 0xFFFF)
        throw FontError("No such face in font file: " + path);
    // A face of its own, which no font sees while it goes through the
    // instances; kept, it becomes the face of the named instances' fonts
    // (which set their instance on it: it never goes back to the default).
    const auto kind = keeper ? SharedFace::Kind::namedInstances : SharedFace::Kind::ownVariation;
    const std::shared_ptr<SharedFace> shared = openFace(path, faceIndex, kind);
    FT_Face face = shared->face;
    auto name = [face] {
        const char *text = FT_Get_Postscript_Name(face);
        return std::string(text ? text : "");
    };
    std::vector<std::string> names{name()};
    const auto count = static_cast<unsigned>(std::min<FT_Long>(face->style_flags >> 16, limit));
    for (unsigned instance = 1; instance <= count; ++instance) {
        if (FT_Set_Named_Instance(face, instance) != 0)
            break;
        names.push_back(name());
    }
    if (keeper && count > 0) {
        shared->current = 0; // no font has set its instance yet
        const FaceKey key = faceKey(path, faceIndex, kind);
        FaceRegistry &registry = FaceRegistry::shared();
        std::lock_guard lock(registry.mutex);
        // One made meanwhile by a font stays the one fonts share.
        std::shared_ptr<SharedFace> kept = registry.find(key);
        if (!kept)
            registry.faces[key] = kept = shared;
        *keeper = std::move(kept);
    }
    return names;
}

std::shared_ptr<const ZtFont> ZtFont::copy(double size) const
{
    if (!std::isfinite(size) || size <= 0)
        throw FontError("Font size must be a positive number");
    return std::shared_ptr<const ZtFont>(new ZtFont(face_, size));
}

const ZtFont::Descriptor &ZtFont::descriptor() const { return face_->descriptor; }
std::string ZtFont::postScriptName() const { return face_->postScriptName; }
std::string ZtFont::styleName() const { return face_->styleName; }
std::string ZtFont::versionName() const { return face_->versionName; }
double ZtFont::scale() const { return size_ / face_->unitsPerEm; }
double ZtFont::ascent() const { return face_->ascender * scale(); }
double ZtFont::descent() const { return face_->descender * scale(); }
double ZtFont::capHeight() const
{
    return face_->capHeight ? *face_->capHeight * scale() : size_ * 0.70458984375;
}
std::uint32_t ZtFont::unitsPerEm() const { return face_->unitsPerEm; }
std::size_t ZtFont::glyphCount() const { return face_->glyphCount; }

ZtFont::GlyphID ZtFont::glyphWithName(const std::string &name) const
{
    std::lock_guard lock(face_->shared->mutex);
    if (!face_->shared->glyphsByName) {
        std::unordered_map<std::string, GlyphID> names;
        if (FT_HAS_GLYPH_NAMES(face_->shared->face)) {
            char buffer[256];
            const std::size_t count = std::min<std::size_t>(face_->glyphCount, 0x10000);
            for (std::size_t g = 0; g < count; ++g) {
                if (FT_Get_Glyph_Name(face_->shared->face, FT_UInt(g), buffer, sizeof buffer) == 0 && buffer[0] != 0)
                    names.emplace(buffer, GlyphID(g)); // the first glyph of a name wins
            }
        }
        face_->shared->glyphsByName = std::move(names);
    }
    auto it = face_->shared->glyphsByName->find(name);
    return it == face_->shared->glyphsByName->end() ? 0 : it->second;
}

std::optional<std::string> ZtFont::nameForGlyph(GlyphID glyph) const
{
    std::lock_guard lock(face_->shared->mutex);
    if (glyph >= face_->glyphCount || !FT_HAS_GLYPH_NAMES(face_->shared->face))
        return std::nullopt;
    char buffer[256];
    if (FT_Get_Glyph_Name(face_->shared->face, glyph, buffer, sizeof buffer) != 0 || buffer[0] == 0)
        return std::nullopt;
    return std::string(buffer);
}

bool ZtFont::glyphsForCharacters(std::span<const char16_t> units, std::span<GlyphID> glyphs) const
{
    if (units.size() != glyphs.size())
        return false;
    std::lock_guard lock(face_->shared->mutex);
    bool all = true;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        glyphs[i] = 0;
        bool pair = false;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            pair = true;
        } else if (c >= 0xD800 && c < 0xE000) {
            all = false; // a lone surrogate is no character
            continue;
        }
        const FT_UInt g = FT_Get_Char_Index(face_->shared->face, c);
        glyphs[i] = g <= 0xFFFF ? GlyphID(g) : 0;
        if (glyphs[i] == 0)
            all = false;
        if (pair)
            glyphs[++i] = 0;
    }
    return all;
}

GkSize ZtFont::advance(GlyphID glyph) const
{
    std::lock_guard lock(face_->shared->mutex);
    if (!face_->load(glyph))
        return {0, 0};
    return {double(face_->shared->face->glyph->linearHoriAdvance) / 65536.0 * scale(), 0};
}

std::optional<Platform::GkPathPtr> ZtFont::path(GlyphID glyph) const
{
    Platform::GkMutablePathPtr built;
    {
        std::lock_guard lock(face_->shared->mutex);
        if (!face_->load(glyph))
            return std::nullopt;
        FT_GlyphSlot slot = face_->shared->face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return std::nullopt;
        OutlineBuilder builder{built.get(), scale() / 64.0, {}};
        FT_Outline_Funcs funcs{};
        funcs.move_to = &OutlineBuilder::moveTo;
        funcs.line_to = &OutlineBuilder::lineTo;
        funcs.conic_to = &OutlineBuilder::conicTo;
        funcs.cubic_to = &OutlineBuilder::cubicTo;
        if (FT_Outline_Decompose(&slot->outline, &funcs, &builder) != 0)
            return std::nullopt;
        builder.finishContour();
    }
    return built.snapshot();
}

std::optional<std::vector<std::uint8_t>> ZtFont::copyTable(std::uint32_t tag) const
{
    std::lock_guard lock(face_->shared->mutex);
    FT_ULong length = 0;
    if (!FT_IS_SFNT(face_->shared->face) || FT_Load_Sfnt_Table(face_->shared->face, tag, 0, nullptr, &length) != 0)
        return std::nullopt;
    std::vector<std::uint8_t> data(length);
    if (length > 0 && FT_Load_Sfnt_Table(face_->shared->face, tag, 0, data.data(), &length) != 0)
        return std::nullopt;
    return data;
}

std::uint32_t fourCharCode(std::string_view text)
{
    std::uint32_t value = 0;
    for (unsigned char byte : text)
        value = value * 256 + byte;
    return value;
}

} // namespace VexillaLib
