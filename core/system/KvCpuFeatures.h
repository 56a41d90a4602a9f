// What the processor can do.
#pragma once

#include <cstdint>

namespace KvCpuFeature {
constexpr uint32_t kMmx = 0x2;
constexpr uint32_t kSse = 0x4;
constexpr uint32_t kSse2 = 0x8;
constexpr uint32_t kSse3 = 0x10;
constexpr uint32_t kSsse3 = 0x20;
constexpr uint32_t kSse4a = 0x40;
constexpr uint32_t kSse41 = 0x80;
constexpr uint32_t kSse42 = 0x100;
constexpr uint32_t kAvx = 0x200;  ///< And the system saves its registers.
constexpr uint32_t k64Bit = 0x400;
constexpr uint32_t kLowPowerCore = 0x10000;
}  // namespace KvCpuFeature

uint32_t KvGetCPUFeatures();

/// Whether this is one of Intel's early in-order cores.
bool KvIsIntelLowPowerCore();
