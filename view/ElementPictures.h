// Which bitmap resource each element shows for its state.
#pragma once

#include <cstdint>

class CPCRecord;
class CSlotRecord;
class CPortRecord;

namespace zp::view {

struct DrawInputs;

// Computers 0 to 3 take 130 to 133, which ends just before the grey slot.
inline constexpr std::int32_t kPictureGreyMonitor1 = 130;  // 130 + i
inline constexpr std::int32_t kPictureGreySlot = 134;
// Likewise 139 to 142, just before the empty port.
inline constexpr std::int32_t kPictureBlueMonitor1 = 139;  // 139 + i
inline constexpr std::int32_t kPictureEmptyPort = 143;
inline constexpr std::int32_t kPictureBluePrinter = 152;

// A hub's picture ignores pcIndex.
std::int32_t TilePicture(const CPCRecord& pc, std::int32_t pcIndex);
// An unconnected computer gives the grey slot before the state is looked at.
std::int32_t SlotPicture(const CSlotRecord& slot, const DrawInputs& inputs, std::int32_t connected);
std::int32_t PortPicture(const CPortRecord& port, const DrawInputs& inputs);

}  // namespace zp::view
