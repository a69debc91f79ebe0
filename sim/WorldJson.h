// The state file's JSON form of the world. Reading checks every field, so the
// simulated backends never meet a value out of range.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "sim/World.h"

namespace zp::sim {

nlohmann::json WorldToJson(const World& world);

// False with a reason when the document is not a well-formed world; out is then
// unchanged.
bool WorldFromJson(const nlohmann::json& document, World& out, std::string& error);

}  // namespace zp::sim
