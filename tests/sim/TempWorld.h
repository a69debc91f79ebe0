// A world file in a fresh temporary folder, removed with everything beside it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "sim/StateFile.h"
#include "sim/World.h"

// Gives a test a world file of its own: the constructor makes the folder and writes a new world,
// and the destructor deletes both. Load and Edit open the file anew through StateFile each time,
// so they see what others wrote in between.
class TempWorld {
public:
    explicit TempWorld(int computers = 4) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zellport-sim-XXXXXX").string();
        // mkdtemp puts the real name into pattern itself. If it fails, folder_ stays empty and the
        // destructor removes nothing.
        folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        path_ = folder_ + "/world.json";
        std::string error;
        zp::sim::StateFile(path_).Create(zp::sim::NewWorld(computers), false, error);
    }
    ~TempWorld() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would delete the folder while the first object still uses it.
    TempWorld(const TempWorld&) = delete;
    TempWorld& operator=(const TempWorld&) = delete;

    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }
    zp::sim::StateFile file() const { return zp::sim::StateFile(path_); }

    zp::sim::World Load() const {
        zp::sim::World w;
        std::string error;
        file().Load(w, error);
        return w;
    }
    // Applies an edit that must succeed.
    template <class F>
    bool Edit(F f) const {
        std::string error;
        return file().Update([&](zp::sim::World& w, std::string& e) { return f(w, e); }, error);
    }

private:
    std::string folder_;
    std::string path_;
};
