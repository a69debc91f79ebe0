// A cascaded instance: the upstream port its switch sees the parent switch on is drawn
// as a hub tile.
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/SwitchValues.h"

void CSwitchApp::MarkLocalHub(zp::Handle controller) {
    if (!controller || !document_) return;
    HubFeatures values{};
    GetDEDOruFeatures(controller, &values);
    const std::int32_t upstream = SwitchValues::ReaderUpstreamPort(static_cast<std::int32_t>(values.entries[0].value));
    document_->pcs[upstream].isHub = 1;
    document_->pcs[upstream].name = "HUB";
    localPort = upstream;
}
