// PNG files by hand over zlib. The reader treats every file as hostile: each
// length is checked against what is left before it is used, the image's
// declared size is checked before anything is allocated for it, and the
// decompressed data goes into a buffer that grows with what actually comes
// (never past what the declared image needs), so a small file that claims a
// huge image, or a stream that inflates without end, costs little.
#include "platform/raster/Png.h"

#include "platform/raster/PixelMath.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace Platform::Png {

using Raster::detail::premultiply;
using Raster::detail::unpremultiplyChannel;

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger IDAT data is written as several chunks of this size.
constexpr std::size_t kIdatChunk = std::size_t(1) << 20;

std::uint32_t readBE32(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

void appendBE32(std::string &out, std::uint32_t v)
{
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

void appendChunk(std::string &out, const char type[4], const unsigned char *data, std::size_t length)
{
    appendBE32(out, std::uint32_t(length));
    std::size_t typeAt = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char *>(data), length);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(out.data() + typeAt), 4);
    // crc32 takes at most a uInt of bytes at a time.
    for (std::size_t done = 0; done < length;) {
        uInt part = uInt(std::min<std::size_t>(length - done, UINT_MAX));
        crc = crc32(crc, data + done, part);
        done += part;
    }
    appendBE32(out, std::uint32_t(crc));
}

int paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// ---- writing -----------------------------------------------------------------

// One row of RGBA bytes filtered by one filter (its bytes before the first
// pixel read as 0); answers the sum of magnitudes of the filtered bytes read
// as signed.
template<class Predict>
std::uint64_t filteredRow(const unsigned char *row, const unsigned char *previous, std::size_t n, unsigned char *f,
                          Predict predict)
{
    constexpr std::size_t bpp = 4;
    std::uint64_t sum = 0;
    const auto put = [&](std::size_t i, int predicted) {
        const unsigned char v = static_cast<unsigned char>(row[i] - predicted);
        f[i] = v;
        sum += v < 128 ? v : 256 - v;
    };
    for (std::size_t i = 0; i < std::min(bpp, n); ++i)
        put(i, predict(0, previous[i], 0));
    for (std::size_t i = bpp; i < n; ++i)
        put(i, predict(row[i - bpp], previous[i], previous[i - bpp]));
    return sum;
}

// Filters one row of RGBA bytes by each of the five filters and keeps the one
// whose bytes, read as signed, have the least sum of magnitudes (libpng's
// heuristic): out gets the filter's type byte and the filtered row.
void filterRow(const unsigned char *row, const unsigned char *previous, std::size_t n, unsigned char *out,
               std::array<std::vector<unsigned char>, 5> &scratch)
{
    const std::uint64_t sums[5] = {
        filteredRow(row, previous, n, scratch[0].data(), [](int, int, int) { return 0; }),
        filteredRow(row, previous, n, scratch[1].data(), [](int a, int, int) { return a; }),
        filteredRow(row, previous, n, scratch[2].data(), [](int, int b, int) { return b; }),
        filteredRow(row, previous, n, scratch[3].data(), [](int a, int b, int) { return (a + b) / 2; }),
        filteredRow(row, previous, n, scratch[4].data(), paeth),
    };
    // The first of the least sums.
    const int bestType = int(std::min_element(std::begin(sums), std::end(sums)) - std::begin(sums));
    out[0] = static_cast<unsigned char>(bestType);
    std::memcpy(out + 1, scratch[std::size_t(bestType)].data(), n);
}

// ---- reading -----------------------------------------------------------------

struct Header {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0;
    bool interlaced = false;

    int channels() const
    {
        switch (colorType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
        }
    }
    int bitsPerPixel() const { return channels() * depth; }
    // Bytes of one row of w pixels, without its filter type.
    std::uint64_t rowBytes(std::uint64_t w) const { return (w * std::uint64_t(bitsPerPixel()) + 7) / 8; }
};

std::optional<Header> readHeader(const unsigned char *p, std::uint32_t length)
{
    if (length != 13)
        return std::nullopt;
    Header h;
    h.width = readBE32(p);
    h.height = readBE32(p + 4);
    h.depth = p[8];
    h.colorType = p[9];
    int compression = p[10], filter = p[11], interlace = p[12];
    if (h.width == 0 || h.height == 0 || h.width > 0x7fffffffu || h.height > 0x7fffffffu)
        return std::nullopt;
    if (std::uint64_t(h.width) * h.height > std::uint64_t(RasterImage::maximumPixels))
        return std::nullopt;
    if (compression != 0 || filter != 0 || interlace > 1)
        return std::nullopt;
    h.interlaced = interlace == 1;
    bool depthAllowed = false;
    switch (h.colorType) {
    case 0: depthAllowed = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16; break;
    case 3: depthAllowed = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8; break;
    case 2:
    case 4:
    case 6: depthAllowed = h.depth == 8 || h.depth == 16; break;
    default: break;
    }
    if (!depthAllowed)
        return std::nullopt;
    return h;
}

