// PNG files: our files read back exactly and by the toolkit, the toolkit's
// files and hand-made ones of every kind read as the toolkit reads them, and
// damaged or hostile files refused without harm.

#include "platform/raster/Png.h"

#include "RasterTestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Platform;
using namespace RasterTestSupport;

namespace {

// Reads four bytes from offset at, most significant first; the caller must make sure that at + 3
// lies within the string.
std::uint32_t be32(const std::string &s, std::size_t at)
{
    // The cast through unsigned char matters where char is signed: a byte 0xff would otherwise
    // widen to 0xffffffff and swamp the other three when they are or-ed together.
    auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(s[at + i])); };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The inverse of be32: 256 becomes the bytes 00 00 01 00. The braces build the string from four
// separate chars, so zero bytes are kept instead of ending it.
std::string bytes32(std::uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Frames data as a chunk: length, type, data, check value. The length counts the data alone, while
// the check value covers type and data. An empty chunk is therefore 12 bytes, which the tests rely
// on when they cut off or compare the IEND.
std::string chunk(const std::string &type, const std::string &data)
{
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()));
    return bytes32(std::uint32_t(data.size())) + body + bytes32(std::uint32_t(crc));
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// Compresses a whole buffer into one zlib stream. The buffer starts at the worst-case size;
// compress2 then puts the real length into size, and the resize drops the unused tail, which would
// otherwise count as bytes after the stream's end.
std::string zlibCompress(const std::string &raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(raw.data()),
              uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

// A PNG made by hand, for the kinds the toolkit does not write: the samples
// come from a function, rows take the five filters in turn, the data is cut
// into three IDAT chunks.
struct HandMade {
    int width = 0, height = 0, depth = 8, colorType = 6;
    bool interlaced = false;
    // Raw chunk contents, three bytes per palette entry. Left empty, the chunk is not written at
    // all, which is how a palette image without a palette is made.
    std::string palette, transparency;
    // Sample c of pixel (x, y), within the bit depth.
    std::function<std::uint32_t(int x, int y, int c)> sample;
    // Chunks put right before the first IDAT and right after the last.
    std::string beforeData, afterData;

    // Samples per pixel by colour type: 1 for grey (0) and palette (3), 3 for RGB (2), 2 for grey
    // with alpha (4), and 4 for the rest, meant for RGBA (6).
    int channels() const { return colorType == 0 || colorType == 3 ? 1 : colorType == 2 ? 3 : colorType == 4 ? 2 : 4; }

    // The 13 bytes of IHDR data. Compression and filter method are fixed at 0; tests that need
    // other values build the fields themselves.
    std::string header() const
    {
        return bytes32(std::uint32_t(width)) + bytes32(std::uint32_t(height))
            + std::string{char(depth), char(colorType), 0, 0, char(interlaced ? 1 : 0)};
    }

    // The filtered rows, as they go into the zlib stream.
    std::string rawData() const
    {
        // One interlace pass: it takes the pixels from (x0, y0) on, in steps of dx and dy.
        struct Pass {
            int x0, y0, dx, dy;
        };
        const std::vector<Pass> adam7 = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        // A plain image is treated as a single pass over every pixel, so the same loop serves both
        // layouts.
        const std::vector<Pass> passes = interlaced ? adam7 : std::vector<Pass>{{0, 0, 1, 1}};
        // How many bytes back the filters look for the pixel to the left: 6 for 16-bit RGB.
        // One-bit grey gives 1 * 1 / 8 = 0, raised to 1 because packed pixels are predicted from
        // the previous byte.
        const int bpp = std::max(1, channels() * depth / 8);
        std::string out;
        // Counts rows over all passes, so the filter types go on in turn instead of starting again
        // with 0 in each small pass.
        int rowNumber = 0;
        for (const Pass &p : passes) {
            // Starts empty for each pass, because a pass is filtered as an image of its own and
            // its first row has no row above.
            std::vector<unsigned char> previous;
            for (int y = p.y0; y < height; y += p.dy) {
                std::vector<unsigned char> row;
                int bits = 0;
                unsigned acc = 0;
                int count = 0;
                for (int x = p.x0; x < width; x += p.dx, ++count)
                    for (int c = 0; c < channels(); ++c) {
                        std::uint32_t v = sample(x, y, c);
                        if (depth == 16) {
                            // Samples of 16 bits go high byte first.
                            row.push_back(static_cast<unsigned char>(v >> 8));
                            row.push_back(static_cast<unsigned char>(v));
                        } else if (depth == 8) {
                            row.push_back(static_cast<unsigned char>(v));
                        } else {
                            // Packs small samples from the high bits down: at depth 2 the samples
                            // 1, 2, 3, 0 give 01 10 11 00, or 0x6c. Depths 1, 2 and 4 divide 8, so
                            // bits meets 8 exactly and no sample straddles two bytes.
                            acc = (acc << depth) | v;
                            bits += depth;
                            if (bits == 8) {
                                row.push_back(static_cast<unsigned char>(acc));
                                acc = 0;
                                bits = 0;
                            }
                        }
                    }
                // A pass with no columns, such as the second one in an image up to 4 pixels wide,
                // adds nothing, not even filter bytes; a stray one would shift everything after
                // it.
                if (count == 0)
                    break;
                // Fills the last byte with zero bits on the right. A row of 19 samples at depth 4
                // has 76 bits: nine full bytes, then four bits moved up by 4. Each row starts on a
                // fresh byte.
                if (bits)
                    row.push_back(static_cast<unsigned char>(acc << (8 - bits)));
                // The row above a pass's first row counts as zeros.
                if (previous.empty())
                    previous.assign(row.size(), 0);
                int type = rowNumber++ % 5;
                out.push_back(char(type));
                for (std::size_t i = 0; i < row.size(); ++i) {
                    // a is the byte to the left, b the one above and c the one above a. They come
                    // from the unfiltered rows, since a reader predicts from bytes it has already
                    // restored.
                    int a = i >= std::size_t(bpp) ? row[i - bpp] : 0, b = previous[i];
                    int c = i >= std::size_t(bpp) ? previous[i - bpp] : 0;
                    int predicted = 0;
                    if (type == 1)
                        predicted = a;
                    else if (type == 2)
                        predicted = b;
                    else if (type == 3)
                        predicted = (a + b) / 2;
                    else if (type == 4) {
                        // The Paeth predictor: whichever of a, b and c is nearest to a + b - c,
                        // ties going to a, then b. With a = 100, b = 50, c = 60 the estimate is
                        // 90, the distances are 10, 40 and 30, and a is taken.
                        int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b), pc = std::abs(pp - c);
                        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    }
                    // The difference wraps modulo 256: 5 predicted as 10 is stored as 251, and
                    // adding 10 gives 261, which is 5 again.
                    out.push_back(char(row[i] - predicted));
                }
                previous = row;
            }
        }
        return out;
    }

    // Wraps any filtered data in a file with correct check values, so a test can spoil the rows
    // and know that the container is not what gets refused. The palette and transparency must come
    // before the data.
    std::string file(const std::string &raw) const
    {
        std::string compressed = zlibCompress(raw);
        std::string f = kSignature + chunk("IHDR", header());
        if (!palette.empty())
            f += chunk("PLTE", palette);
        if (!transparency.empty())
            f += chunk("tRNS", transparency);
        f += beforeData;
        std::size_t third = compressed.size() / 3;
        f += chunk("IDAT", compressed.substr(0, third));
        f += chunk("IDAT", compressed.substr(third, third));
        // The last piece takes the remainder, so no byte is lost: 100 bytes are cut into 33, 33
        // and 34.
        f += chunk("IDAT", compressed.substr(2 * third));
        f += afterData;
        return f + chunk("IEND", "");
    }
    std::string file() const { return file(rawData()); }
};

