/*
 * Holds the descriptors, strings and driver descriptions of the devices the simulator offers.
 * Small helpers compose each preset from device fields and a configuration, and PlugPresets
 * collects the ones that can be plugged in by name. The switch hub, plain hub and controller have
 * accessors of their own because the tree builder needs them directly. Each set is built once on
 * first use and then shared by reference, so its presets must stay unchanged while nodes point at
 * them.
 */
#include "sim/PresetCatalog.h"

#include "sim/DescriptorBuilder.h"
#include "sim/ReportDescriptors.h"

namespace zp::sim {
namespace {

// Windows language ids, which USB string descriptors use as well.
constexpr std::uint16_t kEnglish = 0x0409;
constexpr std::uint16_t kGerman = 0x0407;

// Test vendor id range for the presets; the switch's own ids are build-time settings.
constexpr std::uint16_t kPresetVendor = 0x1209;

// Transfer types as they stand in the low two bits of an endpoint's attributes.
enum : std::uint8_t { kBulk = 2, kInterrupt = 3, kIsochronous = 1 };

// Leaves out strings, driver description and report descriptor; without a description the preset
// counts as a device with no driver bound.
Preset Make(std::string name, std::string summary, const DeviceFields& device,
            std::vector<std::uint8_t> config) {
    Preset p;
    p.name = std::move(name);
    p.summary = std::move(summary);
    p.deviceDescriptor = BuildDeviceDescriptor(device);
    p.configurations.push_back(std::move(config));
    return p;
}

void English(Preset& p, std::initializer_list<std::pair<std::uint8_t, std::string>> texts) {
    // Keeps a language list that is already set, so English texts can be added without changing
    // the listed order.
    if (p.languages.empty()) p.languages.push_back(kEnglish);
    for (const auto& [index, text] : texts) p.strings[{kEnglish, index}] = text;
}

// The i... arguments are string indexes, not texts; 0 means the device has no such string. An
// index given here needs a matching entry in the preset's strings.
DeviceFields Ids(std::uint16_t pid, std::uint8_t iManufacturer = 1, std::uint8_t iProduct = 2,
                 std::uint8_t iSerial = 0) {
    DeviceFields f;
    f.vendorId = kPresetVendor;
    f.productId = pid;
    f.iManufacturer = iManufacturer;
    f.iProduct = iProduct;
    f.iSerialNumber = iSerial;
    return f;
}

// Class 7, subclass 1, protocol 2 is a bidirectional printer. Bit 7 of an endpoint address marks
// the direction to the host, so 0x82 is IN and 0x01 is OUT. The last argument counts units of 2
// mA, here 2 mA for a self-powered device.
std::vector<std::uint8_t> PrinterConfig() {
    return ConfigBuilder(0, 0xC0, 1)
        .Interface(0, 0, 2, 7, 1, 2)
        .Endpoint(0x01, kBulk, 512, 0)
        .Endpoint(0x82, kBulk, 512, 0)
        .Build();
}

// Scanners and cameras share the still-image interface; the system's device type
// tells them apart.
std::vector<std::uint8_t> StillImageConfig() {
    return ConfigBuilder(0, 0xC0, 1)
        .Interface(0, 0, 3, 6, 1, 1)
        .Endpoint(0x81, kBulk, 512, 0)
        .Endpoint(0x02, kBulk, 512, 0)
        .Endpoint(0x83, kInterrupt, 8, 9)
        .Build();
}

// Subclass 1 announces the boot protocol, with protocol 1 for a keyboard and 2 for a mouse; 0 and
// 0 mean neither.
std::vector<std::uint8_t> HidConfig(std::uint8_t subClass, std::uint8_t protocol,
                                    const std::vector<std::uint8_t>& report) {
    return ConfigBuilder(0, 0xA0, 50)
        .Interface(0, 0, 1, 3, subClass, protocol)
        .Hid(static_cast<std::uint16_t>(report.size()))
        .Endpoint(0x81, kInterrupt, 8, 10)
        .Build();
}

// Uses the same report bytes for the length in the configuration and for the stored descriptor, so
// the two cannot disagree. String indexes 1 and 2 match the defaults of Ids.
Preset Hid(std::string name, std::string summary, std::uint16_t pid, std::uint8_t subClass,
           std::uint8_t protocol, const std::vector<std::uint8_t>& report, std::string product,
           std::string description) {
    Preset p = Make(std::move(name), std::move(summary), Ids(pid), HidConfig(subClass, protocol, report));
    English(p, {{1, "Quillon"}, {2, std::move(product)}});
    p.description = std::move(description);
    p.reportDescriptor = report;
    return p;
}

std::vector<std::uint8_t> HeadsetConfig(bool withStrings) {
    // Index 4 is the text that "headset-speaker" adds to its strings; 0 keeps the bare variant
    // free of any string reference.
    std::uint8_t iInterface = withStrings ? 4 : 0;
    return ConfigBuilder(0, 0x80, 50)
        .Interface(0, 0, 0, 1, 1, 0, iInterface)                 // audio control
        .Raw({9, 0x24, 1, 0x00, 0x01, 0x1E, 0x00, 1, 1})         // class-specific header
        .Interface(1, 0, 0, 1, 2, 0)                             // audio streaming, idle
        .Interface(1, 1, 1, 1, 2, 0)                             // audio streaming, active
        .Endpoint(0x01, kIsochronous, 96, 1)
        .Interface(2, 0, 1, 3, 0, 0)                             // volume and mute keys
        .Hid(static_cast<std::uint16_t>(HeadsetReportDescriptor().size()))
        .Endpoint(0x83, kInterrupt, 4, 16)
        .Build();
}

// May call the hub accessors, but must not reach PlugPresets or FindPreset: that would re-enter
// the static initialisation that is running this function.
std::vector<Preset> BuildPlugPresets() {
    std::vector<Preset> all;

    {
        Preset p = Make("printer", "laser printer, product string in one language",
                        Ids(0x7101, 1, 2, 3), PrinterConfig());
        English(p, {{1, "Tessaly"}, {2, "Tessaly Laser 1220"}, {3, "TL1220-00417"}});
        p.description = "USB Printing Support";
        all.push_back(p);
    }
    {
        Preset p = Make("printer-inkjet", "inkjet printer, product string in two languages",
                        Ids(0x7102), PrinterConfig());
        // Filled in directly rather than through English, because the order of the languages and
        // the text in each of them matter here.
        p.languages = {kEnglish, kGerman};
        p.strings[{kEnglish, 1}] = "Norvik";
        p.strings[{kEnglish, 2}] = "Norvik InkStar 560";
        p.strings[{kGerman, 1}] = "Norvik";
        p.strings[{kGerman, 2}] = "Norvik InkStar 560 Tintenstrahldrucker";
        p.description = "USB Printing Support";
        all.push_back(p);
    }
    {
        // Answers its product string only in the second language it lists.
        Preset p = Make("printer-mfp", "multifunction printer, product string only in its second language",
                        Ids(0x7103), PrinterConfig());
        // English is listed first but has no entry for index 2, so a lookup of the product string
        // succeeds only in German.
        p.languages = {kEnglish, kGerman};
        p.strings[{kEnglish, 1}] = "Brandt";
        p.strings[{kGerman, 1}] = "Brandt";
        p.strings[{kGerman, 2}] = "Brandt MFP 3200 Drucker";
        p.description = "USB Printing Support";
        all.push_back(p);
    }
    {
        Preset p = Make("scanner", "flatbed scanner (still image, scanner type)", Ids(0x7201),
                        StillImageConfig());
        English(p, {{1, "Norvik"}, {2, "Norvik ScanDesk 4800"}});
        p.description = "Norvik ScanDesk 4800";
        // Scanner and camera share one configuration, so this value is what separates them by
        // type.
        p.stillImageType = 1;
        all.push_back(p);
    }
    {
        Preset p = Make("storage", "flash drive (mass storage, bulk only)", Ids(0x7301, 1, 2, 3),
                        ConfigBuilder(0, 0x80, 100)
                            .Interface(0, 0, 2, 8, 6, 0x50)
                            .Endpoint(0x81, kBulk, 512, 0)
                            .Endpoint(0x02, kBulk, 512, 0)
                            .Build());
        // Three texts, because Ids was given 3 as the serial number's index.
        English(p, {{1, "Kestrel"}, {2, "Kestrel Pocket Drive"}, {3, "07A1B2C3D4E5"}});
        p.description = "USB Mass Storage Device";
        all.push_back(p);
    }
    {
        Preset p = Make("camera", "digital camera (still image, camera type)", Ids(0x7401),
                        StillImageConfig());
        English(p, {{1, "Kestrel"}, {2, "Kestrel PC-20"}});
        p.description = "Kestrel PC-20 Digital Camera";
        p.stillImageType = 2;
        all.push_back(p);
    }
    all.push_back(Hid("keyboard", "boot keyboard", 0x7501, 1, 1, KeyboardReportDescriptor(),
                      "Quillon Office Keyboard", "USB Input Device"));
    // Differs from the keyboard in the boot protocol number, 2 instead of 1, besides its report
    // and texts.
    all.push_back(Hid("mouse", "optical wheel mouse", 0x7502, 1, 2, MouseReportDescriptor(),
                      "Quillon Optical Mouse", "USB Input Device"));
    all.push_back(Hid("joystick", "joystick (no boot protocol)", 0x7503, 0, 0, JoystickReportDescriptor(),
                      "Quillon Flight Stick", "USB Input Device"));
    {
        Preset p = Make("speaker", "USB speaker (audio class)", Ids(0x7601),
                        ConfigBuilder(0, 0x80, 50)
                            .Interface(0, 0, 0, 1, 1, 0)
                            .Raw({9, 0x24, 1, 0x00, 0x01, 0x1E, 0x00, 1, 1})
                            .Interface(1, 0, 0, 1, 2, 0)
                            .Interface(1, 1, 1, 1, 2, 0)
                            .Endpoint(0x01, kIsochronous, 192, 1)
                            .Build());
        English(p, {{1, "Corvo"}, {2, "Corvo Desk Speaker"}});
        p.description = "USB Audio Device";
        all.push_back(p);
    }
    {
        // Class 2 with subclass 0x0C and protocol 7 is the Ethernet Emulation Model, here on a
        // single interface with two bulk endpoints.
        Preset p = Make("ethernet", "ethernet adapter (communications class, EEM)", Ids(0x7701, 1, 2, 3),
                        ConfigBuilder(0, 0x80, 125)
                            .Interface(0, 0, 2, 2, 0x0C, 7)
                            .Endpoint(0x81, kBulk, 512, 0)
                            .Endpoint(0x02, kBulk, 512, 0)
                            .Build());
        English(p, {{1, "Ferrow"}, {2, "Ferrow Gigabit Adapter"}, {3, "02005E10A001"}});
        p.description = "USB Ethernet Adapter";
        all.push_back(p);
    }
    {
        // Copies the shared hub, which has an empty name, and names the copy so that FindPreset
        // can find it.
        Preset p = PlainHubPreset();
        p.name = "hub";
        p.summary = "four-port hub, nothing plugged into it";
        all.push_back(p);
    }
    {
        Preset p = Make("headset-speaker", "headset: audio and HID interfaces, with strings; shown as a speaker", Ids(0x7801, 1, 2, 0),
                        HeadsetConfig(true));
        English(p, {{1, "Corvo"}, {2, "Corvo Headset H30"}, {4, "Corvo Headset Audio"}});
        p.description = "USB Composite Device";
        p.reportDescriptor = HeadsetReportDescriptor();
        // Must be the number of the HID interface in HeadsetConfig, which follows audio interfaces
        // 0 and 1.
        p.hidInterface = 2;
        all.push_back(p);
    }
    {
        // All string indexes are 0 and no language is listed, so the device has no text to offer.
        Preset p = Make("headset-bare", "the same headset without any string descriptor; shown as a generic device",
                        Ids(0x7802, 0, 0, 0), HeadsetConfig(false));
        p.description = "USB Composite Device";
        p.reportDescriptor = HeadsetReportDescriptor();
        p.hidInterface = 2;
        all.push_back(p);
    }
    {
        DeviceFields f = Ids(0x7F01, 1, 2, 0);
        // Replaces the vendor that Ids has set; this must happen before Make turns the fields into
        // bytes.
        f.vendorId = 0xF00D;  // a vendor no database knows
        f.deviceClass = 0xFF;
        Preset p = Make("unknown", "vendor-specific device without an installed driver", f,
                        ConfigBuilder(0, 0x80, 50)
                            .Interface(0, 0, 2, 0xFF, 0xFF, 0xFF)
                            .Endpoint(0x81, kBulk, 64, 0)
                            .Endpoint(0x01, kBulk, 64, 0)
                            .Build());
        // No description is set afterwards, which makes driverBound() false for this preset.
        English(p, {{1, "Unnamed"}, {2, "Device 7F01"}});
        all.push_back(p);
    }
    {
        // Copied with its five hub ports; isSwitch tells it from an ordinary hub.
        Preset p = SwitchHubPreset();
        p.name = "switch";
        p.summary = "a further switch (cascade), its upstream port 1 on this port";
        p.isSwitch = true;
        all.push_back(p);
    }
    return all;
}

// Shared by both hub presets. Name and summary stay empty, and callers that list the hub fill them
// in on a copy.
Preset BuildHub(std::uint16_t vendor, std::uint16_t product, int ports, std::string productText,
                std::string description) {
    DeviceFields f;
    f.vendorId = vendor;
    f.productId = product;
    // Class 9 marks a hub at device level, and the interface below repeats it.
    f.deviceClass = 9;
    f.deviceProtocol = 1;
    f.iManufacturer = 0;
    // The product is string 1 because there is no manufacturer string; English below has to use
    // the same index.
    f.iProduct = 1;
    // The interrupt endpoint carries one status byte, with a bit for the hub and one per port,
    // which is enough for up to 7 ports.
    Preset p = Make("", "", f,
                    ConfigBuilder(0, 0xE0, 50)
                        .Interface(0, 0, 1, 9, 0, 0)
                        .Endpoint(0x81, kInterrupt, 1, 12)
                        .Build());
    English(p, {{1, std::move(productText)}});
    p.description = std::move(description);
    p.hubPorts = ports;
    return p;
}

}  // namespace

// Built on the first call and never resized afterwards, so pointers that FindPreset returns stay
// valid until the program ends.
const std::vector<Preset>& PlugPresets() {
    static const std::vector<Preset> presets = BuildPlugPresets();
    return presets;
}

// Matches whole names, case-sensitively, and returns null for an unknown one; the tree then shows
// nothing on that port.
const Preset* FindPreset(std::string_view name) {
    // The names the headsets had before; world files may still hold them.
    if (name == "composite") name = "headset-speaker";
    // The old name is replaced before the search, so the preset found carries the new one.
    if (name == "composite-bare") name = "headset-bare";
    for (const Preset& p : PlugPresets())
        if (p.name == name) return &p;
    return nullptr;
}

// Five ports: one for the built-in controller and four for the downstream ports. SwitchHubNode
// relies on this layout.
const Preset& SwitchHubPreset() {
    static const Preset hub = BuildHub(ZELLPORT_SWITCH_VID, ZELLPORT_SWITCH_HUB_PID, 5,
                                       "USB Sharing Switch Hub", "Generic USB Hub");
    return hub;
}

// Four ports, which is also the highest port a cable path through such a hub can use when the tree
// is built.
const Preset& PlainHubPreset() {
    static const Preset hub = BuildHub(kPresetVendor, 0x7901, 4, "Four-Port Hub", "Generic USB Hub");
    return hub;
}

// Not part of PlugPresets, so it cannot be plugged in by name; SwitchHubNode places it on port 1
// of each switch hub.
const Preset& ControllerPreset() {
    static const Preset controller = [] {
        DeviceFields f;
        f.vendorId = ZELLPORT_SWITCH_VID;
        f.productId = ZELLPORT_SWITCH_CONTROLLER_PID;
        f.iManufacturer = 1;
        f.iProduct = 2;
        // Set to 8 in place of the default 64; it applies to control transfers on endpoint 0.
        f.maxPacketSize0 = 8;
        Preset p = Make("", "the switch controller",
                        f, HidConfig(0, 0, ControllerReportDescriptor()));
        English(p, {{1, "Sharing Switch"}, {2, "Sharing Switch Controller"}});
        p.description = "USB Input Device";
        // The padded descriptor, the same one whose length HidConfig was given above.
        p.reportDescriptor = ControllerReportDescriptor();
        return p;
    }();
    return controller;
}

}  // namespace zp::sim
