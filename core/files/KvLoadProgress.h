// Tells how far one load has come: to the tools module's wait window, which lives as long as this object, and to an
// observer.
#pragma once

#include <cstdint>
#include <optional>

#include "core/containers/KvOwnedPtr.h"
#include "core/platform/IKvTools.h"
#include "core/system/KvTimer.h"
#include "core/text/KvString.h"

class IKvProgressObserver {
public:
    virtual bool ShouldCancel() = 0;
    /// From 0 to 1.
    virtual void OnProgress(float fraction) = 0;

protected:
    ~IKvProgressObserver() = default;
};

class KvLoadProgress {
public:
    struct Options {
        IKvProgressObserver* observer = nullptr;
        bool showWaitWindow = false;
        int waitDelayMs = 4000;
        bool waitOption = true;  ///< The wait window's own affair.
        KvString waitText = L"Working...";
        KvString title = {};     ///< What is loaded; when empty, the kind of resource is named.
        bool titleOnly = false;  ///< Leaves out "Reading" or "Downloading".
    };

    KvLoadProgress(const Options& options, bool isUrl, IKvWaitMessageCallback* cancelButton);

    /// False when the observer wants the load cancelled.
    bool Report(int64_t done, int64_t total, bool totalKnown);

private:
    void UpdateWaitWindow(int64_t done, int64_t knownTotal);
    bool IsWorthReporting(float fraction);

    IKvProgressObserver* observer_;
    KvString subject_;
    KvOwnedPtr<IKvWaitMessage> waitWindow_;
    std::optional<float> reported_;
    KvTimer sinceReport_;
};