// Naming the format keeps the toolkit from trying other readers. A file it cannot read gives a
// null image, which callers check before comparing.
QImage qtRead(const std::string &file)
{
    return QImage::fromData(reinterpret_cast<const uchar *>(file.data()), int(file.size()), "PNG");
}

std::string qtWrite(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes.toStdString();
}

// Every valid premultiplied pixel kind: alpha across, colours within it down.
RasterImage everyAlpha()
{
    RasterImage image(256, 64);
    for (int y = 0; y < 64; ++y)
        for (int a = 0; a < 256; ++a) {
            // Each channel is a fraction of a, so none exceeds it, as premultiplied pixels
            // require. At a = 128, y = 21 this gives r = 42, g = 85 and b = 83; at a = 0 all are
            // zero.
            std::uint32_t r = std::uint32_t(a * y / 63), g = std::uint32_t(a * (63 - y) / 63),
                          b = std::uint32_t(a * ((y * 5) % 64) / 63);
            image.mutableRow(y)[a] = (std::uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
        }
    return image;
}

// A small RGBA image whose four channels all vary. Its size of 13 by 11 is repeated as plain
// numbers in the header cases of the refusal test, so change both together.
HandMade rgbaFixture()
{
    HandMade h;
    h.width = 13;
    h.height = 11;
    h.sample = [](int x, int y, int c) { return std::uint32_t((x * 19 + y * 7 + c * 61) % 256); };
    return h;
}

} // namespace

