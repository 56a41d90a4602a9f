// A request to cancel, which any thread may make and several pieces of work may share.
#pragma once

#include <atomic>

#include "core/system/KvCriticalSection.h"

class ICancelHelperCallback {
public:
    virtual bool SetCancel(bool cancel) = 0;

protected:
    ~ICancelHelperCallback() = default;
};

class KvCancelState {
public:
    bool IsCancelled() const { return cancelled_; }

    /// Tells the callback of a change.
    void SetCancelled(bool cancelled) {
        const KvCriticalSectionLock lock(callbackLock_);
        if (cancelled_.exchange(cancelled) != cancelled && callback_)
            callback_->SetCancel(cancelled);
    }

    /// For the callback itself, which needs no telling.
    void Store(bool cancelled) { cancelled_ = cancelled; }

    /// Waits for a call to the previous callback that is under way.
    void SetCallback(ICancelHelperCallback* callback) {
        const KvCriticalSectionLock lock(callbackLock_);
        callback_ = callback;
    }

private:
    std::atomic<bool> cancelled_ = false;
    KvCriticalSection callbackLock_;
    ICancelHelperCallback* callback_ = nullptr;
};
