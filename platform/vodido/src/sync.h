// A slim reader/writer lock used exclusively, with its scope guard.
#pragma once

#include <windows.h>

namespace vodido {

// Not recursive: a thread that locks it again while holding it deadlocks.
class Mutex {
public:
    Mutex() noexcept { InitializeSRWLock(&lock_); }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void Lock() noexcept { AcquireSRWLockExclusive(&lock_); }
    void Unlock() noexcept { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK lock_;
};

// Holds the lock until the end of the scope, on early returns and exceptions too; the Mutex must
// outlive it.
class LockGuard {
public:
    explicit LockGuard(Mutex& m) noexcept : m_(m) { m_.Lock(); }
    ~LockGuard() { m_.Unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Mutex& m_;
};

}  // namespace vodido