TEST(Png, EveryPremultipliedPixelComesBackExactly)
{
    // Straight channels are (c × 255 + a / 2) / a; premultiplying them again
    // with rounding gives c back for every c ≤ a, so the round trip is exact.
    const RasterImage image = everyAlpha();
    std::optional<std::string> file = Png::encode(image);
    ASSERT_TRUE(file);
    std::optional<RasterImage> back = Png::decode(*file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->samePixels(image)) << compare(*back, image).describe();
    EXPECT_EQ(back->pixelRatio(), 1);
}

TEST(Png, TheToolkitReadsOurFilesWithTheirPixelsAndResolution)
{
    ensureApplication();
    const RasterImage image = everyAlpha();
    for (int dpm : {Png::defaultDotsPerMeter, 11811, 1}) {
        std::optional<std::string> file = Png::encode(image, dpm);
        ASSERT_TRUE(file);
        QImage q = qtRead(*file);
        ASSERT_FALSE(q.isNull());
        EXPECT_TRUE(q.hasAlphaChannel());
        Difference d = compare(image, q);
        EXPECT_LE(d.worst, 1) << d.describe(); // the toolkit premultiplies with its own rounding
        EXPECT_EQ(q.dotsPerMeterX(), dpm);
        EXPECT_EQ(q.dotsPerMeterY(), dpm);
    }
    // The chunks in order, with their fields: IHDR (RGBA, 8 bits), pHYs in metres.
    std::string file = *Png::encode(image, 2835);
    // The offsets follow from the layout: 8 bytes of signature, then the IHDR with its length at
    // 8, type at 12, data at 16 to 28 and check value at 29. The pHYs chunk must follow directly,
    // with its length at 33, type at 37, data from 41 and the unit byte at 49.
    EXPECT_EQ(file.substr(0, 8), kSignature);
    EXPECT_EQ(file.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(file, 16), 256u);
    EXPECT_EQ(be32(file, 20), 64u);
    EXPECT_EQ(file.substr(24, 5), std::string("\x08\x06\x00\x00\x00", 5));
    EXPECT_EQ(file.substr(37, 4), "pHYs");
    EXPECT_EQ(be32(file, 41), 2835u);
    EXPECT_EQ(be32(file, 45), 2835u);
    EXPECT_EQ(file[49], 1);
    EXPECT_EQ(file.substr(file.size() - 12), chunk("IEND", ""));
    // A resolution that is not positive is written as the default.
    EXPECT_EQ(qtRead(*Png::encode(image, 0)).dotsPerMeterX(), Png::defaultDotsPerMeter);
}

TEST(Png, TransparentPixelsAreWrittenAsZeroAndNullImagesNotAtAll)
{
    RasterImage image(4, 1);
    // One opaque green pixel among transparent ones. The word holds alpha, red, green, blue from
    // the top, while the file holds red, green, blue, alpha, so it should appear as 00 ff 00 ff.
    image.mutablePixels()[1] = 0xff00ff00u;
    std::optional<std::string> file = Png::encode(image);
    ASSERT_TRUE(file);
    // Inflate the data back and look at the row.
    std::size_t idat = file->find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk's length stands in the four bytes before its type.
    std::uint32_t length = be32(*file, idat - 4);
    // One filter byte and four pixels of four bytes. Inflating only the first IDAT into this
    // buffer also requires that the encoder put the whole stream in one chunk and that it hold no
    // more than 17 bytes.
    std::string raw(1 + 16, '\0');
    uLongf rawLength = uLongf(raw.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(raw.data()), &rawLength,
                         reinterpret_cast<const Bytef *>(file->data() + idat + 4), length),
              Z_OK);
    // With zeros above, filter 2 would yield the very same bytes, so this also fixes that a tie
    // goes to type 0.
    ASSERT_EQ(raw[0], 0) << "unfiltered has the least sum here";
    EXPECT_EQ(raw.substr(1), std::string("\0\0\0\0\0\xff\0\xff\0\0\0\0\0\0\0\0", 16));
    EXPECT_FALSE(Png::encode(RasterImage()));
}

