/*
 * Checks the options for copying a symbol as an image, the sheet that edits them, and the names
 * and folder of the image files. Options are read from the user defaults into a model, which
 * clamps or replaces what it cannot use, and the model's setters write them back. The sheet's
 * controls change that same model, so an edit is stored before the sheet ends. For files, a
 * symbol's name is first cleaned, then made distinct from names already taken, and then written
 * into a new folder.
 */
#include "Tessary/tests/support/CommandFixtures.h"

#include "Tessary/shell/clipboard/CopyImageOptions.h"
#include "Tessary/shell/clipboard/ImageFiles.h"
#include "Tessary/tests/support/AppTest.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tessary;
using Format = CopyImageOptionsModel::FileFormat;
using TessaryShared::HaldenScale;
namespace fs = std::filesystem;

class CopyImageOptions : public AppTest {};

TEST_F(CopyImageOptions, StoredValuesAreReadClampedOrReplacedByDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *name;
        nlohmann::json points, pixels, format, scale;
        double expectedPoints;
        int expectedPixels;
        Format expectedFormat;
        HaldenScale expectedScale;
    };
    // Points are kept from 1 to 2048 and pixels from 1 to 10, so 5000 becomes 2048 and 11 becomes
    // 10. A value of another kind, or NaN, gives the default instead: 20, 1, png, medium. Pixels
    // lose their fraction (2.9 becomes 2) while points keep it (12.5), and names must match in
    // case, so "SVG" falls back to png.
    const Case cases[] = {
        {"nothing stored", nullptr, nullptr, nullptr, nullptr, 20, 1, Format::png, HaldenScale::medium},
        {"in range", 64.0, 3, "svg", "large", 64, 3, Format::svg, HaldenScale::large},
        {"too large", 5000.0, 11, "png", "small", 2048, 10, Format::png, HaldenScale::small},
        {"too small", 0.5, 0, "SVG", "tiny", 1, 1, Format::png, HaldenScale::medium},
        {"negative", -3.0, -4, 7, 3, 1, 1, Format::png, HaldenScale::medium},
        {"enormous", 1e308, 1e308, "", "", 2048, 10, Format::png, HaldenScale::medium},
        {"not a number", nan, nan, nullptr, nullptr, 20, 1, Format::png, HaldenScale::medium},
        {"wrong kind", "big", "2", true, nlohmann::json::array(), 20, 1, Format::png, HaldenScale::medium},
        {"fractional scale", 12.5, 2.9, "svg", "medium", 12.5, 2, Format::svg, HaldenScale::medium},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::UserDefaults defaults;
        const std::pair<const char *, const nlohmann::json *> stored[] = {
            {CopyImageOptionsModel::pointSizeKey, &c.points},
            {CopyImageOptionsModel::pixelScaleKey, &c.pixels},
            {CopyImageOptionsModel::fileFormatKey, &c.format},
            {CopyImageOptionsModel::scaleKey, &c.scale}};
        for (const auto &[key, value] : stored) {
            // Removed first, so that a case with null starts without the key whatever an earlier
            // case stored.
            defaults.removeObject(key);
            if (!value->is_null())
                defaults.set(key, *value);
        }
        // Noted before the model exists, to be compared after its values were read.
        const bool pointsStored = defaults.object(CopyImageOptionsModel::pointSizeKey).has_value();
        const CopyImageOptionsModel model(defaults);
        EXPECT_EQ(model.pointSize(), c.expectedPoints);
        EXPECT_EQ(model.pixelScale(), c.expectedPixels);
        EXPECT_EQ(model.fileFormat(), c.expectedFormat);
        EXPECT_EQ(model.scale(), c.expectedScale);
        // Reading writes nothing back.
        EXPECT_EQ(defaults.object(CopyImageOptionsModel::pointSizeKey).has_value(), pointsStored);
    }
}

