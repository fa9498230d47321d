#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/DismountData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "replay/Replay.h"

namespace wd {
class Button;
class InputField;
class Label;
} // namespace wd

// The name prompt that keeps a replay: a name of letters, digits and spaces (what else is typed
// is dropped, as the file's name drops it), a second Save to replace a replay of the same name,
// and the reason shown when it cannot be written. Opens over everything in a root of its own.
class SaveReplayPrompt : public wd::Component {
public:
    static SaveReplayPrompt* Show(std::shared_ptr<const Replay> replay, std::optional<DismountData> run,
                                  const std::string& suggestedName, std::function<void(const std::string& savedAs)> onSaved);
    static SaveReplayPrompt* current();

    // Saves under `typed`: false, with the reason shown, when the name or the write fails.
    bool SaveAs(const std::string& typed);
    void Close();
    std::string Message() const;

    void update() override;

private:
    void build(const std::string& suggestedName);

    std::shared_ptr<const Replay> replay_;
    std::optional<DismountData> run_;
    std::function<void(const std::string&)> onSaved_;
    wd::Ref<wd::InputField> name_;
    wd::Ref<wd::Label> message_;
    std::string replaceAsked_; // the name the player was told exists
};
