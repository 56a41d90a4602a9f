// One thread's use of COM, ended with the scope.
#pragma once

#include <cstdint>

class KvComInit {
public:
    enum class Kind : uint32_t { None, Com, Ole };

    explicit KvComInit(Kind wanted = Kind::None);
    KvComInit(const KvComInit&) = delete;
    KvComInit& operator=(const KvComInit&) = delete;
    ~KvComInit();

    /// None when the system refused.
    Kind GetKind() const { return kind_; }

private:
    Kind kind_ = Kind::None;
};
