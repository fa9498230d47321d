#pragma once
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/core/MainThread.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

// The slot through which game code reaches a service that another subsystem provides (the
// leaderboards, the services bridge, achievements...). The provider fills the slot when it is
// established and empties it when it goes; callers skip the call while the slot is empty. The first
// call that finds the slot empty says so in the log, by the interface's name, so a missing provider
// is visible without flooding the log every frame.
template <class Interface>
class Hook {
public:
    static Interface* get() {
        WD_ASSERT(wd::MainThread::isMainThread(), "hook slots belong to the main thread");
        if (!current_ && !reportedEmpty_) {
            reportedEmpty_ = true;
            wd::Log::debug("No " + name() + " in this scene; its calls are skipped");
        }
        return current_;
    }
    // The provider without the log line, for code that only asks whether one is there.
    static Interface* peek() { return current_; }
    static void set(Interface* provider) {
        WD_ASSERT(wd::MainThread::isMainThread(), "hook slots belong to the main thread");
        current_ = provider;
        if (!provider) reportedEmpty_ = false;
    }
    static void clear(Interface* provider) {
        WD_ASSERT(wd::MainThread::isMainThread(), "hook slots belong to the main thread");
        if (current_ == provider) {
            current_ = nullptr;
            reportedEmpty_ = false;
        }
    }
    // The interface's own name ("IIngameCamera").
    static std::string name() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(Interface).name(), nullptr, nullptr, &status),
                                                         std::free);
        return status == 0 && demangled ? demangled.get() : typeid(Interface).name();
    }

private:
    static inline Interface* current_ = nullptr;
    static inline bool reportedEmpty_ = false;
};
