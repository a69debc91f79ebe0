#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/CSwitchApp.h"
#include "app/DisplayCheck.h"
#include "app/InformationOptions.h"
#include "backends/BackendChoice.h"

int main(int argc, char** argv) {
    if (std::optional<int> answered = AnswerInformationOption(argc, argv, stdout)) return *answered;
    if (const std::string reason = MissingDisplayReason(argc, argv); !reason.empty()) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    std::optional<DisplayStartGuard> displayGuard(std::in_place);
    QApplication application(argc, argv);
    displayGuard.reset();
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();

    // The simulator or the Linux backends, chosen once from the environment.
    std::string error;
    std::optional<zp::BackendSettings> settings = zp::BackendChoice::SettingsFromEnvironment(error);
    if (!settings) {
        std::fprintf(stderr, "Zellport: %s\n", error.c_str());
        return 2;
    }
    zp::BackendChoice backends(*settings);
    // The window would only say "not connected"; the reason goes to the terminal, once.
    if (std::string why; !backends.WorldUsable(why)) std::fprintf(stderr, "Zellport: %s\n", why.c_str());

    CSwitchApp app(arguments);
    app.deviceEvents = &backends.events();
    if (backends.simulated()) {
        std::error_code ignored;
        const std::filesystem::path world = std::filesystem::absolute(settings->simWorld, ignored);
        app.instanceScope = "sim:" + world.string() + ":" + std::to_string(settings->simPc);
    }
    // A start that ends early still runs the exit hook, which releases what it took.
    if (!app.InitInstance()) return app.ExitInstance();
    application.exec();
    return app.ExitInstance();
}
