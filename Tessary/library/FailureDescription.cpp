#include "Tessary/library/FailureDescription.h"

#include "Tessary/library/FileWrapper.h"
#include "Tessary/symbols/LocalizedText.h"
#include "Tessary/symbols/TskSymbol.h"
#include "TessaryShared/templates/DrawTemplateExport.h"
#include "TessaryShared/templates/TemplateGenerator.h"

#include <filesystem>

namespace Tessary {

std::string failureDescription(const std::exception &error)
{
    if (const auto *localizedError = dynamic_cast<const LocalizedError *>(&error))
        if (auto text = localizedError->errorDescription())
            return *text;
    if (dynamic_cast<const TessaryShared::TemplateGenerator::PreparationError *>(&error))
        return localized("The fonts its template is written with are not available.", "failure description");
    if (dynamic_cast<const TessaryShared::DrawTemplateExport::PreparationError *>(&error))
        return localized("The outlines of its draw guides could not be made.", "failure description");
    if (const auto *wrapperError = dynamic_cast<const FileWrapperError *>(&error); wrapperError && wrapperError->code())
        return wrapperError->code().message();
    if (const auto *fileError = dynamic_cast<const std::filesystem::filesystem_error *>(&error))
        return fileError->code().message();
    return error.what();
}

} // namespace Tessary
