// Files: upload with content type and metadata, download URL, plain GET into a file.
#include "platform/cloud/CloudFixture.h"

#include "platform/base/AtomicFile.h"

namespace wd::test {

using nlohmann::json;

TEST_F(CloudFixture, UploadedFilesDownloadIntoAFile) {
    get(Cloud::database().add("user", json{{"PlayerName", "Player A"}}));
    std::string id = "0b1c2d3e-0000-4000-8000-0000000000aa";
    std::string bytes(100000, '\0');
    // 31 is odd, so i * 31 passes through all 256 byte values, zero included, in each run of 256.
    // Content cut at a zero byte or changed as text would not compare equal.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 31);
    get(Cloud::storage().upload("level_editor/" + id + "/level_data.lvl", bytes, "level/online_level",
                                {{"LevelName", "Zig Zag!"}, {"Owner", "A"}, {"ID", id}}));
    std::string url = get(Cloud::storage().downloadUrl("level_editor/" + id + "/level_data.lvl"));
    // With 0 as its start position rfind can match only at the beginning, which makes this a
    // starts-with check.
    EXPECT_EQ(url.rfind(server_->baseUrl() + "/files/", 0), 0u) << url;

    // The fixture made neither of these subfolders, so the download has to create them.
    std::string target = path("OnlineLevels/" + id + "/level_data.lvl");
    HttpResponse done = get(HttpClient::forEngine().download(url, target));
    EXPECT_TRUE(done.ok()) << done.networkError << done.status;
    EXPECT_EQ(done.header("content-type"), "level/online_level");
    EXPECT_EQ(AtomicFile::read(target).value_or(""), bytes);

    auto missing = Cloud::storage().downloadUrl("level_editor/" + id + "/level_image.png");
    // Only the level data was uploaded under this id. Asking for the URL already fails, so a
    // caller learns of the missing file before any download.
    wait(missing);
    EXPECT_TRUE(missing.isFaulted());
    EXPECT_EQ(missing.errorMessage(), "File not found");
}

// The game publishes a level as data, preview, then document; a failed attempt is tried again
// under a new id. Each published level keeps its files, the abandoned attempt's go.
TEST_F(CloudFixture, LevelsPublishedFilesFirstKeepTheirFiles) {
    get(Cloud::database().add("user", json{{"PlayerName", "Player A"}}));
    // Without the document the attempt stops after both uploads, which is the state a failed
    // publication leaves behind.
    auto publish = [&](const std::string& id, bool withDocument) {
        std::string folder = "level_editor/" + id;
        get(Cloud::storage().upload(folder + "/level_data.lvl", "level " + id, "level/online_level", {{"ID", id}}));
        get(Cloud::storage().upload(folder + "/level_image.png", "png " + id, "image/png", {{"ID", id}}));
        if (!withDocument) return;
        get(Cloud::database().set(folder, json{{"LevelDataLocation", folder},
                                               {"LevelName", "Hill"},
                                               {"Owner", "A"},
                                               {"Rate", 3.0},
                                               {"RateTime", 20},
                                               {"Popular", 0},
                                               {"Time", Timestamp{1709647629, 0}.toJson()}}));
    };
    const std::string first = "0b1c2d3e-0000-4000-8000-0000000000b1", failed = "0b1c2d3e-0000-4000-8000-0000000000b2",
                      second = "0b1c2d3e-0000-4000-8000-0000000000b3";
    // The abandoned attempt lies between two complete ones, so neither being oldest nor being
    // newest decides what is kept; having a document does.
    publish(first, true);
    publish(failed, false);
    publish(second, true);
    // Each body contains its level's id, so files mixed up between levels fail here as well as
    // lost ones.
    for (const std::string& id : {first, second}) {
        HttpRequest r;
        r.url = get(Cloud::storage().downloadUrl("level_editor/" + id + "/level_data.lvl"));
        EXPECT_EQ(get(HttpClient::forEngine().send(r)).body, "level " + id);
        r.url = get(Cloud::storage().downloadUrl("level_editor/" + id + "/level_image.png"));
        EXPECT_EQ(get(HttpClient::forEngine().send(r)).body, "png " + id);
    }
    auto gone = Cloud::storage().downloadUrl("level_editor/" + failed + "/level_data.lvl");
    wait(gone);
    EXPECT_TRUE(gone.isFaulted());
}

TEST_F(CloudFixture, AFailedDownloadLeavesNoFileAndKeepsAnOlderOne) {
    std::string target = path("cache/x/level_image.png");
    // A 404 is still an answer: the task succeeds, and the caller has to look at ok() or status.
    // The body of such an answer must not end up in the target file.
    HttpResponse notFound = get(HttpClient::forEngine().download(server_->baseUrl() + "/files/level_editor/none/a.png", target));
    EXPECT_EQ(notFound.status, 404);
    EXPECT_FALSE(notFound.ok());
    EXPECT_FALSE(std::filesystem::exists(target));

    ASSERT_TRUE(AtomicFile::write(target, "old picture"));
    std::string url = server_->baseUrl() + "/files/level_editor/none/a.png";
    stopServer();
    // With the server stopped there is no answer to report. The task still succeeds, and the
    // failure shows in networkError.
    HttpResponse offline = get(HttpClient::forEngine().download(url, target));
    EXPECT_FALSE(offline.networkError.empty());
    EXPECT_EQ(AtomicFile::read(target).value_or(""), "old picture");
    // A partial file beside the target must not outlive the failed download.
    EXPECT_FALSE(std::filesystem::exists(target + ".part"));
}

TEST_F(CloudFixture, BlockingRequestsReturnHeaders) {
    HttpRequest r;
    r.url = server_->baseUrl() + "/v1/ping";
    // This call returns the answer itself and no task, so no frames are pumped.
    HttpResponse answer = HttpClient::sendBlocking(r);
    EXPECT_EQ(answer.status, 200);
    // A date in the standard HTTP form has 29 characters. Asking in capitals shows that header
    // names match in either case.
    EXPECT_EQ(answer.header("DATE").size(), 29u);
    // Nothing is expected to listen on port 1, so the connection fails and the reason is in
    // networkError.
    r.url = "http://127.0.0.1:1/unreachable";
    EXPECT_FALSE(HttpClient::sendBlocking(r).networkError.empty());
    // A file URL has to fail in the same way and not return the file's content.
    r.url = "file:///etc/passwd";
    EXPECT_FALSE(HttpClient::sendBlocking(r).networkError.empty());
}

} // namespace wd::test
