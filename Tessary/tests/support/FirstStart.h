// A first start of the application as a new user meets it: What's New not
// seen yet, the installed fonts missing, and a template named on the command
// line that the import refuses (it has no version number). The window
// launched over it the way the application launches, and the dialogs it
// shows.
#pragma once

#include "Tessary/fonts/WhatsNewWindow.h"
#include "Tessary/shell/AppDelegate.h"
#include "Tessary/tests/support/WindowHarness.h"

#include <QDialog>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace AppTestSupport {

struct FirstStart {
    static constexpr const char *fontAlertMessage = "Fonts needed by this application are missing.";
    static constexpr const char *importAlertMessage = "The symbol could not be imported.";

    // The template is written into `folder`.
    explicit FirstStart(const std::filesystem::path &folder)
        : harness(fixtureResources(), testMakers(), false), delegate(*harness.defaults, Tessary::AppDelegate::lightPalette()),
          file(folder / "unversioned.svg")
    {
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                               "<path d=\"M0 0L1 1\"/></svg>";
        delegate.setLaunchChecks({[] {}, [] { return std::optional<std::string>("Fonts needed"); },
                                  [] { return false; },
                                  [this] { Tessary::showWhatsNewWindow(*harness.defaults); }});
        delegate.setWindow(harness.window.get());
    }

    bool launch() { return delegate.launch({file}); }

    // The window's dialogs shown now.
    std::vector<QDialog *> shownDialogs() const
    {
        std::vector<QDialog *> shown;
        for (QDialog *dialog : harness.window->findChildren<QDialog *>())
            if (dialog->isVisible())
                shown.push_back(dialog);
        return shown;
    }

    WindowHarness harness;
    Tessary::AppDelegate delegate;
    std::filesystem::path file;
};

} // namespace AppTestSupport
