// UIObjectPtr: the owning pointer to a framework object that the library
// holds its references through (bags, components, event points, the
// component itself across a call that may release it).
#pragma once

#include <cstddef>
#include <utility>

// An owning pointer to a framework object (one reference; copies add one).
template <class T>
class UIObjectPtr {
public:
    UIObjectPtr() noexcept = default;
    UIObjectPtr(std::nullptr_t) noexcept {}
    // Adds a reference (addRef false: takes over one the caller holds).
    UIObjectPtr(T* p, bool addRef = true) noexcept : p_(p) {
        if (p_ && addRef) p_->AddRef();
    }
    UIObjectPtr(const UIObjectPtr& other) noexcept : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    UIObjectPtr(UIObjectPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ~UIObjectPtr() { Release(); }
    UIObjectPtr& operator=(UIObjectPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Takes over a reference the caller holds.
    void Attach(T* p) noexcept {
        Release();
        p_ = p;
    }
    T* Detach() noexcept {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    void Release() noexcept {
        T* p = p_;
        p_ = nullptr;
        if (p) p->Release();
    }

private:
    T* p_ = nullptr;
};
