#include "hubctl/HidContext.h"


namespace zp::hubctl {

std::unique_ptr<HidContext> HidContext::Open(Handle handle) {
    if (!IsUsableHandle(handle)) return nullptr;
    auto* device = LookupHandleAs<hid::Device>(handle);
    if (device == nullptr) return nullptr;
    std::unique_ptr<HidContext> context(new HidContext(handle, *device));

    // The parsed report description: what HidD_GetPreparsedData gives on Windows.
    context->preparsed_ = device->ParsedDescriptor();
    if (!context->preparsed_) return nullptr;

    // Not examined, but a device that cannot tell them is not used.
    if (!device->GetAttributes(context->attributes_)) return nullptr;
    context->caps_ = context->preparsed_->caps();
    if (!context->BuildFeatureItems()) return nullptr;
    return context;
}

}  // namespace zp::hubctl
