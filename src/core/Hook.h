#pragma once

// The slot through which game code reaches a service that a later subsystem provides (the
// leaderboards, the services bridge, achievements...). The provider fills the slot when it is
// established and empties it when it goes; callers skip the call while the slot is empty.
template <class Interface>
class Hook {
public:
    static Interface* get() { return current_; }
    static void set(Interface* provider) { current_ = provider; }
    static void clear(Interface* provider) {
        if (current_ == provider) current_ = nullptr;
    }

private:
    static inline Interface* current_ = nullptr;
};