namespace {

// We read the file as the toolkit reads it, within a step of rounding.
void expectReadAsTheToolkitReadsIt(const std::string &file)
{
    QImage theirs = qtRead(file);
    ASSERT_FALSE(theirs.isNull());
    std::optional<RasterImage> ours = Png::decode(file);
    ASSERT_TRUE(ours);
    Difference d = compare(*ours, theirs);
    EXPECT_LE(d.worst, 1) << d.describe();
}

} // namespace

TEST(Png, ReadsTheToolkitsFilesOfEveryKind)
{
    ensureApplication();
    QImage argb(21, 14, QImage::Format_ARGB32);
    // At 21 by 14 the red and green values peak at 240 and 234, so only blue and alpha need the
    // modulo.
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            argb.setPixel(x, y, qRgba(x * 12, y * 18, (x * y) % 256, (x * 37 + y * 11) % 256));
    QImage indexed = argb.convertToFormat(QImage::Format_Indexed8);
    // Going through RGB32 first drops the alpha, so the colour table has opaque entries only,
    // unlike the one above.
    QImage opaqueIndexed = argb.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    struct Kind {
        const char *name;
        QImage image;
    };
    const Kind kinds[] = {
        {"RGBA", argb},
        {"RGB", argb.convertToFormat(QImage::Format_RGB32)},
        {"grey", argb.convertToFormat(QImage::Format_Grayscale8)},
        {"grey, 16 bits", argb.convertToFormat(QImage::Format_Grayscale16)},
        {"RGBA, 16 bits", argb.convertToFormat(QImage::Format_RGBA64)},
        {"RGB, 16 bits", argb.convertToFormat(QImage::Format_RGBX64)},
        {"palette with alpha", indexed},
        {"palette", opaqueIndexed},
        {"one bit", argb.convertToFormat(QImage::Format_Mono)},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        expectReadAsTheToolkitReadsIt(qtWrite(k.image));
    }
}

TEST(Png, ReadsHandMadeFilesOfEveryKindAsTheToolkitDoes)
{
    ensureApplication();
    auto make = [](int colorType, int depth, bool interlaced) {
        HandMade h;
        // 19 columns do not fill whole bytes at depths 1, 2 and 4, so the padding at the end of a
        // row is exercised too.
        h.width = 19;
        h.height = 13;
        h.colorType = colorType;
        h.depth = depth;
        h.interlaced = interlaced;
        std::uint32_t top = (1u << depth) - 1;
        // Captures top by value, since the function outlives this call. The modulo keeps samples
        // within the depth: at depth 4, pixel (3, 2) gives 21 + 26 + 3 = 50, which becomes 2.
        h.sample = [top](int x, int y, int c) {
            return std::uint32_t(x * 7 + y * 13 + c * 5 + (x ^ y) * 3) % (top + 1);
        };
        return h;
    };
    struct Kind {
        const char *name;
        HandMade png;
    };
    std::vector<Kind> kinds;
    for (bool interlaced : {false, true}) {
        for (int depth : {1, 2, 4, 8, 16})
            kinds.push_back({"grey", make(0, depth, interlaced)});
        for (int depth : {8, 16}) {
            kinds.push_back({"RGB", make(2, depth, interlaced)});
            kinds.push_back({"grey and alpha", make(4, depth, interlaced)});
            kinds.push_back({"RGBA", make(6, depth, interlaced)});
        }
        for (int depth : {1, 2, 4, 8}) {
            HandMade p = make(3, depth, interlaced);
            // As many entries as the depth can index, so no sample points past the palette.
            int entries = 1 << depth;
            for (int i = 0; i < entries; ++i)
                p.palette += std::string{char(i * 40), char(255 - i * 3), char(i * i)};
            // Stored as a copy before the transparency is added below, so the two kinds share a
            // palette and differ in that alone.
            kinds.push_back({"palette", p});
            // Transparency for the first entries only.
            for (int i = 0; i < std::min(entries, 5); ++i)
                p.transparency.push_back(char(i * 60));
            kinds.push_back({"palette with transparency", p});
        }
        HandMade grey = make(0, 4, interlaced);
        grey.transparency = std::string("\0\x05", 2);
        kinds.push_back({"grey with a transparent level", grey});
        HandMade grey16 = make(0, 16, interlaced);
        // Takes the level from a real pixel so that at least one matches: the sample at (3, 2) is
        // 50, and the low two of its four bytes are 00 32.
        grey16.transparency = bytes32(grey16.sample(3, 2, 0)).substr(2);
        kinds.push_back({"grey, 16 bits, with a transparent level", grey16});
        HandMade rgb = make(2, 8, interlaced);
        // Transparency is given as 16-bit samples even for 8-bit images, hence the zero before
        // each value. Pixel (4, 4) is 80, 85, 90, so that colour does occur.
        rgb.transparency = std::string{0, char(rgb.sample(4, 4, 0)), 0, char(rgb.sample(4, 4, 1)), 0,
                                       char(rgb.sample(4, 4, 2))};
        kinds.push_back({"RGB with a transparent colour", rgb});
        // Ancillary chunks we do not know, before and after the data: skipped.
        HandMade extra = make(6, 8, interlaced);
        // The explicit length keeps the text after the zero byte. A lower-case first letter marks
        // a chunk that readers may skip; the refusal test uses an upper-case one for the opposite.
        extra.beforeData = chunk("tEXt", std::string("Comment\0hello", 13)) + chunk("prVt", "x");
        extra.afterData = chunk("zzZz", "");
        kinds.push_back({"RGBA with unknown chunks", extra});
    }
    for (const Kind &k : kinds) {
        SCOPED_TRACE(testing::Message() << k.name << ", " << k.png.depth << " bits"
                                        << (k.png.interlaced ? ", interlaced" : ""));
        expectReadAsTheToolkitReadsIt(k.png.file());
    }
}

