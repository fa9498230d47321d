// wreckdoll-sim: plays one run without a window from a JSON description and prints its results.
//   wreckdoll-sim RUN.json        (or - for standard input)
//   wreckdoll-sim --digest RUN.json...   the runs' digests, as the determinism test keeps them
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "platform/base/Log.h"
#include "sim/RunDigest.h"
#include "sim/RunSimulator.h"

#include <filesystem>
#include <iostream>
#include <iterator>

namespace {

sim::RunDescription readDescription(const std::string& arg) {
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
    return sim::RunDescription::fromJson(j);
}

} // namespace

int main(int argc, char** argv) {
    const bool digests = argc >= 3 && std::string(argv[1]) == "--digest";
    if (argc != 2 && !digests) {
        std::cerr << "usage: wreckdoll-sim RUN.json   (a run description; - reads standard input)\n"
                     "       wreckdoll-sim --digest RUN.json...   (each run's digest, as JSON by file name)\n";
        return 2;
    }
    // A description that cannot be played as written is refused (exit 2); a run that fails while
    // playing is an error of the game (exit 1).
    try {
        wd::Log::setMinimumLevel(wd::LogLevel::Warning);
        if (digests) {
            const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
            nlohmann::json out = nlohmann::json::object();
            for (int i = 2; i < argc; ++i)
                out[std::filesystem::path(argv[i]).filename().string()] =
                    sim::runDigest(sim::playRun(readDescription(argv[i]), catalogue));
            std::cout << out.dump(2) << "\n";
            return 0;
        }
        const sim::RunDescription description = readDescription(argv[1]);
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
