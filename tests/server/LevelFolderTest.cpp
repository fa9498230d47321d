// A level's folder in the file store takes files only for a level whose document the caller owns,
// or, while a device uploads a new level's files before its document, under the one upload
// reservation that device holds for a while; a deleted level's folder is closed for good.
#include "RawHttp.h"
#include "ServerFixture.h"
#include "server/cloud/Schema.h"
#include "server/cloud/SqliteConnection.h"

#include <thread>

namespace wd::cloud::test {

using namespace std::chrono_literals;

class LevelFolderTest : public ServerTest {
protected:
    int put(const std::string& id, const std::string& file, const Device& d, const std::string& bytes = "bytes") {
        const char* type = file == "level_data.lvl" ? "level/online_level" : "image/png";
        return putFile("level_editor/" + id + "/" + file, bytes, type, json::array(), d.token).status;
    }
    int createLevel(const std::string& id, const Device& d) {
        return call("PUT", "/v1/documents/level_editor/" + id, json{{"fields", levelRecord(id)}}, d.token).status;
    }
    int served(const std::string& id, const std::string& file) {
        httplib::Client client("127.0.0.1", server_->port());
        auto r = client.Get(("/files/level_editor/" + id + "/" + file).c_str());
        return r ? r->status : -1;
    }
    // Whether the store still holds the file (served or not).
    bool stored(const std::string& id, const std::string& file) {
        return server_->files().read("level_editor/" + id + "/" + file).has_value();
    }
};

TEST_P(LevelFolderTest, ANewLevelsFilesWaitUnderOneReservationUntilItsDocumentComes) {
    Device d = newDevice(), e = newDevice("Noname_2");
    // The game's order: data, preview, then the document.
    ASSERT_EQ(put(guid(1), "level_data.lvl", d), 200);
    ASSERT_EQ(put(guid(1), "level_image.png", d), 200);
    EXPECT_EQ(put(guid(1), "level_image.png", e), 403);
    ASSERT_EQ(createLevel(guid(1), d), 200);

    // A failed upload is tried again under a new id: the folder it left behind is released, and
    // its files go with it, so one device never holds more than one folder without a level.
    ASSERT_EQ(put(guid(2), "level_data.lvl", d), 200);
    ASSERT_EQ(put(guid(3), "level_data.lvl", d), 200);
    EXPECT_FALSE(stored(guid(2), "level_data.lvl"));
    EXPECT_TRUE(stored(guid(3), "level_data.lvl"));
    EXPECT_EQ(served(guid(1), "level_data.lvl"), 200);
    EXPECT_EQ(served(guid(1), "level_image.png"), 200);

    // The document first, then its files: the level's own folder, which takes no reservation.
    ASSERT_EQ(createLevel(guid(4), d), 200);
    EXPECT_EQ(put(guid(4), "level_data.lvl", d), 200);
    EXPECT_TRUE(stored(guid(3), "level_data.lvl"));

    // Nobody else stores under a folder reserved or owned by another, nor takes it by its document.
    EXPECT_EQ(put(guid(3), "level_image.png", e), 403);
    EXPECT_EQ(put(guid(4), "level_image.png", e), 403);
    EXPECT_EQ(createLevel(guid(3), e), 403);
    EXPECT_EQ(createLevel(guid(3), d), 200);
    EXPECT_EQ(served(guid(3), "level_data.lvl"), 200);
}

TEST_P(LevelFolderTest, AnUploadWhoseDocumentNeverCameIsSweptWhileTheServerRuns) {
    restartWith([](ServerOptions& o) {
        o.uploadReservationSeconds = 1;
        o.housekeepingSeconds = 1;
    });
    Device d = newDevice();
    ASSERT_EQ(put(guid(12), "level_data.lvl", d), 200);
    ASSERT_EQ(put(guid(12), "level_image.png", d), 200);
    // The upload failed before its document. Once its reservation ran out its files go, with no
    // other upload and no restart.
    std::this_thread::sleep_for(2500ms);
    for (const char* file : {"level_data.lvl", "level_image.png"}) {
        EXPECT_FALSE(stored(guid(12), file)) << file;
        EXPECT_EQ(served(guid(12), file), 404) << file;
    }
}

TEST_P(LevelFolderTest, AReservationThatRunsOutTakesItsFilesWithIt) {
    restartWith([](ServerOptions& o) { o.uploadReservationSeconds = 1; });
    Device d = newDevice(), e = newDevice("Noname_2");
    ASSERT_EQ(put(guid(5), "level_data.lvl", d), 200);
    ASSERT_EQ(put(guid(6), "level_data.lvl", e), 200);
    ASSERT_EQ(createLevel(guid(6), e), 200);
    std::this_thread::sleep_for(1200ms);
    // Swept as soon as anyone starts a new level's files; a level's files stay.
    Device f = newDevice("Noname_3");
    ASSERT_EQ(put(guid(7), "level_data.lvl", f), 200);
    EXPECT_FALSE(stored(guid(5), "level_data.lvl"));
    EXPECT_EQ(served(guid(6), "level_data.lvl"), 200);
    EXPECT_TRUE(stored(guid(7), "level_data.lvl"));
}

TEST_P(LevelFolderTest, ADeletedLevelsFolderIsClosedForGood) {
    Device owner = newDevice(), thief = newDevice("Noname_2");
    std::string id = guid(8);
    ASSERT_EQ(put(id, "level_data.lvl", owner), 200);
    ASSERT_EQ(createLevel(id, owner), 200);
    ASSERT_EQ(call("DELETE", "/v1/documents/level_editor/" + id, json(), owner.token).body["deleted"], true);
    for (const Device* who : {&thief, &owner}) {
        for (const char* file : {"level_data.lvl", "level_image.png"}) {
            SCOPED_TRACE(std::string(who == &owner ? "owner " : "thief ") + file);
            EXPECT_EQ(put(id, file, *who, "their bytes"), 409);
            EXPECT_EQ(served(id, file), 404);
        }
    }

    // An upload under way when its level is deleted does not reopen the folder.
    std::string other = guid(9);
    ASSERT_EQ(createLevel(other, owner), 200);
    std::string bytes(300000, 'x');
    RawHttp c(server_->port());
    c.send(head("PUT", "/v1/files/level_editor/" + other + "/level_data.lvl",
                "Authorization: Bearer " + owner.token +
                    "\r\nContent-Type: level/online_level\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n") +
           bytes.substr(0, 100000));
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(call("DELETE", "/v1/documents/level_editor/" + other, json(), owner.token).body["deleted"], true);
    c.send(bytes.substr(100000));
    EXPECT_EQ(c.status(), 409);
    EXPECT_EQ(served(other, "level_data.lvl"), 404);
}

TEST_P(LevelFolderTest, ALevelWhoseDocumentComesWhileItsDeviceStartsAnotherKeepsItsFiles) {
    if (GetParam() != "postgres") GTEST_SKIP() << "SQLite runs one writer at a time: nothing comes in between";
    Device d = newDevice();
    std::string first = guid(12), second = guid(13);
    ASSERT_EQ(put(first, "level_data.lvl", d), 200);
    // The first level's document is being created (its folder locked) when the second level's
    // first file arrives, which would release the first folder as the device's old reservation.
    PostgresConnection creating(db_->target()), watching(db_->target());
    creating.script("BEGIN");
    creating.query("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))", {"level_editor/" + first});
    int secondUpload = 0;
    std::thread upload([&] { secondUpload = put(second, "level_data.lvl", d); });
    bool waiting = false;
    for (int i = 0; i < 500 && !waiting; ++i, std::this_thread::sleep_for(10ms))
        waiting = toInt(watching.query("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted")[0][0]) > 0;
    EXPECT_TRUE(waiting);
    DocumentStore::put(creating, StoredDocument{"level_editor", first, levelRecord(first), d.id, 0}, nowMicros());
    creating.query("DELETE FROM upload_reservations WHERE level_id = ?", {first});
    creating.script("COMMIT");
    upload.join();
    EXPECT_EQ(secondUpload, 200);
    EXPECT_EQ(served(first, "level_data.lvl"), 200);
    EXPECT_EQ(served(second, "level_data.lvl"), 200);
}

TEST_P(LevelFolderTest, FoldersAnOlderServerLeftWithoutTheirLevelAreClearedOnUpgrade) {
    server_.reset();
    db_ = std::make_unique<TestDatabase>(GetParam());
    {
        std::unique_ptr<SqlConnection> c;
        if (GetParam() == "postgres") c = std::make_unique<PostgresConnection>(db_->target());
        else c = std::make_unique<SqliteConnection>(db_->target());
        Schema::migrate(*c, 3);
        std::string level = guid(10), orphan = guid(11);
        c->query("INSERT INTO documents (collection, id, data, owner, updated_at) VALUES ('level_editor', ?, '{}', 'u1', 0)",
                 {level});
        for (const std::string& id : {level, orphan})
            for (const char* file : {"/level_data.lvl", "/level_image.png"})
                c->query("INSERT INTO files (path, owner, content_type, metadata, data, size, created_at, upload) "
                         "VALUES (?, 'u1', 'image/png', '[]', ?, 0, 0, '')",
                         {"level_editor/" + id + file, SqlBlob{}});
    }
    startServer();
    EXPECT_EQ(served(guid(10), "level_data.lvl"), 200);
    EXPECT_EQ(served(guid(10), "level_image.png"), 200);
    EXPECT_EQ(served(guid(11), "level_data.lvl"), 404);
    EXPECT_EQ(served(guid(11), "level_image.png"), 404);
}

INSTANTIATE_TEST_SUITE_P(Backends, LevelFolderTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

} // namespace wd::cloud::test
