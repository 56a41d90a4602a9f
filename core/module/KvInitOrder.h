// The order in which a module's static objects are built, whatever order the linker finds them in. They are
// destroyed in the reverse order, after the module entry has seen the last detach.
#pragma once

namespace KvInitOrder {
constexpr int kApplication = 1001;
constexpr int kStringManager = 1002;
constexpr int kSiblingLoader = 1003;
constexpr int kProcessInfo = 1004;
constexpr int kToolkitState = 1005;
}  // namespace KvInitOrder

/// Follows the name of a static object: `Thing thing KV_INIT_ORDER(kProcessInfo);`.
#define KV_INIT_ORDER(place) __attribute__((init_priority(KvInitOrder::place)))