// The seven passes of Adam7: where each starts and how far it steps.
struct Pass {
    int x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr Pass kWhole = {0, 0, 1, 1};

std::uint64_t passSize(std::uint32_t size, int start, int step)
{
    return size > std::uint32_t(start) ? (std::uint64_t(size) - start + step - 1) / step : 0;
}

// The filtered rows the header declares, in bytes.
std::uint64_t expectedDataSize(const Header &h)
{
    auto sizeOf = [&](const Pass &p) {
        std::uint64_t w = passSize(h.width, p.x0, p.dx), rows = passSize(h.height, p.y0, p.dy);
        return w && rows ? rows * (1 + h.rowBytes(w)) : 0;
    };
    if (!h.interlaced)
        return sizeOf(kWhole);
    std::uint64_t total = 0;
    for (const Pass &p : kAdam7)
        total += sizeOf(p);
    return total;
}

// Inflates the IDAT stream into a buffer of at most the declared size.
class Inflater {
public:
    explicit Inflater(std::uint64_t expected) : expected_(expected) {}
    ~Inflater()
    {
        if (started_)
            inflateEnd(&stream_);
    }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // False when the stream is damaged or holds more than the declared image.
    bool feed(const unsigned char *data, std::size_t length)
    {
        if (!started_) {
            std::memset(&stream_, 0, sizeof stream_);
            if (inflateInit(&stream_) != Z_OK)
                return false;
            started_ = true;
        }
        if (ended_)
            return length == 0; // bytes after the end of the stream
        stream_.next_in = const_cast<Bytef *>(data);
        stream_.avail_in = uInt(length);
        while (stream_.avail_in > 0) {
            if (produced_ == data_.size()) {
                if (data_.size() == expected_)
                    return finishedExactly();
                // Grow by what came so far, not by what the header claims.
                std::uint64_t grown = std::max<std::uint64_t>(65536, 2 * std::uint64_t(data_.size()));
                data_.resize(std::size_t(std::min(expected_, grown)));
            }
            std::size_t room = std::min<std::size_t>(data_.size() - produced_, UINT_MAX);
            stream_.next_out = data_.data() + produced_;
            stream_.avail_out = uInt(room);
            int status = inflate(&stream_, Z_NO_FLUSH);
            produced_ += room - stream_.avail_out;
            if (status == Z_STREAM_END) {
                ended_ = true;
                return stream_.avail_in == 0;
            }
            if (status != Z_OK && !(status == Z_BUF_ERROR && stream_.avail_out == 0))
                return false;
        }
        return true;
    }

    // Whether the stream ended with exactly the declared size.
    bool complete() const { return ended_ && produced_ == expected_; }
    std::vector<unsigned char> &data() { return data_; }

private:
    // The declared image is complete: the stream may only end now, without
    // another byte.
    bool finishedExactly()
    {
        unsigned char extra;
        stream_.next_out = &extra;
        stream_.avail_out = 1;
        int status = inflate(&stream_, Z_NO_FLUSH);
        if (stream_.avail_out == 0)
            return false;
        if (status == Z_STREAM_END) {
            ended_ = true;
            return stream_.avail_in == 0;
        }
        // The rest of the stream (its check value) is in a later chunk.
        return status == Z_OK || status == Z_BUF_ERROR;
    }

