/*
 * Passes plain C calls on to the process-wide handle table.
 */
#include "platform/ZellportHandles.h"

#include "platform/Handle.h"

extern "C" int ZellportCloseHandle(void* handle) { return zp::CloseHandle(handle) ? 1 : 0; }

extern "C" size_t ZellportOpenHandleCount(void) { return zp::OpenHandleCount(); }
