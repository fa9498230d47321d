#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wd {
class Engine;
class Renderer;
class UISystem;
class InputSystem;
class AudioSystem;
} // namespace wd

// What a demo builder gets: the running engine and its systems.
struct DemoContext {
    wd::Engine& engine;
    wd::Renderer& renderer;
    wd::UISystem& ui;
    wd::InputSystem& input;
    wd::AudioSystem& audio;
};

// Demo scenes by name, for `wreckdoll --demo NAME`. Add one with a line in Demos.cpp.
class DemoRegistry {
public:
    using Builder = std::function<void(DemoContext&)>;
    struct Demo {
        std::string description;
        Builder build;
    };

    static DemoRegistry& instance();
    void registerDemo(const std::string& name, Builder builder, std::string description = {});
    const Demo* find(const std::string& name) const;
    std::vector<std::string> names() const;

    static constexpr const char* kDefault = "main"; // what --demo without a name shows

private:
    std::map<std::string, Demo> demos_;
};

// The demos that come with the game (Demos.cpp).
void registerBuiltInDemos(DemoRegistry& registry);
