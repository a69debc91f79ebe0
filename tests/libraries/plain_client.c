/* A caller in plain C of the two libraries, knowing only their public headers: finds
 * the switch, lists what is on its ports, reads the switch's values and, when asked,
 * writes one. Prints one line per fact; exits 0 only when it found the switch, read
 * its values and closed every handle it got. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "USBZellport.h"
#include "ZellportHID.h"
#include "ZellportHandles.h"

static void* FindSwitchHub(void) {
    for (int32_t c = 0; c < 10; ++c) {
        int32_t count = 0;
        void* root = InitializeAndGetPorts(&count, c);
        if (!root) continue;
        for (int32_t port = 1; port <= count; ++port) {
            int32_t status = port, type = 0;
            uint8_t classBytes[3] = {0, 0, 0};
            char name[256] = {0};
            void* h = GetZevirERovStatus(root, &status, &type, classBytes, name);
            if (h && status == PortSwitchHub) {
                printf("switch controller=%d rootPort=%d\n", (int)c, (int)port);
                ZellportCloseHandle(root);
                return h;
            }
            if (h) ZellportCloseHandle(h);
        }
        ZellportCloseHandle(root);
    }
    return NULL;
}

static void ListPort(void* hub, int32_t port) {
    int32_t status = port, type = 0;
    uint8_t classBytes[3] = {0, 0, 0};
    char name[256] = {0};
    void* h = GetZevirERovStatus(hub, &status, &type, classBytes, name);
    const char* description = GetDeviceName(hub, port);
    printf("port %d status=%d type=%d class=%02x/%02x/%02x name=\"%s\" description=\"%s\"\n", (int)port,
           (int)status, (int)type, classBytes[0], classBytes[1], classBytes[2], name,
           description ? description : "");
    struct UsbDescriptorRequest* block = GetConfigDescriptor(hub, port, 0);
    if (block) {
        const uint8_t* d = UsbDescriptorRequestData(block);
        printf("port %d configuration length=%u\n", (int)port, (unsigned)(d[2] | d[3] << 8));
        free(block);
    }
    if (h) ZellportCloseHandle(h);
}

static int PrintValues(void* controller) {
    struct HubFeatures features;
    memset(&features, 0, sizeof features);
    if (!GetDEDOruFeatures(controller, &features)) {
        printf("values unreadable\n");
        return 0;
    }
    for (int i = 0; i < 9; ++i)
        printf("value usage=%u value=%u\n", (unsigned)features.entries[i].usage, (unsigned)features.entries[i].value);
    return 1;
}

int main(int argc, char** argv) {
    /* Optional: "set USAGE VALUE" writes one value before reading them all. */
    int set = argc == 4 && strcmp(argv[1], "set") == 0;
    void* hub = FindSwitchHub();
    if (!hub) {
        printf("no switch\n");
        return 1;
    }
    int32_t status = 1, type = 0;
    uint8_t classBytes[3] = {0, 0, 0};
    char name[256] = {0};
    void* controller = GetZevirERovStatus(hub, &status, &type, classBytes, name);
    printf("port 1 status=%d name=\"%s\"\n", (int)status, name);
    int ok = controller != NULL;
    for (int32_t port = 2; port <= 5; ++port) ListPort(hub, port);
    if (controller) {
        if (set) printf("set %s\n", SetDEDOruFeatures(controller, atoi(argv[2]), atoi(argv[3])) ? "sent" : "failed");
        ok = PrintValues(controller) && ok;
        ZellportCloseHandle(controller);
    }
    ZellportCloseHandle(hub);
    size_t open = ZellportOpenHandleCount();
    printf("handles open=%zu\n", open);
    return ok && open == 0 ? 0 : 1;
}