TEST_F(CopyImageOptions, EveryChangeStoresAllFourOptions)
{
    Platform::UserDefaults defaults;
    CopyImageOptionsModel model(defaults);
    // One setter is called, yet the three untouched options are stored too, with their defaults.
    // The numbers below hold only if nothing was stored before.
    model.setScale(HaldenScale::large);
    EXPECT_EQ(defaults.number(CopyImageOptionsModel::pointSizeKey), 20);
    EXPECT_EQ(defaults.integer(CopyImageOptionsModel::pixelScaleKey), 1);
    EXPECT_EQ(defaults.string(CopyImageOptionsModel::fileFormatKey), "png");
    EXPECT_EQ(defaults.string(CopyImageOptionsModel::scaleKey), "large");

    model.setPointSize(1e9);
    model.setPixelScale(-2);
    // NaN given to the setter changes nothing: the size stays at the 2048 that 1e9 was clamped to.
    // A stored NaN is different, as it reads as the default 20.
    model.setPointSize(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(model.pointSize(), 2048);
    EXPECT_EQ(model.pixelScale(), 1);
    model.setFileFormat(Format::svg);
    // A second model on the same defaults shows that the values were stored, not merely held by
    // the first.
    const CopyImageOptionsModel later(defaults);
    EXPECT_EQ(later.pointSize(), 2048);
    EXPECT_EQ(later.fileFormat(), Format::svg);
    EXPECT_EQ(later.scale(), HaldenScale::large);
}

TEST_F(CopyImageOptions, TheSheetEditsTheModelAndDisablesThePixelScaleForSVG)
{
    Platform::UserDefaults defaults;
    CopyImageOptionsModel model(defaults);
    int cancels = 0, commits = 0;
    CopyImageOptionsView sheet(model, [&] { ++cancels; }, [&] { ++commits; });
    EXPECT_TRUE(sheet.pixelScaleField()->isEnabled());
    sheet.pointSizeField()->setValue(5000);
    sheet.pixelScaleField()->setValue(4);
    // The pickers are set by position: 1 is SVG here and 0 is the small scale below. A new order
    // of their entries would break these lines.
    sheet.fileFormatPicker()->setCurrentIndex(1);
    sheet.scalePicker()->setCurrentIndex(0);
    EXPECT_EQ(model.pointSize(), 2048);
    EXPECT_EQ(model.pixelScale(), 4);
    EXPECT_EQ(model.fileFormat(), Format::svg);
    EXPECT_EQ(model.scale(), HaldenScale::small);
    // Only the field is disabled for SVG; the model still holds the pixel scale of 4.
    EXPECT_FALSE(sheet.pixelScaleField()->isEnabled());
    EXPECT_EQ(defaults.string(CopyImageOptionsModel::scaleKey), "small");
    // Rejecting calls the cancel callback once and never the commit one. The scale was already
    // stored as "small" by then.
    sheet.reject();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(commits, 0);
}

TEST(ImageFileNames, NamesAreSafeAndCarryTheScale)
{
    struct Case {
        std::string symbol;
        bool svg;
        int scale;
        std::string expected;
    };
    // Slashes, backslashes, tabs and NUL each become an underscore, as do the dots a name begins
    // with. In "../../etc/passwd" the first two dots and the slash give "___", the later dots
    // stay, and the other slashes give one underscore each. The scale is added for PNG above 1
    // only, and an empty name becomes "symbol". The NUL case needs its length of 8, or the string
    // would end at "nul".
    const Case cases[] = {
        {"circle.fill", false, 1, "circle.fill.png"},
        {"circle.fill", false, 2, "circle.fill@2x.png"},
        {"circle.fill", false, 10, "circle.fill@10x.png"},
        {"circle.fill", true, 3, "circle.fill.svg"},
        {"a/b", false, 1, "a_b.png"},
        {"..", false, 1, "__.png"},
        {"../../etc/passwd", true, 1, "___.._etc_passwd.svg"},
        {".hidden", false, 1, "_hidden.png"},
        {std::string("nul\0byte", 8), false, 1, "nul_byte.png"},
        {"back\\slash\ttab", false, 1, "back_slash_tab.png"},
        {"", false, 1, "symbol.png"},
        {"\u00E9t\u00E9", true, 1, "\u00E9t\u00E9.svg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(imageFileName(c.symbol, c.svg, c.scale), c.expected);
    }
    // 300 letters, two bytes for the last character and eight for "@10x.png" make 310 bytes, over
    // the 255 that common file systems allow in a name.
    const std::string longName = imageFileName(std::string(300, 'x') + "\u00E9", false, 10);
    EXPECT_LE(longName.size(), 255u);
    // A character cut in half would be replaced on the way through QString, and the two strings
    // would differ.
    EXPECT_TRUE(QString::fromUtf8(longName).toUtf8().toStdString() == longName);
}

TEST(ImageFileNames, SameNamesAreMadeDistinctBeforeTheirEnding)
{
    EXPECT_EQ(distinctFileName("a.png", {}), "a.png");
    EXPECT_EQ(distinctFileName("a.png", {"a.png"}), "a 2.png");
    // The number goes before "@2x", so the scale stays next to the ending. Counting begins at 2,
    // which is taken here, so 3 is used.
    EXPECT_EQ(distinctFileName("a@2x.png", {"a@2x.png", "a 2@2x.png"}), "a 3@2x.png");
    EXPECT_EQ(distinctFileName("b.svg", {"b.svg"}), "b 2.svg");
}

TEST(ImageFileNames, FilesAreWrittenIntoAFreshFolderOnly)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const fs::path root = parent.path().toStdString();
    std::string error;
    // Names are cleaned and made distinct on the way to disk. The second "a.png" becomes "a
    // 2.png", and the "../" of the third becomes three underscores.
    const auto written = writeImageFiles(
        root, {{"a.png", "1"}, {"a.png", "2"}, {"../escape.png", "3"}, {std::string("x\0y.png", 7), "4"}}, error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->folder.parent_path(), root);
    EXPECT_EQ(written->names, (std::vector<std::string>{"a.png", "a 2.png", "___escape.png", "x_y.png"}));
    std::size_t files = 0;
    // Walks the whole parent, not just the new folder: "../escape.png" taken literally would land
    // right beside that folder and be found here.
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        EXPECT_EQ(entry.path().parent_path(), written->folder);
    }
    EXPECT_EQ(files, 4u);

    // A folder that cannot be made: nothing is left behind and the reason is told.
    error.clear();
    // The parent "missing" does not exist and is not made on the way, so the result is empty. The
    // error was cleared above, so its text comes from this call.
    EXPECT_FALSE(writeImageFiles(root / "missing" / "deeper", {{"a.png", "1"}}, error));
    EXPECT_FALSE(error.empty());
}
