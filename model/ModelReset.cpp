// Emptying the model and moving the parent-hub mark between tiles.
#include "model/ModelOperations.h"

#include "model/ComputerName.h"

void ModelOperations::ResetModel() {
    for (std::int32_t i = 0; i < 4; ++i) {
        ClearPort(doc_.hubBox.ports[i]);
        for (CSlotRecord& slot : doc_.pcs[i].slots) ClearSlot(slot);
        doc_.pcs[i].connected = 0;
        app_.portKind[i] = 0;
    }
}

void ModelOperations::MarkHubUpstream(std::int32_t pc) {
    if (pc < 0 || pc >= 4) return;
    for (std::int32_t i = 0; i < 4; ++i) {
        CPCRecord& tile = doc_.pcs[i];
        // A marked tile is unmarked even if its label changed, so only one tile is ever the hub.
        if (tile.name != kHubName && tile.isHub == 0) continue;
        tile.isHub = 0;
        app_.localPort = -1;
        tile.name = app_.savedNames[i].view();
    }
    doc_.pcs[pc].isHub = 1;
    doc_.pcs[pc].name = kHubName;
    app_.localPort = pc;
}
