#include "core/system/KvCpuFeatures.h"

#include <cpuid.h>
#include <immintrin.h>

#include <algorithm>

namespace {

constexpr unsigned kVendorLeaf = 0;
constexpr unsigned kFeatureLeaf = 1;
constexpr unsigned kExtendedFeatureLeaf = 0x80000001;

/// All zero for a leaf that the processor does not have.
struct CpuidLeaf {
    explicit CpuidLeaf(unsigned leaf) { __get_cpuid(leaf, &eax, &ebx, &ecx, &edx); }

    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

/// Faults unless CPUID reports OSXSAVE.
[[gnu::target("xsave")]] bool SystemSavesAvxState() {
    constexpr unsigned kXmmAndYmm = 0b110;
    return (_xgetbv(0) & kXmmAndYmm) == kXmmAndYmm;
}

}  // namespace

uint32_t KvGetCPUFeatures() {
    const CpuidLeaf basic(kFeatureLeaf);
    const CpuidLeaf extended(kExtendedFeatureLeaf);
    const struct {
        uint32_t feature;
        unsigned present;
    } features[] = {
        {KvCpuFeature::kMmx, basic.edx & bit_MMX},
        {KvCpuFeature::kSse, basic.edx & bit_SSE},
        {KvCpuFeature::kSse2, basic.edx & bit_SSE2},
        {KvCpuFeature::kSse3, basic.ecx & bit_SSE3},
        {KvCpuFeature::kSsse3, basic.ecx & bit_SSSE3},
        {KvCpuFeature::kSse4a, extended.ecx & bit_SSE4a},
        {KvCpuFeature::kSse41, basic.ecx & bit_SSE4_1},
        {KvCpuFeature::kSse42, basic.ecx & bit_SSE4_2},
        {KvCpuFeature::kAvx, (basic.ecx & bit_AVX) && (basic.ecx & bit_OSXSAVE) && SystemSavesAvxState()},
        {KvCpuFeature::k64Bit, extended.edx & bit_LM},
        {KvCpuFeature::kLowPowerCore, KvIsIntelLowPowerCore()},
    };

    uint32_t result = 0;
    for (const auto& entry : features)
        result |= entry.present ? entry.feature : 0;
    return result;
}

bool KvIsIntelLowPowerCore() {
    constexpr unsigned kFamily = 6;
    constexpr unsigned kModels[] = {28, 38, 54};

    const unsigned signature = CpuidLeaf(kFeatureLeaf).eax;
    const auto nibble = [=](int index) { return signature >> (4 * index) & 0xF; };
    const unsigned model = nibble(4) << 4 | nibble(1);
    return CpuidLeaf(kVendorLeaf).ebx == signature_INTEL_ebx && nibble(2) == kFamily &&
           std::ranges::count(kModels, model) > 0;
}
