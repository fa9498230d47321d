/*
 * Turns the game's command line into an AppOptions value, or into a message about the first thing
 * wrong with it. The parser walks the arguments once, checking each value as it reads it. Rules
 * that involve several options wait until after the loop, so the order in which the options are
 * given does not matter to them.
 */
#include "app/AppOptions.h"

#include "platform/base/ArgumentList.h"

namespace {

bool validCloudUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

} // namespace

// Written by hand apart from the parser below, so a change to an option has to be made in both
// places.
std::string AppOptions::usage() {
    return "Usage: wreckdoll [options]\n"
           "  --data-dir DIR        folder for the player's data (default $XDG_DATA_HOME/wreckdoll)\n"
           "  --cloud local|off|URL the cloud backend: in-process (default), none, or a server URL\n"
           "  --window WxH          window size in pixels (default 1280x720)\n"
           "  --screenshot FILE     write what the window shows as a PNG after --frames frames, then exit\n"
           "  --frames N            run N frames, then exit\n"
           "  --demo [NAME]         show a demo scene instead of the game (default: main)\n"
           "  --scene NAME          open the game at this scene (menu, gameplay, editor, replay)\n"
           "  --test-level NAME     play a hazard test level (assets/data/test-levels/NAME.json)\n"
           "  --headless            draw into memory without a window (needs --frames)\n"
           "  --script FILE         play a list of steps: wait N, scene NAME, waitfor WIDGET, key KEY, type TEXT,\n"
           "                        pad BUTTON [N], click WIDGET, shot FILE, quit\n"
           "  --help                show this help\n";
}

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    // Makes every refusal a single return statement. The caller may pass a null `error` when it
    // does not want the message.
    auto fail = [&](const std::string& message) -> std::optional<AppOptions> {
        if (error) *error = message;
        return std::nullopt;
    };
    wd::ArgumentList list(args);
    // A value that looks like an option is the next option, not this one's value: "--screenshot
    // --frames 5" lacks a file name rather than naming the picture "--frames".
    auto value = [&](std::string& out) { return list.optionalValue(out); };
    auto parseInt = [](const std::string& text, int& out) { return wd::ArgumentList::parseInt(text, out); };
    while (list.next()) {
        const std::string& a = list.current();
        std::string v;
        if (a == "--help" || a == "-h") {
            // Only sets the flag; parsing goes on, so a bad option after --help is still refused.
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--cloud") {
            if (!value(v)) return fail("--cloud needs local, off or a URL");
            if (v != "local" && v != "off" && !validCloudUrl(v))
                return fail("--cloud must be local, off or an http:// or https:// URL, not \"" + v + "\"");
            o.cloud = v;
        } else if (a == "--window") {
            if (!value(v)) return fail("--window needs a size like 1280x720");
            auto x = v.find('x');
            int w = 0, h = 0;
            // "1280x720" splits at the first x into "1280" and "720". A value without an x fails
            // the first test, before substr is given a position that does not exist.
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h))
                return fail("--window needs a size like 1280x720, not \"" + v + "\"");
            if (w < 64 || h < 64 || w > 8192 || h > 8192) return fail("--window sizes must lie between 64 and 8192");
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshotPath = v;
        } else if (a == "--frames") {
            // Refusing 0 keeps it free to mean that no frame count was given, which the checks
            // after the loop rely on.
            if (!value(v) || !parseInt(v, o.frames) || o.frames < 1) return fail("--frames needs a whole number of at least 1");
        } else if (a == "--demo") {
            // The name may be left out: "--demo --frames 5" leaves it empty, and --frames is read
            // as the next option.
            o.demo = "";
            if (list.optionalValue(v)) o.demo = v;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file name");
            o.scriptPath = v;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            // Any non-empty name is accepted here; it is not compared with the scenes in the usage
            // text.
            o.scene = v;
        } else if (a == "--test-level") {
            if (!value(v) || v.empty()) return fail("--test-level needs a test level's name");
            o.testLevel = v;
        } else if (a == "--headless") {
            o.headless = true;
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    // Has to come before the --headless check below: "--headless --screenshot a.png" gets one
    // frame here and so passes it.
    if (o.screenshotPath && o.frames == 0) o.frames = 1;
    // Compared before the scene is filled in on the player's behalf: "--scene menu --test-level a"
    // is a contradiction and is refused, while --test-level alone, or with --scene gameplay, goes
    // on.
    if (o.testLevel && o.scene && *o.scene != "gameplay")
        return fail("--test-level plays in the gameplay scene, not \"" + *o.scene + "\"");
    if (o.testLevel) o.scene = "gameplay";
    if (o.headless && o.frames == 0) return fail("--headless needs --frames N (there is no window to close)");
    return o;
}
