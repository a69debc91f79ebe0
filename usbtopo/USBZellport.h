/* libUSBZellport: finds the switch's hub in the USB tree and tells what sits on a hub
 * port. Plain C so that any caller can link it by the exported names.
 *
 * Handles are the platform's handles (zp::Handle, a void*). Every handle an export
 * returns belongs to the caller, who closes it with zp::CloseHandle (from C:
 * ZellportCloseHandle in platform/ZellportHandles.h, libZellportPlatform); a handle passed in
 * is borrowed. Null and the all-bits-set value are never usable handles. */
#ifndef ZELLPORT_USBTOPO_USBZELLPORT_H
#define ZELLPORT_USBTOPO_USBZELLPORT_H

#include <stdint.h>

#if defined(__GNUC__)
#define USBZELLPORT_API __attribute__((visibility("default")))
#else
#define USBZELLPORT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What GetZevirERovStatus writes back through portInOut. */
enum PortStatus {
    PortNoDevice = 0,       /* nothing connected, or the connection cannot be read; null */
    PortSwitchHub = 1,      /* the switch hub, on the port or below a plain hub there; its handle */
    PortOtherHub = 2,       /* a hub without the switch hub below it; null */
    PortDevice = 3,         /* a device was identified; a HID device's handle, else null */
    PortHidUnreachable = 4  /* the switch controller (with its handle) or an unreachable HID device (null) */
};

/* The request block a descriptor comes back in: the descriptor bytes follow the
 * 12-byte header directly, at offset 12. */
struct UsbDescriptorRequest {
    uint32_t connectionIndex;
    uint8_t bmRequest;
    uint8_t bRequest;
    uint16_t wValue;
    uint16_t wIndex;
    uint16_t wLength;
};

enum { UsbDescriptorRequestHeaderSize = 12 };

/* The descriptor bytes of a block from GetConfigDescriptor. */
static inline const uint8_t* UsbDescriptorRequestData(const struct UsbDescriptorRequest* block) {
    return (const uint8_t*)block + UsbDescriptorRequestHeaderSize;
}

/* Opens the root hub of host controller controllerIndex (0-based). Returns its handle
 * and writes its port count to *portCount, or returns null and leaves *portCount as it
 * was. */
USBZELLPORT_API void* InitializeAndGetPorts(int32_t* portCount, int32_t controllerIndex);

/* What is on port *portInOut (1-based) of hub. On return *portInOut holds a PortStatus
 * (untouched when hub is null or invalid). typeOut: the HID top-level collection usage,
 * the still-image type (1 scanner, 2 camera) or 0. classBytes: interface class, subclass,
 * protocol (the caller clears them; byte 0 becomes 0 when the configuration cannot be
 * read). name: the display name, at most 255 characters and a zero (the caller clears
 * it). Returns a handle for PortSwitchHub, for a HID PortDevice and for the switch
 * controller (PortHidUnreachable), else null. */
USBZELLPORT_API void* GetZevirERovStatus(void* hub, int32_t* portInOut, int32_t* typeOut,
                                         uint8_t classBytes[3], char name[256]);

/* The installed description of the device on port (1-based) of hub, or null. The text
 * lives in the library's one static buffer (512 bytes): copy it before the next call. */
USBZELLPORT_API const char* GetDeviceName(void* hub, int32_t port);

/* The complete configuration descriptor number index of the device on port, inside a
 * newly allocated request block (descriptor at offset 12), or null. The caller releases
 * the block with the C library's free(). */
USBZELLPORT_API struct UsbDescriptorRequest* GetConfigDescriptor(void* hub, int32_t port,
                                                                 int32_t index);

#ifdef __cplusplus
}
#endif

#endif
