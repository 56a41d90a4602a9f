// How code learns that a window was deleted under it. Put a probe on the window, call whatever may run a handler, and
// ask the probe before touching the window again.
#pragma once

class KvWnd;

class IKvWndDeleteProbe {
public:
    /// Called by the window's destructor, which has already taken the probe off its list.
    virtual void OnWndDelete(KvWnd* window) = 0;

protected:
    ~IKvWndDeleteProbe() = default;
};

class KvWndDeleteProbe final : public IKvWndDeleteProbe {
public:
    explicit KvWndDeleteProbe(KvWnd* window);
    KvWndDeleteProbe(const KvWndDeleteProbe&) = delete;
    KvWndDeleteProbe& operator=(const KvWndDeleteProbe&) = delete;
    ~KvWndDeleteProbe();

    void OnWndDelete(KvWnd*) override { deleted_ = true; }

    bool IsDeleted() const { return deleted_; }
    /// Neither deleted nor destroyed.
    bool HasSurvived() const;
    /// For a loop that is to stop when the window is deleted.
    const bool* GetDeletedFlag() const { return &deleted_; }

private:
    KvWnd* window_;
    bool deleted_ = false;
};

/// Sets a flag of a window for the length of a scope, and puts the old value back unless the window is gone by then.
class KvScopedFlagRestore {
public:
    KvScopedFlagRestore(KvWnd* window, bool& flag) : probe_(window), flag_(flag), saved_(flag) { flag = true; }
    ~KvScopedFlagRestore();

private:
    KvWndDeleteProbe probe_;
    bool& flag_;
    bool saved_;
};