    z_stream stream_{};
    bool started_ = false, ended_ = false;
    std::uint64_t expected_;
    std::vector<unsigned char> data_;
    std::size_t produced_ = 0;
};

// Undoes the filters of rows rows of rowBytes bytes (each after its type byte)
// in place. False for an unknown filter type.
bool unfilter(unsigned char *data, std::uint64_t rows, std::size_t rowBytes, std::size_t bpp)
{
    const unsigned char *previous = nullptr;
    for (std::uint64_t r = 0; r < rows; ++r) {
        unsigned char type = data[0];
        unsigned char *row = data + 1;
        switch (type) {
        case 0: break;
        case 1:
            for (std::size_t i = bpp; i < rowBytes; ++i)
                row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
            break;
        case 2:
            if (previous)
                for (std::size_t i = 0; i < rowBytes; ++i)
                    row[i] = static_cast<unsigned char>(row[i] + previous[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < rowBytes; ++i) {
                int a = i >= bpp ? row[i - bpp] : 0, b = previous ? previous[i] : 0;
                row[i] = static_cast<unsigned char>(row[i] + (a + b) / 2);
            }
            break;
        case 4:
            for (std::size_t i = 0; i < rowBytes; ++i) {
                int a = i >= bpp ? row[i - bpp] : 0, b = previous ? previous[i] : 0;
                int c = i >= bpp && previous ? previous[i - bpp] : 0;
                row[i] = static_cast<unsigned char>(row[i] + paeth(a, b, c));
            }
            break;
        default: return false;
        }
        previous = row;
        data += 1 + rowBytes;
    }
    return true;
}

// The colours and transparency that turn samples into pixels.
struct Palette {
    std::vector<std::uint32_t> entries; // straight ARGB, alpha from tRNS
    bool present = false;
};

struct Transparency {
    bool present = false;
    std::uint32_t grey = 0, red = 0, green = 0, blue = 0; // samples of the bit depth
};

// 16 bits to 8, rounded.
std::uint32_t reduce16(std::uint32_t v) { return (v * 255 + 32767) / 65535; }

class PixelReader {
public:
    PixelReader(const Header &h, const Palette &palette, const Transparency &trns)
        : h_(h), palette_(palette), trns_(trns)
    {
    }

    // Sample i of a row (of channels × depth bits each).
    std::uint32_t sample(const unsigned char *row, std::size_t i) const
    {
        switch (h_.depth) {
        case 8: return row[i];
        case 16: return (std::uint32_t(row[2 * i]) << 8) | row[2 * i + 1];
        default: {
            std::size_t bit = i * std::size_t(h_.depth);
            unsigned shift = unsigned(8 - h_.depth - int(bit % 8));
            return (row[bit / 8] >> shift) & ((1u << h_.depth) - 1);
        }
        }
    }

    // A sample of the bit depth as 8 bits.
    std::uint32_t to8(std::uint32_t v) const
    {
        switch (h_.depth) {
        case 1: return v * 255;
        case 2: return v * 85;
        case 4: return v * 17;
        case 16: return reduce16(v);
        default: return v;
        }
    }

    // Pixel x of a row, premultiplied.
    PremultipliedPixel pixel(const unsigned char *row, std::size_t x) const
    {
        std::uint32_t straight = 0;
        switch (h_.colorType) {
        case 0: {
            std::uint32_t g = sample(row, x);
            std::uint32_t a = trns_.present && g == trns_.grey ? 0 : 255;
            std::uint32_t g8 = to8(g);
            straight = (a << 24) | (g8 << 16) | (g8 << 8) | g8;
            break;
        }
        case 2: {
            std::uint32_t r = sample(row, 3 * x), g = sample(row, 3 * x + 1), b = sample(row, 3 * x + 2);
            std::uint32_t a = trns_.present && r == trns_.red && g == trns_.green && b == trns_.blue ? 0 : 255;
            straight = (a << 24) | (to8(r) << 16) | (to8(g) << 8) | to8(b);
            break;
        }
        case 3: {
            std::uint32_t i = sample(row, x);
            // An index past the palette is opaque black, as libpng makes it.
            straight = i < palette_.entries.size() ? palette_.entries[i] : 0xff000000u;
            break;
        }
        case 4: {
            std::uint32_t g8 = to8(sample(row, 2 * x)), a = to8(sample(row, 2 * x + 1));
            straight = (a << 24) | (g8 << 16) | (g8 << 8) | g8;
            break;
        }
        case 6:
            straight = (to8(sample(row, 4 * x + 3)) << 24) | (to8(sample(row, 4 * x)) << 16)
                | (to8(sample(row, 4 * x + 1)) << 8) | to8(sample(row, 4 * x + 2));
            break;
        default: break;
        }
        return premultiply(straight);
    }

private:
    const Header &h_;
    const Palette &palette_;
    const Transparency &trns_;
};

bool isCritical(const unsigned char *type) { return (type[0] & 0x20) == 0; }

bool isChunkType(const unsigned char *type)
{
    for (int i = 0; i < 4; ++i) {
        unsigned char c = type[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

std::optional<std::string> encodeImage(const RasterImage &image, int dotsPerMeter)
{
    if (image.isNull())
        return std::nullopt;
    // A resolution that is not positive cannot be stated: the default is.
    if (dotsPerMeter <= 0)
        dotsPerMeter = defaultDotsPerMeter;
    const std::size_t w = std::size_t(image.width()), h = std::size_t(image.height());
    const std::size_t rowBytes = 4 * w;

    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::nullopt;
    std::string compressed;
    std::vector<unsigned char> buffer(65536);
    auto drain = [&](int flush, const unsigned char *in, std::size_t length) {
        z.next_in = const_cast<Bytef *>(in);
        z.avail_in = uInt(length);
        for (;;) {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            int status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR)
                return false;
            compressed.append(reinterpret_cast<const char *>(buffer.data()), buffer.size() - z.avail_out);
            if (flush == Z_FINISH ? status == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0))
                return true;
        }
    };

    std::vector<unsigned char> previous(rowBytes, 0), current(rowBytes), filtered(rowBytes + 1);
    std::array<std::vector<unsigned char>, 5> scratch;
    for (auto &s : scratch)
        s.resize(rowBytes);
    bool ok = true;
    for (std::size_t y = 0; y < h && ok; ++y) {
        const PremultipliedPixel *src = image.row(int(y));
        for (std::size_t x = 0; x < w; ++x) {
            PremultipliedPixel p = src[x];
            std::uint32_t a = pixelAlpha(p);
            unsigned char *out = &current[4 * x];
            // A transparent pixel has no colour: 0, 0, 0, 0.
            out[0] = static_cast<unsigned char>(unpremultiplyChannel(pixelRed(p), a));
            out[1] = static_cast<unsigned char>(unpremultiplyChannel(pixelGreen(p), a));
            out[2] = static_cast<unsigned char>(unpremultiplyChannel(pixelBlue(p), a));
            out[3] = static_cast<unsigned char>(a);
        }
        filterRow(current.data(), previous.data(), rowBytes, filtered.data(), scratch);
        ok = drain(Z_NO_FLUSH, filtered.data(), filtered.size());
        std::swap(previous, current);
    }
    ok = ok && drain(Z_FINISH, nullptr, 0);
    deflateEnd(&z);
    if (!ok)
        return std::nullopt;

    std::string file(reinterpret_cast<const char *>(kSignature), sizeof kSignature);
    unsigned char ihdr[13] = {};
    auto putBE32 = [](unsigned char *p, std::uint32_t v) {
        p[0] = static_cast<unsigned char>(v >> 24);
        p[1] = static_cast<unsigned char>(v >> 16);
        p[2] = static_cast<unsigned char>(v >> 8);
        p[3] = static_cast<unsigned char>(v);
    };
    putBE32(ihdr, std::uint32_t(w));
    putBE32(ihdr + 4, std::uint32_t(h));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    appendChunk(file, "IHDR", ihdr, sizeof ihdr);
    unsigned char phys[9] = {};
    putBE32(phys, std::uint32_t(dotsPerMeter));
    putBE32(phys + 4, std::uint32_t(dotsPerMeter));
    phys[8] = 1; // the unit is the metre
    appendChunk(file, "pHYs", phys, sizeof phys);
    const auto *bytes = reinterpret_cast<const unsigned char *>(compressed.data());
    for (std::size_t at = 0; at < compressed.size(); at += kIdatChunk)
        appendChunk(file, "IDAT", bytes + at, std::min(kIdatChunk, compressed.size() - at));
    appendChunk(file, "IEND", nullptr, 0);
    return file;
}

std::optional<RasterImage> decodeFile(std::string_view file)
{
    const auto *p = reinterpret_cast<const unsigned char *>(file.data());
    const std::size_t size = file.size();
    if (size < sizeof kSignature || std::memcmp(p, kSignature, sizeof kSignature) != 0)
        return std::nullopt;

    std::optional<Header> header;
    Palette palette;
    Transparency trns;
    std::vector<unsigned char> paletteAlpha;
    std::optional<Inflater> inflater;
    bool idatSeen = false, idatEnded = false, endSeen = false;

    std::size_t at = sizeof kSignature;
    while (!endSeen) {
        if (size - at < 8)
            return std::nullopt;
        std::uint32_t length = readBE32(p + at);
        const unsigned char *type = p + at + 4;
        if (length > 0x7fffffffu || !isChunkType(type))
            return std::nullopt;
        if (size - at - 8 < std::size_t(length) + 4)
            return std::nullopt;
        const unsigned char *data = type + 4;
        uLong crc = crc32(crc32(0L, type, 4), data, uInt(length));
        if (std::uint32_t(crc) != readBE32(data + length))
            return std::nullopt;
        at += 12 + std::size_t(length);

        auto is = [type](const char *name) { return std::memcmp(type, name, 4) == 0; };
        if (!header && !is("IHDR"))
            return std::nullopt; // the header comes first
        if (idatSeen && !is("IDAT"))
            idatEnded = true;

        if (is("IHDR")) {
            if (header)
                return std::nullopt;
            header = readHeader(data, length);
            if (!header)
                return std::nullopt;
            inflater.emplace(expectedDataSize(*header));
        } else if (is("PLTE")) {
            if (palette.present || idatSeen || header->colorType == 0 || header->colorType == 4)
                return std::nullopt;
            if (length == 0 || length % 3 != 0 || length / 3 > 256)
                return std::nullopt;
            palette.present = true;
            // Entries beyond what the bit depth can index are never used.
            std::size_t count = std::min<std::size_t>(length / 3, std::size_t(1) << std::min(header->depth, 8));
            for (std::size_t i = 0; i < count; ++i)
                palette.entries.push_back(0xff000000u | (std::uint32_t(data[3 * i]) << 16)
                                          | (std::uint32_t(data[3 * i + 1]) << 8) | data[3 * i + 2]);
        } else if (is("tRNS")) {
            // Transparency out of place or of the wrong size is ignored, as an
            // ancillary chunk may be.
            if (idatSeen || trns.present || !paletteAlpha.empty())
                continue;
            if (header->colorType == 3 && palette.present && length <= palette.entries.size())
                paletteAlpha.assign(data, data + length);
            else if (header->colorType == 0 && length == 2)
                trns = {true, (std::uint32_t(data[0]) << 8) | data[1]};
            else if (header->colorType == 2 && length == 6)
                trns = {true, 0, (std::uint32_t(data[0]) << 8) | data[1], (std::uint32_t(data[2]) << 8) | data[3],
                        (std::uint32_t(data[4]) << 8) | data[5]};
        } else if (is("IDAT")) {
            if (idatEnded || (header->colorType == 3 && !palette.present))
                return std::nullopt;
            idatSeen = true;
            if (!inflater->feed(data, length))
                return std::nullopt;
        } else if (is("IEND")) {
            endSeen = true;
        } else if (isCritical(type)) {
            return std::nullopt; // a chunk we would need to understand
        }
    }
    if (!idatSeen || !inflater->complete())
        return std::nullopt;

    for (std::size_t i = 0; i < paletteAlpha.size(); ++i)
        palette.entries[i] = (palette.entries[i] & 0x00ffffffu) | (std::uint32_t(paletteAlpha[i]) << 24);

    RasterImage image(int(header->width), int(header->height));
    if (image.isNull())
        return std::nullopt;
    PremultipliedPixel *pixels = image.mutablePixels();
    const std::size_t width = header->width;
    const std::size_t bpp = std::max(1, header->bitsPerPixel() / 8);
    PixelReader reader(*header, palette, trns);
    unsigned char *data = inflater->data().data();
    auto readPass = [&](const Pass &pass) {
        std::uint64_t w = passSize(header->width, pass.x0, pass.dx), rows = passSize(header->height, pass.y0, pass.dy);
        if (!w || !rows)
            return true;
        std::size_t rowBytes = std::size_t(header->rowBytes(w));
        if (!unfilter(data, rows, rowBytes, bpp))
            return false;
        for (std::uint64_t r = 0; r < rows; ++r) {
            const unsigned char *row = data + r * (1 + rowBytes) + 1;
            PremultipliedPixel *out = pixels + (std::size_t(pass.y0) + r * std::size_t(pass.dy)) * width;
            for (std::size_t i = 0; i < w; ++i)
                out[std::size_t(pass.x0) + i * std::size_t(pass.dx)] = reader.pixel(row, i);
        }
        data += rows * (1 + rowBytes);
        return true;
    };
    if (header->interlaced) {
        for (const Pass &pass : kAdam7)
            if (!readPass(pass))
                return std::nullopt;
    } else if (!readPass(kWhole)) {
        return std::nullopt;
    }
    return image;
}

} // namespace

// Memory that cannot be had for a large image is a failure like any other.
std::optional<std::string> encode(const RasterImage &image, int dotsPerMeter)
{
    try {
        return encodeImage(image, dotsPerMeter);
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    } catch (const std::length_error &) {
        return std::nullopt;
    }
}

std::optional<RasterImage> decode(std::string_view file)
{
    try {
        return decodeFile(file);
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    } catch (const std::length_error &) {
        return std::nullopt;
    }
}

} // namespace Platform::Png
