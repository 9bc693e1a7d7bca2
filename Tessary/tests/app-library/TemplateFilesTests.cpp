// Template files as they are read: hostile files refused before any parsing,
// and SVG recognised by its first element.
#include "Tessary/library/TemplateFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tessary;
namespace fs = std::filesystem;

// Every case must fail with a TemplateFileError and its exact message, so a changed wording fails
// here too.
TEST(TemplateFiles, HostileFilesAreRefusedBeforeParsing)
{
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    auto write = [&](const char *name, const QByteArray &data) {
        QFile out(QString::fromStdString((root / name).string()));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        return root / name;
    };
    const fs::path huge = write("huge.svg", "<svg xmlns='http://www.w3.org/2000/svg'>");
    // The resize leaves the svg start tag at the front of the file, so nothing but the size of 50
    // MiB gives a reason to refuse it.
    QFile::resize(QString::fromStdString(huge.string()), 50 * 1024 * 1024); // sparse
    // Each link points at the other, so following either never reaches a file; the expected
    // message is the one for a missing file.
    fs::create_symlink(root / "loop-b.svg", root / "loop-a.svg");
    fs::create_symlink(root / "loop-a.svg", root / "loop-b.svg");
    fs::create_directory(root / "folder.svg");
    struct Case {
        fs::path file;
        std::string message;
    };
    // The write calls run while this array is built, so those files exist before the loop begins.
    // The explicit length 8 keeps the two NUL bytes after the six letters of the GIF header;
    // without it the data would end at the first NUL.
    const Case cases[] = {
        {huge, "The file “huge.svg” is too large to be a symbol template."},
        {root / "loop-a.svg", "The file “loop-a.svg” could not be found."},
        {root / "folder.svg", "“folder.svg” is not a file."},
        {root / "missing.svg", "The file “missing.svg” could not be found."},
        {write("binary.svg", QByteArray("GIF89a\0\0", 8)), "The file “binary.svg” is not an SVG document."},
        {write("html.svg", "<html><svg/></html>"), "The file “html.svg” is not an SVG document."},
        {write("empty.svg", ""), "The file “empty.svg” is not an SVG document."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        try {
            readTemplateFile(c.file);
            ADD_FAILURE() << "read";
        } catch (const TemplateFileError &error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(TemplateFiles, SVGIsRecognisedByItsFirstElement)
{
    struct Case {
        QByteArray data;
        bool svg;
    };
    // The last case gives its length, 5 + 1 + 6 = 12 bytes, because a QByteArray made from a plain
    // literal would stop at the NUL and hold just the start tag. The third one passes with nested
    // entities in its DOCTYPE, and the one cut off inside the XML declaration fails because no
    // element follows.
    const Case cases[] = {
        {"<svg/>", true},
        {"\xEF\xBB\xBF  <?xml version='1.0'?>\n<!-- made by hand -->\n<svg xmlns='x'>", true},
        {"<!DOCTYPE svg [<!ENTITY a 'aaaa'><!ENTITY b '&a;&a;&a;'>]><svg>&b;</svg>", true},
        {"<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'x.dtd'><svg/>", true},
        {"<svg:svg xmlns:svg='http://www.w3.org/2000/svg'/>", true},
        {"<svgx/>", false},
        {"text <svg/>", false},
        {"<?xml version='1.0'", false},
        {QByteArray("<svg>\0</svg>", 12), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(looksLikeSVG(c.data), c.svg);
    }
}
