/*
 * Parses the command line and runs the desktop app: bad arguments exit with 2, help with 0,
 * otherwise the app's own result is returned.
 */
#include "app/AppOptions.h"
#include "app/DesktopApp.h"

#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    auto options = AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "wreckdoll: " << error << "\n\n" << AppOptions::usage();
        return 2;
    }
    if (options->help) {
        std::cout << AppOptions::usage();
        return 0;
    }
    return DesktopApp(std::move(*options)).run();
}
