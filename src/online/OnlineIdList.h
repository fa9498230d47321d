#pragma once
#include <string>
#include <vector>

// A list of ids kept under one preference key as each entry followed by "||". Every change reads
// the stored list afresh and writes it back at once (main thread only), so no change can lose an
// entry another made meanwhile.
class OnlineIdList {
public:
    static constexpr const char* Separator = "||";

    explicit OnlineIdList(std::string key) : key_(std::move(key)) {}

    std::vector<std::string> Get() const;
    void Set(const std::vector<std::string>& ids) const;
    bool Contains(const std::string& id) const;
    // Puts `id` first, taking it from where it was.
    void MoveToFront(const std::string& id) const;
    // Adds `id` at the end unless it is there.
    void Append(const std::string& id) const;
    void Remove(const std::string& id) const;

    static std::vector<std::string> Split(const std::string& stored);
    static std::string Join(const std::vector<std::string>& ids);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};
