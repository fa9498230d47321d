// wreckdoll-sim: plays one run without a window from a JSON description and prints its results.
//   wreckdoll-sim RUN.json        (or - for standard input)
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "platform/base/Log.h"
#include "sim/RunSimulator.h"

#include <filesystem>
#include <iostream>
#include <iterator>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: wreckdoll-sim RUN.json   (a run description; - reads standard input)\n";
        return 2;
    }
    // A description that cannot be played as written is refused (exit 2); a run that fails while
    // playing is an error of the game (exit 1).
    try {
        const std::string arg = argv[1];
        std::error_code ec;
        if (arg != "-" && std::filesystem::is_directory(arg, ec))
            throw sim::DescriptionError(arg + " is a folder, not a run description");
        std::string text;
        try {
            text = arg == "-" ? std::string(std::istreambuf_iterator<char>(std::cin), {}) : content::readTextFile(arg);
        } catch (const std::exception& e) {
            throw sim::DescriptionError(e.what());
        }
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) throw sim::DescriptionError(arg + " is not valid JSON");
        const sim::RunDescription description = sim::RunDescription::fromJson(j);
        wd::Log::setMinimumLevel(wd::LogLevel::Warning);
        const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
        std::cout << sim::playRun(description, catalogue).dump(2) << "\n";
        return 0;
    } catch (const sim::DescriptionError& e) {
        std::cerr << "wreckdoll-sim: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "wreckdoll-sim: " << e.what() << "\n";
        return 1;
    }
}
