/*
 * Keeps an ordered list of ids as a single preference string, with Separator after each id. The
 * editing methods read the whole list, change it and write it back, so they can be const and hold
 * no copy of the list.
 */
#include "online/OnlineIdList.h"

#include "platform/store/PreferenceStore.h"

#include <algorithm>

// Empty pieces are dropped, so the separator that Join leaves at the end adds no id. An id must
// not be empty or contain Separator, or it will not survive being stored and read.
std::vector<std::string> OnlineIdList::Split(const std::string& stored) {
    std::vector<std::string> ids;
    const std::string separator = Separator;
    size_t from = 0;
    while (from <= stored.size()) {
        const size_t at = stored.find(separator, from);
        const std::string piece = stored.substr(from, at == std::string::npos ? std::string::npos : at - from);
        if (!piece.empty()) ids.push_back(piece);
        if (at == std::string::npos) break;
        from = at + separator.size();
    }
    return ids;
}

std::string OnlineIdList::Join(const std::vector<std::string>& ids) {
    std::string stored;
    for (const std::string& id : ids) stored += id + Separator;
    return stored;
}

std::vector<std::string> OnlineIdList::Get() const { return Split(wd::Prefs::getString(key_, "")); }
void OnlineIdList::Set(const std::vector<std::string>& ids) const { wd::Prefs::setString(key_, Join(ids)); }

bool OnlineIdList::Contains(const std::string& id) const {
    const auto ids = Get();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void OnlineIdList::MoveToFront(const std::string& id) const {
    auto ids = Get();
    // Any earlier copy is removed first, so the id appears once: moving b in [a, b, c] gives [b,
    // a, c].
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    ids.insert(ids.begin(), id);
    Set(ids);
}

void OnlineIdList::Append(const std::string& id) const {
    auto ids = Get();
    // An id already listed keeps its place.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.push_back(id);
    Set(ids);
}

void OnlineIdList::Remove(const std::string& id) const {
    auto ids = Get();
    const size_t before = ids.size();
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    // Nothing is written when the id was not in the list.
    if (ids.size() != before) Set(ids);
}
