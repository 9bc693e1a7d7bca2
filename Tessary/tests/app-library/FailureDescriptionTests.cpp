// What the user is told of a failure, whichever library's error it is.
#include "Tessary/library/FailureDescription.h"
#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/ApplicationError.h"
#include "TessaryShared/templates/DrawTemplateExport.h"
#include "TessaryShared/templates/TemplateGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

namespace {

// An application error that explains itself and one that does not.
class Explained final : public Tessary::Error {
public:
    Explained() : Tessary::Error("explained") {}
    std::optional<std::string> errorDescription() const override { return "The disk is full."; }
    std::optional<std::string> recoverySuggestion() const override { return "Make room."; }
};

// Overrides neither text, so it shows the root class's defaults: no recovery suggestion, and a
// description that falls back to the constructor's text.
class Unexplained final : public Tessary::Error {
public:
    Unexplained() : Tessary::Error("the raw reason") {}
};

TEST(FailureDescription, EachErrorSaysWhatItCanAndTheRestTellTheirOwnText)
{
    using TessaryShared::DrawTemplateExport::OutlinesUnavailableError;
    using TessaryShared::TemplateGenerator;
    // Its message comes from the system and may differ between platforms, so the cases compare
    // with denied.message() instead of a literal.
    const std::error_code denied = std::make_error_code(std::errc::permission_denied);
    struct Case {
        const char *name;
        // Returns the error by base pointer so that its own type survives; copying it into a
        // std::exception would slice off what the description is made from.
        std::function<std::unique_ptr<std::exception>()> make;
        std::string description;
    };
    // An error code outranks the text given beside it: "writing failed" with denied reads as the
    // code's message alone, and without a code as "writing failed". Likewise the "rename" given to
    // filesystem_error must not show up.
    const std::vector<Case> cases = {
        {"template fonts", [] { return std::make_unique<TemplateGenerator::FontsUnavailableError>(
                                    TemplateGenerator::FontsUnavailableError::missingFonts()); },
         "The fonts its template is written with are not available."},
        {"draw-guide outlines", [] { return std::make_unique<OutlinesUnavailableError>(OutlinesUnavailableError::missingPaths()); },
         "The outlines of its draw guides could not be made."},
        {"an application error with a description", [] { return std::make_unique<Explained>(); }, "The disk is full."},
        {"an application error without one", [] { return std::make_unique<Unexplained>(); }, "the raw reason"},
        {"a file with the system's reason", [denied] { return std::make_unique<Tessary::FileWrapperError>("writing failed", denied); },
         denied.message()},
        {"a file without one", [] { return std::make_unique<Tessary::FileWrapperError>("writing failed"); }, "writing failed"},
        {"the file system's", [denied] { return std::make_unique<std::filesystem::filesystem_error>("rename", denied); },
         denied.message()},
        {"another library's", [] { return std::make_unique<std::runtime_error>("disk on fire"); }, "disk on fire"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The error made here lives until the end of the full expression, long enough for the call
        // and the comparison.
        EXPECT_EQ(Tessary::failureDescription(*c.make()), c.description);
    }
}

TEST(FailureDescription, ApplicationErrorsGiveTheirAdviceThroughTheirRoot)
{
    const Explained explained;
    // Seen only as a std::exception, as a catch block would hold it, so ourError has to find the
    // application's root class from the object's run-time type.
    const std::exception &thrown = explained;
    const Platform::Error *ours = Platform::ourError(thrown);
    // Asserts, because the lines below dereference the pointer.
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->recoverySuggestion(), "Make room.");
    EXPECT_EQ(ours->userDescription(), "The disk is full.");
    EXPECT_EQ(Platform::ourError(std::runtime_error("other")), nullptr);
    // Absent advice is nullopt, which a caller can tell from an empty string.
    EXPECT_EQ(Unexplained().recoverySuggestion(), std::nullopt);
}

} // namespace
