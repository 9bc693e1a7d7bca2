// What the import tells of a template it could not take.
#include "Tessary/shell/import/TemplateImport.h"
#include "VexillaLib/templates/Template.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Tessary;

// Hands importErrorAlert hand-made errors and checks both texts of the alert: a validation failure
// gets a fixed message with its problems listed beneath, any other error tried here becomes the
// message itself.
TEST(TemplateFiles, ValidationProblemsAreListedInTheAlert)
{
    using VexillaLib::TemplateValidationError;
    using VexillaLib::TemplateValidationWarning;
    VexillaLib::TemplateValidationResult result;
    result.errors = {TemplateValidationError::errorMissingTemplateVersion(),
                     TemplateValidationError::errorMissingRegularMediumSymbol()};
    const std::string errors = result.errors[0].localizedDescription() + "\n" + result.errors[1].localizedDescription();

    // The result holds no warnings yet, so the text must end after the two errors, without an
    // empty "Warnings: " part.
    ImportAlert alert = importErrorAlert(VexillaLib::Template::Error::invalidSymbol(result));
    EXPECT_EQ(alert.message, "The symbol could not be imported.");
    EXPECT_EQ(alert.informativeText, "Errors: " + errors);

    // The two errors stay in the result, so the next alert must list both kinds, errors first.
    result.warnings = {TemplateValidationWarning::warningMissingMargins()};
    alert = importErrorAlert(VexillaLib::Template::Error::couldNotDecode(result));
    EXPECT_EQ(alert.informativeText,
              "Errors: " + errors + "\nWarnings: " + result.warnings[0].localizedDescription());

    // Other errors tell their own text.
    alert = importErrorAlert(VexillaLib::Template::Error::fontNotFound());
    EXPECT_EQ(alert.message, VexillaLib::Template::Error::fontNotFound().what());
    EXPECT_EQ(alert.informativeText, "");
    // A plain standard exception, not a template error, must still yield its what() text.
    alert = importErrorAlert(std::runtime_error("disk on fire"));
    EXPECT_EQ(alert.message, "disk on fire");
}
