#pragma once
#include <cstdio>
#include <cstdlib>

// WD_ASSERT(condition, "why it must hold"): catches programmer errors (a broken invariant, a call
// out of order) in debug and sanitizer builds, where it stops the program with the place and the
// reason. Release builds compile it away; bad input never reaches it, since input errors are
// returned or thrown as the error policy says.
#if !defined(NDEBUG) || defined(WRECKDOLL_ASSERTS)
#define WD_ASSERT(condition, why)                                                                                                \
    do {                                                                                                                         \
        if (!(condition)) {                                                                                                      \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #condition, why);                     \
            std::abort();                                                                                                        \
        }                                                                                                                        \
    } while (false)
#else
#define WD_ASSERT(condition, why) ((void)sizeof(!(condition)))
#endif
