// What nearly every test includes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "core/module/CKvSharedToolsHelper.h"
#include "core/text/KvString.h"
#include "core/text/KvTextConversion.h"
#include "tests/support/Sandbox.h"
#include "tests/support/Waiting.h"

inline std::ostream& operator<<(std::ostream& stream, const KvString& text) {
    return stream << '"' << KvWideToUtf8(text).get() << '"';
}

/// GoogleTest would show the address of a text that is compared with a KvString.
template <>
class testing::internal::FormatForComparison<const wchar_t*, KvString> {
public:
    static std::string Format(const wchar_t* text) { return PrintToString(KvString(text)); }
};

/// For its lifetime the test program sees the given tools interface; null stands for a missing tools module.
class ToolsOverride {
public:
    explicit ToolsOverride(IKvTools* tools) { CKvSharedToolsHelper::Get().LendTools(tools); }
    ~ToolsOverride() { CKvSharedToolsHelper::Get().LendTools(real_); }

private:
    IKvTools* real_ = CKvSharedToolsHelper::Get().GetTools();
};
