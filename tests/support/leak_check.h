#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace test_support {

// X, D-Bus and the GL driver keep allocations past shutdown that are not ours; what is allocated
// while one of these lives is left out of the leak check.
class ScopedLeakCheckOff {
public:
#if defined(__SANITIZE_ADDRESS__)
    ScopedLeakCheckOff() { __lsan_disable(); }
    ~ScopedLeakCheckOff() { __lsan_enable(); }
#else
    ScopedLeakCheckOff() {}
    ~ScopedLeakCheckOff() {}
#endif
    ScopedLeakCheckOff(const ScopedLeakCheckOff&) = delete;
    ScopedLeakCheckOff& operator=(const ScopedLeakCheckOff&) = delete;
};

}  // namespace test_support
