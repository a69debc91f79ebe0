// The model-update operations the main frame offers to the start-up pass, the monitor
// and the interaction. CMainFrame's members of the same names forward here.
//
// Indexes that come from outside are checked: an operation given a computer or port
// outside 0..3 changes nothing (and PlaceDevice/CopySlot answer 0).
#pragma once

#include <cstdint>
#include <string_view>

#include "model/CPortRecord.h"
#include "model/CSlotRecord.h"
#include "model/CUSBDoc.h"
#include "model/RepaintSink.h"
#include "model/SwitchAppState.h"

// Computers and ports are both indexed 0..3.
constexpr bool IsModelIndex(std::int32_t value) { return value >= 0 && value < 4; }

class ModelOperations {
public:
    ModelOperations(CUSBDoc& doc, SwitchAppState& app, RepaintSink& repaint)
        : doc_(doc), app_(app), repaint_(repaint) {}

    // Records a device on hub port `port`; an assigned port (state 2) stays assigned.
    void SetPortDevice(std::int32_t kind, std::int32_t port, std::string_view deviceName,
                       std::string_view pictureKey, std::int32_t state, std::int32_t statusCode);

    // Shows the port's device in slot port.portIndex of computer pc. 1 when placed.
    std::int32_t PlaceDevice(std::int32_t pc, const CPortRecord& port);

    // Shows the device of a slot record in the slot of computer pc with the same index;
    // keepMark keeps an R picture key. 1 when placed.
    std::int32_t CopySlot(std::int32_t pc, const CSlotRecord& slot, std::int32_t keepMark);

    // Moves the port's device to the computer that ownerBits (device value & 0xE0) name.
    void AssignPortToPC(std::int32_t port, std::int32_t ownerBits);

    // Empties the first slot that shows the port.
    void RemoveFromSlots(const CPortRecord& port);
    std::int32_t IsShownInSlot(const CPortRecord& port) const;
    // Empties every slot that shows the port.
    void ClearSlotsOfPort(std::int32_t portIndex);
    // The port's device leaves every tile and stands unassigned in the hub box (its owner
    // was erased), its picture without an R mark.
    void ShowUnassigned(std::int32_t portIndex);

    // index in: a port index. Answers 0 with index = the hub port where it stands
    // unassigned, 1 with index = computer and slot = slot where it is shown, or 0 with
    // index = -1 when it is nowhere.
    std::int32_t FindDevice(std::int32_t& index, std::int32_t& slot) const;

    static void ClearSlot(CSlotRecord& slot);
    static void ClearPort(CPortRecord& port);

    // Empties every port and slot, the connected flags and the kind shadows.
    void ResetModel();

    // Marks tile pc as the parent hub, giving a previously marked tile its name back.
    void MarkHubUpstream(std::int32_t pc);

private:
    CUSBDoc& doc_;
    SwitchAppState& app_;
    RepaintSink& repaint_;
};
