// Reader for the text dumps of Windows preparsed data in the shared fixtures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PpDataCap {
    std::uint16_t usagePage = 0;
    std::uint8_t reportId = 0;
    std::uint8_t bitPosition = 0;
    std::uint16_t bitSize = 0;
    std::uint16_t reportCount = 0;
    std::uint16_t bytePosition = 0;
    std::uint16_t linkCollection = 0;
    bool isButton = false;
    bool isRange = false;
    std::uint16_t usageMin = 0;  // NotRange.Usage for a single usage
    std::uint16_t usageMax = 0;
    std::int32_t logicalMin = 0;
    std::int32_t logicalMax = 0;
    std::uint16_t dataIndexMin = 0;
    std::uint16_t dataIndexMax = 0;
};

struct PpDataCapsInfo {
    std::size_t firstCap = 0;
    std::size_t lastCap = 0;
    std::uint16_t reportByteLength = 0;
};

struct PpDataDump {
    std::uint16_t usage = 0;
    std::uint16_t usagePage = 0;
    std::array<PpDataCapsInfo, 3> capsInfo{};  // input, output, feature
    std::vector<PpDataCap> caps;                // all of them, indexed as in the dump
};

std::optional<PpDataDump> ReadPpDataDump(const std::string& path);
