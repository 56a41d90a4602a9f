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

/// For its lifetime the test program sees the given tools interface; null stands for a missing tools module.
class ToolsOverride {
public:
    explicit ToolsOverride(IKvTools* tools) { CKvSharedToolsHelper::Get().LendTools(tools); }
    ~ToolsOverride() { CKvSharedToolsHelper::Get().LendTools(real_); }

private:
    IKvTools* real_ = CKvSharedToolsHelper::Get().GetTools();
};
