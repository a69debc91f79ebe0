/* The switch control library: reads all switch values, writes one value per call,
 * through HID feature reports of the switch controller. The handle is borrowed: the
 * caller opened it and closes it. */
#ifndef ZELLPORT_HID_H
#define ZELLPORT_HID_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define ZELLPORT_HID_EXPORT __attribute__((visibility("default")))
#else
#define ZELLPORT_HID_EXPORT
#endif

struct HubFeatureEntry {
    uint16_t usage;
    uint32_t value;
};

/* Slots 0-3: control values (usages 18, 34, 50, 66); 4-7: device values (26, 42, 58,
 * 74); 8: connected mask (236). The caller clears the record before the call. */
struct HubFeatures {
    struct HubFeatureEntry entries[9];
};

/* 1 on success; 0 on failure, with the record untouched. */
ZELLPORT_HID_EXPORT int GetDEDOruFeatures(void* handle, struct HubFeatures* features);

/* Sends one feature report carrying value in the field of usage; 1 when sent. */
ZELLPORT_HID_EXPORT int SetDEDOruFeatures(void* handle, int usage, int value);

#ifdef __cplusplus
}
#endif

#endif
