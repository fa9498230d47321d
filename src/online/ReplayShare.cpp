/*
 * Sends a saved replay to the cloud and brings a shared one back to disk. Both directions hold the
 * files whole in memory and run them through the replay parsers before passing them on. Share
 * posts the replay first, because the answer carries the code that names the folder its summary is
 * uploaded to. Open fetches both files from that folder, then writes the summary and the replay in
 * an order that protects a replay already saved under the name. Failures leave either coroutine as
 * wd::TaskError.
 */
#include "online/ReplayShare.h"

#include <cctype>
#include <filesystem>

#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayManager.h"
#include "server/cloud/FileService.h"
#include "server/cloud/ReplayFolder.h"

namespace {

using wd::cloud::ReplayFolder;

std::string filePath(const std::string& code, const char* file) { return ReplayFolder::folder(code) + "/" + file; }

// The saved file's bytes, nothing when there is none; throws when it cannot be read.
std::optional<std::string> savedFile(const std::string& path) {
    // With an error_code the check does not throw, so a path that cannot be examined counts as no
    // file, just like a missing one.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::string error;
    // The limit is one byte above the cap, so a file of exactly kMaxReplayBytes + 1 is still read
    // and reaches the size check in Share. A larger one already fails here, with the reader's own
    // message.
    auto bytes = wd::AtomicFile::read(path, &error, ReplayFolder::kMaxReplayBytes + 1);
    if (!bytes) throw wd::TaskError("Cannot read the replay: " + error);
    return bytes;
}

// A file that was not there counts as removed: std::filesystem::remove sets no error for it. Only
// a real failure answers false, and `error` may be null.
bool removeIfThere(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

// The file's bytes from the file store; nothing when it is not there (404).
wd::Task<std::optional<std::string>> fetch(std::string path, uint64_t maxBytes) {
    wd::HttpRequest request = wd::Cloud::connection().request("GET", "/files/" + wd::CloudConnection::encodePath(path));
    wd::HttpResponse answer = co_await wd::HttpClient::forEngine().send(std::move(request));
    // Tested before ok(), so that the callers can tell a missing file from a failed request: Open
    // reports an unknown code for the replay and carries on without a summary.
    if (answer.answered() && answer.status == 404) co_return std::nullopt;
    if (!answer.ok()) throw wd::TaskError(wd::CloudConnection::failureText(answer));
    if (answer.body.size() > maxBytes) throw wd::TaskError("The shared replay is larger than a replay can be");
    co_return std::move(answer.body);
}

// Runs a parser only to see whether it throws; the lambdas passed in drop the parsed result.
// Anything derived from std::exception becomes a TaskError that names the damaged file.
template <class Check>
void requireReadable(const std::string& bytes, const char* what, Check check) {
    try {
        check(bytes);
    } catch (const std::exception& e) {
        throw wd::TaskError(std::string(what) + " is damaged: " + e.what());
    }
}

} // namespace

// Typing "ab12-cd 34" gives "AB12CD34" before isCode judges it. Only spaces and dashes are
// dropped; other stray characters stay in the text for isCode to see.
std::optional<std::string> ReplayShare::NormaliseCode(std::string_view typed) {
    std::string code;
    for (char ch : typed) {
        if (ch == ' ' || ch == '-') continue;
        // toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // input, hence the cast.
        code += char(std::toupper(static_cast<unsigned char>(ch)));
    }
    if (!ReplayFolder::isCode(code)) return std::nullopt;
    return code;
}

wd::Task<std::string> ReplayShare::Share(std::string name) {
    if (!wd::Cloud::enabled()) throw wd::TaskError("the cloud is switched off");
    std::string corrected = ReplayManager::CorrectName(name);
    auto replay = savedFile(ReplayManager::ReplayPath(corrected, ".rpl"));
    if (!replay) throw wd::TaskError("There is no replay called " + corrected);
    // A replay of exactly kMaxReplayBytes passes.
    if (replay->size() > ReplayFolder::kMaxReplayBytes) throw wd::TaskError("This replay is too long to share");
    requireReadable(*replay, "This replay", [](const std::string& b) { ReplayFormat::read(b); });
    // The summary is optional: without one the replay is shared alone. A damaged one stops the
    // sharing here, before anything is sent.
    auto summary = savedFile(ReplayManager::ReplayPath(corrected, ".add"));
    if (summary) requireReadable(*summary, "This replay's summary", [](const std::string& b) { DismountDataFormat::read(b); });

    wd::HttpRequest request = wd::Cloud::connection().request("POST", "/v1/replays", std::move(*replay));
    // Overwrites the type in a Content-Type header the request already has; the loop adds no
    // header when there is none.
    for (auto& [field, value] : request.headers)
        if (field == "Content-Type") value = wd::cloud::FileService::kReplayType;
    // Raises the timeout to at least 120 seconds and keeps a longer one: 30 becomes 120, 300 stays
    // 300.
    request.timeoutSeconds = std::max(request.timeoutSeconds, 120L);
    wd::HttpResponse answer = co_await wd::HttpClient::forEngine().send(std::move(request));
    if (!answer.ok()) throw wd::TaskError(wd::CloudConnection::failureText(answer));
    // Parsing with exceptions off turns malformed JSON into a discarded value, which is not an
    // object, so a bad answer ends at the isCode check below instead of in a JSON exception. That
    // check must come before filePath, which builds a path from the code.
    auto body = nlohmann::json::parse(answer.body, nullptr, false);
    std::string code =
        body.is_object() && body.contains("code") && body["code"].is_string() ? body["code"].get<std::string>() : "";
    if (!ReplayFolder::isCode(code)) throw wd::TaskError("The cloud answered no code for the replay");
    if (summary)
        co_await wd::Cloud::storage().upload(filePath(code, ReplayFolder::kSummaryFile), std::move(*summary),
                                             wd::cloud::FileService::kSummaryType, {});
    wd::Log::info("SHARE REPLAY " + corrected + " as " + code);
    co_return code;
}

// Both strings are taken by value, so they live in the coroutine frame and stay valid across each
// co_await; `name` is first used after the downloads.
wd::Task<> ReplayShare::Open(std::string code, std::string name) {
    if (!wd::Cloud::enabled()) throw wd::TaskError("the cloud is switched off");
    auto normalised = NormaliseCode(code);
    if (!normalised) throw wd::TaskError("A replay code is eight letters and digits");
    auto replay = co_await fetch(filePath(*normalised, ReplayFolder::kReplayFile), ReplayFolder::kMaxReplayBytes);
    if (!replay) throw wd::TaskError("No replay is shared under the code " + *normalised);
    // A missing summary is no error; it later means that an older summary under the chosen name is
    // removed.
    auto summary = co_await fetch(filePath(*normalised, ReplayFolder::kSummaryFile), ReplayFolder::kMaxSummaryBytes);
    requireReadable(*replay, "The shared replay", [](const std::string& b) { ReplayFormat::read(b); });
    if (summary)
        requireReadable(*summary, "The shared replay's summary", [](const std::string& b) { DismountDataFormat::read(b); });

    std::string corrected = ReplayManager::CorrectName(name);
    if (corrected.empty()) throw wd::TaskError("A replay needs a name");
    std::string error;
    const std::string replayPath = ReplayManager::ReplayPath(corrected, ".rpl");
    const std::string summaryPath = ReplayManager::ReplayPath(corrected, ".add");
    // Being in the same folder as its target keeps the final rename within one file system.
    const std::string incoming = replayPath + ".incoming";
    // The replay waits beside its place while the summary goes in (or an older one goes), so the
    // player's replay of that name stays whole and keeps its own summary whatever fails before.
    if (!wd::AtomicFile::write(incoming, *replay, &error)) throw wd::TaskError("Cannot save the shared replay: " + error);
    // With a summary the left branch writes it, without one the right branch removes the old one.
    // If either fails, the waiting replay is dropped and the old replay file has not been touched.
    if (summary ? !wd::AtomicFile::write(summaryPath, *summary, &error) : !removeIfThere(summaryPath, &error)) {
        removeIfThere(incoming, nullptr);
        throw wd::TaskError("Cannot save the shared replay: " + error);
    }
    std::error_code ec;
    // On POSIX the rename replaces an existing replay in one step, so no reader finds a
    // half-written file under that name.
    std::filesystem::rename(incoming, replayPath, ec);
    if (ec) {
        removeIfThere(incoming, nullptr);
        throw wd::TaskError("Cannot save the shared replay: " + ec.message());
    }
    wd::Log::info("OPEN SHARED REPLAY " + *normalised + " as " + corrected);
}
