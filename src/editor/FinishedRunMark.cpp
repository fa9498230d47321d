/*
 * Keeps a proof beside a level's file that a run of it was finished, by writing a hash of the
 * level's play data as hex text and comparing it later. Marking and checking both go through the
 * same digest, so a mark holds only while the hashed values stay equal. Paths are built from the
 * corrected name, the same one that names the level's file.
 */
#include "editor/FinishedRunMark.h"

#include <bit>
#include <cstdio>
#include <filesystem>

#include "editor/EditorMap.h"
#include "editor/LevelEditorManager.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"

namespace fs = std::filesystem;

namespace {

std::string markPath(const std::string& name) {
    return LevelEditorManager::GetLocalLevelPath(LevelEditorManager::CorrectName(name), FinishedRunMark::kExtension);
}

// FNV-1a over the values in a fixed order: the same on every machine and build.
class Digest {
public:
    void add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ULL;
    }
    void add(int32_t v) { add(&v, sizeof v); }
    void add(float v) { add(int32_t(std::bit_cast<uint32_t>(v))); }
    void add(CustomVector2 v) {
        add(v.X);
        add(v.Y);
    }
    // The length goes in before the text, so that neighbouring values cannot run together: without
    // it, characters could shift between a string and what follows it and give the same byte
    // sequence.
    void add(const std::string& s) {
        add(int32_t(s.size()));
        add(s.data(), s.size());
    }
    uint64_t value = 14695981039346656037ULL;
};

std::string hex(uint64_t v) {
    // Sixteen digits, padded with zeros, and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

} // namespace

// The order of the calls is part of the stored format: adding, dropping or reordering a value
// changes the digests and so voids marks already on disk.
uint64_t FinishedRunMark::PlayDigest(const EditorMap& level) {
    Digest d;
    d.add(int32_t(level.param.size()));
    // What the played level is built from: the stored base scale and static flag play no part.
    for (const auto& object : level.param) {
        // Empty slots are hashed too, as a 0 with nothing after it, so an emptied slot and a
        // shorter list give different digests.
        d.add(int32_t(object.has_value()));
        if (!object) continue;
        d.add(object->id);
        d.add(object->objectName.str());
        d.add(object->pos);
        d.add(object->angle);
        d.add(object->scale.X);
        d.add(object->scale.Y);
        d.add(object->scale.Z);
        d.add(object->speed);
    }
    d.add(level.dollPostion);
    d.add(level.boundX);
    d.add(level.boundY);
    return d.value;
}

bool FinishedRunMark::Mark(const EditorMap& level) {
    // The name is tested first, so a level without a usable name does not cause the folder to be
    // created.
    if (LevelEditorManager::CorrectName(level.mapName.str()).empty() || !LevelEditorManager::Check()) return false;
    std::string error;
    if (!wd::AtomicFile::write(markPath(level.mapName), hex(PlayDigest(level)) + "\n", &error)) {
        wd::Log::error("FINISHED RUN of " + level.mapName.str() + " not kept: " + error);
        return false;
    }
    wd::Log::debug("FINISHED RUN " + LevelEditorManager::CorrectName(level.mapName.str()));
    return true;
}

bool FinishedRunMark::IsMarked(const EditorMap& level) {
    if (LevelEditorManager::CorrectName(level.mapName.str()).empty()) return false;
    auto text = wd::AtomicFile::read(markPath(level.mapName), nullptr, 64);
    // A prefix test, because the stored text ends in a newline that the digest lacks.
    return text && text->starts_with(hex(PlayDigest(level)));
}

void FinishedRunMark::Remove(const std::string& name) {
    std::error_code ec;
    fs::remove(markPath(name), ec);
}

void FinishedRunMark::Move(const std::string& oldName, const std::string& newName) {
    const std::string from = markPath(oldName), to = markPath(newName);
    if (from == to) return;
    std::error_code ec;
    if (!fs::exists(from, ec)) {
        fs::remove(to, ec); // an old mark under the new name is not this level's
        return;
    }
    fs::rename(from, to, ec);
    if (ec) wd::Log::error("FINISHED RUN mark of " + oldName + " not moved: " + ec.message());
}
