// wreckdoll-level: reads, writes and checks level (.lvl), replay (.rpl) and run-summary (.add) files.
//   wreckdoll-level dump FILE            prints the file as JSON
//   wreckdoll-level build FILE.json OUT  writes OUT (kind from its extension) from JSON
//   wreckdoll-level check FILE           says whether FILE is a valid file of its kind, and why not
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "FileJson.h"
#include "editor/EditorMapFormat.h"
#include "editor/LevelEditorManager.h"
#include "platform/base/AtomicFile.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayManager.h"

namespace {

// The kind comes from the file extension alone; it picks the codec, the size limit and the word
// used in messages.
enum class Kind { Level, Replay, Summary };

const char* kindName(Kind k) { return k == Kind::Level ? "level" : k == Kind::Replay ? "replay" : "run summary"; }

// The match is exact and case-sensitive on the last extension: "a.LVL" and "run.rpl.json" both
// throw, and main turns the exception into exit code 1.
Kind kindOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".lvl") return Kind::Level;
    if (ext == ".rpl") return Kind::Replay;
    if (ext == ".add") return Kind::Summary;
    throw std::runtime_error(path + ": unknown file kind (use .lvl, .rpl or .add)");
}

// A file above the game's own limit for its kind is refused before it is read.
std::string readFile(const std::string& path, size_t maxBytes) {
    std::string error;
    auto bytes = wd::AtomicFile::read(path, &error, maxBytes);
    if (!bytes) throw std::runtime_error("cannot read " + path + ": " + error);
    return *bytes;
}

// Run summaries share the replay limit, since only levels are told apart here.
size_t maxBytes(Kind kind) { return kind == Kind::Level ? LevelEditorManager::kMaxLevelBytes : ReplayManager::kMaxReplayBytes; }
std::string readFile(Kind kind, const std::string& path) { return readFile(path, maxBytes(kind)); }

// Decodes the binary form into the record and then the record into JSON. The default branch serves
// Summary, so a kind added to the enum would silently be read as a run summary until it gets its
// own case.
nlohmann::ordered_json dump(Kind kind, const std::string& bytes) {
    switch (kind) {
    case Kind::Level: return FileJson::toJson(EditorMapFormat::read(bytes));
    case Kind::Replay: return FileJson::toJson(ReplayFormat::read(bytes));
    default: return FileJson::toJson(DismountDataFormat::read(bytes));
    }
}

// The reverse path of dump, with the same default branch: JSON to record, then record to file
// bytes in memory. Nothing is written to disk here.
std::string build(Kind kind, const nlohmann::ordered_json& j) {
    switch (kind) {
    case Kind::Level: return EditorMapFormat::write(FileJson::levelFromJson(j));
    case Kind::Replay: return ReplayFormat::write(FileJson::replayFromJson(j));
    default: return DismountDataFormat::write(FileJson::summaryFromJson(j));
    }
}

int usage() {
    std::cerr << "usage: wreckdoll-level dump FILE | build FILE.json OUT | check FILE\n"
                 "  FILE and OUT end in .lvl (level), .rpl (replay) or .add (run summary)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Every command needs at least a name and one file, and this also guards the argv[1] read
    // below.
    if (argc < 3) return usage();
    std::string command = argv[1];
    try {
        if (command == "dump" && argc == 3) {
            Kind kind = kindOf(argv[2]);
            // The whole text is built before any of it is printed, so an exception from reading or
            // converting leaves standard output empty.
            std::cout << dump(kind, readFile(kind, argv[2])).dump(2) << "\n";
            return 0;
        }
        if (command == "build" && argc == 4) {
            // The JSON text gets its own cap of 1 GiB instead of the limit for its kind, which
            // applies to the binary form.
            nlohmann::ordered_json j = nlohmann::ordered_json::parse(readFile(argv[2], size_t(1) << 30));
            std::string error;
            // The arguments are evaluated before the write starts, so an unknown extension or a
            // bad member throws while OUT is still untouched.
            if (!wd::AtomicFile::write(argv[3], build(kindOf(argv[3]), j), &error)) throw std::runtime_error(error);
            return 0;
        }
        if (command == "check" && argc == 3) {
            // This stays outside the inner try: an unknown extension is an error of the call,
            // reported on standard error, not a verdict on the file.
            Kind kind = kindOf(argv[2]);
            try {
                std::string bytes = readFile(kind, argv[2]);
                // The decoded record is dropped; a file counts as valid when its reader returns
                // without throwing.
                if (kind == Kind::Level) EditorMapFormat::read(bytes);
                else if (kind == Kind::Replay) ReplayFormat::read(bytes);
                else DismountDataFormat::read(bytes);
            } catch (const std::exception& e) {
                std::cout << argv[2] << ": not a valid " << kindName(kind) << ": " << e.what() << "\n";
                return 1;
            }
            std::cout << argv[2] << ": a valid " << kindName(kind) << "\n";
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "wreckdoll-level: " << e.what() << "\n";
        return 1;
    }
    // Reached by an unknown command or a wrong argument count, such as "build" with only one file.
    return usage();
}
