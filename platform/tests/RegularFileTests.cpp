/*
 * Checks that regular files come back byte for byte and that everything else is refused with a
 * RegularFileError. The fixture supplies a temporary folder, and the tests fill it before reading
 * through the free function or an open RegularFile. Refusals are judged by reason and by message
 * text. The second test appends between opening and reading, so its order of steps matters.
 */
#include "platform/support/RegularFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using Platform::RegularFileError;

namespace {

// GoogleTest builds a new fixture for each test, so no test sees another's files, and
// QTemporaryDir removes the folder afterwards.
class RegularFileTest : public ::testing::Test {
protected:
    fs::path at(const std::string &name) const { return fs::path(folder.path().toStdString()) / name; }
    void write(const std::string &name, const std::string &text) const
    {
        // The temporary stream closes at the end of the statement, so the text is on file before
        // the next line reads it.
        std::ofstream(at(name), std::ios::binary) << text;
    }
    QTemporaryDir folder;
};

TEST_F(RegularFileTest, OnlyARegularFileWithinTheLimitIsRead)
{
    write("record.json", "{\"displayName\":\"Star\"}");
    EXPECT_EQ(Platform::readRegularFile(at("record.json")), "{\"displayName\":\"Star\"}");
    write("empty", "");
    EXPECT_EQ(Platform::readRegularFile(at("empty")), "");
    // The limit is inclusive: ten bytes pass with 10 and are refused with 9 below.
    write("ten", "0123456789");
    EXPECT_EQ(Platform::readRegularFile(at("ten"), 10), "0123456789");

    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", at("zero"));
    // Its target reads well above, so a refusal can only be due to the link itself.
    fs::create_symlink(at("record.json"), at("link"));
    fs::create_directory(at("folder"));

    // Each ends at once: nothing here waits for a writer or reads without end.
    const struct {
        fs::path path;
        std::size_t limit;
        RegularFileError::Reason reason;
        const char *says;
    } refused[] = {
        {at("fifo"), Platform::maximumRegularFileSize, RegularFileError::Reason::notRegular, "is a FIFO, not a file"},
        {at("zero"), Platform::maximumRegularFileSize, RegularFileError::Reason::notRegular, "is a symbolic link"},
        {at("link"), Platform::maximumRegularFileSize, RegularFileError::Reason::notRegular, "is a symbolic link"},
        {"/dev/zero", Platform::maximumRegularFileSize, RegularFileError::Reason::notRegular, "is a device"},
        {at("folder"), Platform::maximumRegularFileSize, RegularFileError::Reason::notRegular, "is a folder"},
        {at("ten"), 9, RegularFileError::Reason::tooLarge, "is larger than 9 bytes"},
        {at("missing"), Platform::maximumRegularFileSize, RegularFileError::Reason::cannotOpen, "No such file"},
    };
    for (const auto &item : refused) {
        try {
            Platform::readRegularFile(item.path, item.limit);
            // Records the failure without stopping, so the remaining rows still run.
            ADD_FAILURE() << item.path << " was read";
        } catch (const RegularFileError &error) {
            EXPECT_EQ(error.reason(), item.reason) << item.path;
            EXPECT_NE(std::string(error.what()).find(item.says), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(item.path.string()), std::string::npos) << error.what();
        }
    }
}

TEST_F(RegularFileTest, AFileThatGrowsPastTheLimitAfterOpeningIsRefused)
{
    write("growing", "12345");
    // Opened at five bytes, within the limit of 8; the append makes it ten. The later read with 10
    // must return the text from its first byte, even after the refused one.
    const Platform::RegularFile file(at("growing"));
    std::ofstream(at("growing"), std::ios::binary | std::ios::app) << "67890";
    EXPECT_THROW(file.readAll(8), RegularFileError);
    EXPECT_EQ(file.readAll(10), "1234567890");
}

} // namespace
