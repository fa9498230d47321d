#pragma once
#include <optional>
#include <string>
#include <vector>

// The desktop game's command line.
struct AppOptions {
    std::optional<std::string> dataDir; // --data-dir DIR
    std::string cloud = "local";        // --cloud local|off|URL (kept for the cloud client)
    int windowWidth = 1280;             // --window WxH
    int windowHeight = 720;
    std::optional<std::string> screenshotPath; // --screenshot FILE
    int frames = 0;                            // --frames N (0: run until closed)
    std::optional<std::string> demo;           // --demo [NAME] ("" asks for the default demo)
    std::optional<std::string> scene;          // --scene NAME: open this game scene after the first
    std::optional<std::string> testLevel;      // --test-level NAME: play a hazard test level (opens gameplay)
    std::optional<std::string> scriptPath;     // --script FILE: scripted steps (tests, benchmarks)
    bool headless = false;                     // --headless: draw into memory, no window
    bool help = false;                         // --help

    bool cloudLocal() const { return cloud == "local"; }
    bool cloudOff() const { return cloud == "off"; }

    // Parses the arguments after the program name; nothing with `error` set on bad input.
    static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string* error);
    static std::string usage();
};