TEST(Png, DamagedAndHostileFilesAreRefused)
{
    const HandMade base = rgbaFixture();
    const std::string good = base.file();
    // The undamaged file must be accepted first, or the refusals below would prove nothing.
    ASSERT_TRUE(Png::decode(good));
    const std::string ihdr = chunk("IHDR", base.header());
    const std::string idat = chunk("IDAT", zlibCompress(base.rawData()));
    const std::string end = chunk("IEND", "");
    // The check value is computed over the altered fields, so it is right in each of these cases.
    // The data stays that of the 13 by 11 RGBA image whatever the header claims.
    auto withHeader = [&](std::uint32_t w, std::uint32_t h, int depth, int type, int compression = 0, int filter = 0,
                          int interlace = 0) {
        std::string fields = bytes32(w) + bytes32(h)
            + std::string{char(depth), char(type), char(compression), char(filter), char(interlace)};
        return kSignature + chunk("IHDR", fields) + idat + end;
    };
    // Changes one bit and leaves the check values as they were.
    auto flipped = [&](std::size_t at) {
        std::string f = good;
        f[at] = char(f[at] ^ 0x10);
        return f;
    };
    std::string raw = base.rawData();
    // 16 MiB of zeros, which compress to a tiny fraction of that, against the 11 * (1 + 13 * 4) =
    // 583 bytes the image needs.
    std::string bomb(1 << 24, '\0');

    struct Case {
        std::string name, file;
    };
    // The cuts and flips use the chunk layout: 29 is the first byte of the header's check value.
    // Counting back from the letters IEND, 5 bytes is the last byte of the final data chunk's
    // check value and 8 bytes its start. The whole IEND chunk is the last 12 bytes.
    std::vector<Case> cases = {
        {"empty", ""},
        {"wrong signature", "\x89PNG\r\n\x1a\r" + good.substr(8)},
        {"signature only", kSignature},
        {"no IEND", good.substr(0, good.size() - 12)},
        {"cut in the IEND", good.substr(0, good.size() - 3)},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the data", good.substr(0, good.size() / 2)},
        {"cut before the data's check value", good.substr(0, good.find("IEND") - 8)},
        {"bad check value of the header", flipped(29)},
        {"data changed under its check value", flipped(good.find("IDAT") + 6)},
        {"bad check value of the last data chunk", flipped(good.find("IEND") - 5)},
        {"a damaged stream with a good chunk check value",
         [&] {
             std::string c = zlibCompress(raw);
             // Done before chunk computes its own check value, so only inflating the stream to its
             // end can reveal the damage.
             c[c.size() - 1] = char(c[c.size() - 1] ^ 0x40); // the stream's own check value
             return kSignature + ihdr + chunk("IDAT", c) + end;
         }()},
        {"zero width", withHeader(0, 11, 8, 6)},
        {"zero height", withHeader(13, 0, 8, 6)},
        {"absurd size", withHeader(0x7fffffffu, 0x7fffffffu, 8, 6)},
        {"size past the PNG limit", withHeader(0x80000000u, 1, 8, 6)},
        {"more pixels than an image may have", withHeader(20000, 20000, 8, 6)},
        {"largest image with little data", withHeader(16384, 16384, 8, 6)},
        {"RGB of 4 bits", withHeader(13, 11, 4, 2)},
        {"palette of 16 bits", withHeader(13, 11, 16, 3)},
        {"grey of 3 bits", withHeader(13, 11, 3, 0)},
        {"colour type 5", withHeader(13, 11, 8, 5)},
        {"unknown compression", withHeader(13, 11, 8, 6, 1)},
        {"unknown filter method", withHeader(13, 11, 8, 6, 0, 1)},
        {"unknown interlace", withHeader(13, 11, 8, 6, 0, 0, 2)},
        {"header not first", kSignature + chunk("tEXt", "a\0b") + ihdr + idat + end},
        {"two headers", kSignature + ihdr + ihdr + idat + end},
        {"no data", kSignature + ihdr + end},
        {"data too short", kSignature + ihdr + chunk("IDAT", zlibCompress(raw.substr(0, raw.size() - 1))) + end},
        {"data too long", kSignature + ihdr + chunk("IDAT", zlibCompress(raw + raw.substr(0, 1))) + end},
        {"a stream that inflates far past the image", kSignature + ihdr + chunk("IDAT", zlibCompress(bomb)) + end},
        {"bytes after the stream's end", kSignature + ihdr + chunk("IDAT", zlibCompress(raw) + "xyz") + end},
        {"data split by another chunk",
         [&] {
             std::string c = zlibCompress(raw);
             return kSignature + ihdr + chunk("IDAT", c.substr(0, 10)) + chunk("tEXt", "a\0b")
                 + chunk("IDAT", c.substr(10)) + end;
         }()},
        {"unknown filter type",
         [&] {
             std::string r = raw;
             // The first byte of the raw data is the first row's filter type. Types run from 0 to
             // 4, so 5 is the first unknown one.
             r[0] = 5;
             return base.file(r);
         }()},
        {"unknown critical chunk", kSignature + ihdr + chunk("QuAk", "") + idat + end},
        {"chunk type not letters", kSignature + ihdr + chunk("ID@T", "") + idat + end},
        {"chunk longer than the file", kSignature + ihdr + bytes32(0x7ffffff0u) + "IDAT" + "abcd"},
        {"chunk length past the limit", kSignature + ihdr + bytes32(0x80000000u) + "IDAT" + "abcd"},
        {"palette image without a palette",
         [&] {
             HandMade p = base;
             p.colorType = 3;
             // Index 0 throughout, so the absent palette is at issue and not some particular
             // index.
             p.sample = [](int, int, int) { return 0u; };
             return p.file();
         }()},
        {"palette in a grey image",
         [&] {
             HandMade p = base;
             p.colorType = 0;
             // Three bytes make one well-formed entry, leaving the grey colour type as the reason
             // to refuse.
             p.palette = "abc";
             return p.file();
         }()},
        {"palette of a length not a multiple of 3",
         [&] {
             HandMade p = base;
             p.colorType = 3;
             p.depth = 8;
             // Index 0 would find its colour in the first three bytes; the fourth byte is what
             // makes the length wrong.
             p.palette = "abcd";
             p.sample = [](int, int, int) { return 0u; };
             return p.file();
         }()},
    };
    // Cut at every tenth byte.
    for (std::size_t at = 0; at < good.size(); at += 10)
        cases.push_back({"cut at " + std::to_string(at), good.substr(0, at)});
    // EXPECT lets the loop run through, so one run names every case that was wrongly accepted.
    for (const Case &c : cases)
        EXPECT_FALSE(Png::decode(c.file)) << c.name;

    // What may follow IEND is not looked at.
    EXPECT_TRUE(Png::decode(good + "trailing bytes"));
}
