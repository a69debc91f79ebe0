/* The platform's handles for callers in plain C: what libUSBZellport hands out is
 * closed here (the C++ side uses zp::CloseHandle, the same table). */
#ifndef ZELLPORT_PLATFORM_ZELLPORTHANDLES_H
#define ZELLPORT_PLATFORM_ZELLPORTHANDLES_H

#include <stddef.h>

#if defined(__GNUC__)
#define ZELLPORT_HANDLES_API __attribute__((visibility("default")))
#else
#define ZELLPORT_HANDLES_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Closes a handle an export returned; 1 when it was open, 0 otherwise. */
ZELLPORT_HANDLES_API int ZellportCloseHandle(void* handle);

/* How many handles are open in this process, to check that a caller closed its own. */
ZELLPORT_HANDLES_API size_t ZellportOpenHandleCount(void);

#ifdef __cplusplus
}
#endif

#endif
