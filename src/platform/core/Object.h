#pragma once
#include <memory>

namespace wd {

// Base of everything the scene owns (game objects and components). A destroyed object's memory is
// released at the end of the frame; `Ref` lets other code hold on to one and see when it is gone.
class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once destruction has been asked for (the object may live until the end of the frame).
    bool isAlive() const { return *alive_ && !destroying_; }
    const std::shared_ptr<bool>& aliveToken() const { return alive_; }

protected:
    bool destroying_ = false;
    friend class Scene;

private:
    std::shared_ptr<bool> alive_;
};

// A weak reference to a scene object: `get()` is null once the object was destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) { reset(object); } // NOLINT: implicit like a pointer
    void reset(T* object = nullptr) {
        ptr_ = object;
        token_ = object ? std::weak_ptr<bool>(object->aliveToken()) : std::weak_ptr<bool>();
    }
    T* get() const {
        if (!ptr_) return nullptr;
        auto t = token_.lock();
        if (!t || !*t || !ptr_->isAlive()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<bool> token_;
};

} // namespace wd
