// Handles of dropped files: each names the files of one drop until the
// window procedure finishes it, and removes them then when they were copies
// made for the drop. Kept in a table, so a stale or made-up
// handle reads as unknown instead of as memory.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace {

struct Drop {
    std::vector<std::string> files;
    bool removeWhenFinished = false;
};

std::map<uintptr_t, Drop>& Drops() {
    static std::map<uintptr_t, Drop> drops;
    return drops;
}

uintptr_t NextDrop = 1;

} // namespace

HDROP MakeFileDrop(const char* fileName, bool removeWhenFinished) {
    const uintptr_t id = NextDrop++;
    Drops()[id] = {{fileName != nullptr ? fileName : ""}, removeWhenFinished};
    return reinterpret_cast<HDROP>(id);
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) {
    auto found = Drops().find(reinterpret_cast<uintptr_t>(drop));
    if (found == Drops().end()) {
        return 0;
    }
    const std::vector<std::string>& files = found->second.files;
    if (index == 0xFFFFFFFFu) {
        return static_cast<UINT>(files.size());
    }
    if (index >= files.size()) {
        return 0;
    }
    const std::string& name = files[index];
    if (file == nullptr) {
        return static_cast<UINT>(name.size());
    }
    if (size == 0) {
        return 0;
    }
    const size_t copied = std::min<size_t>(name.size(), size - 1);
    std::memcpy(file, name.data(), copied);
    file[copied] = '\0';
    return static_cast<UINT>(copied);
}

void DragFinish(HDROP drop) {
    auto found = Drops().find(reinterpret_cast<uintptr_t>(drop));
    if (found == Drops().end()) {
        return;
    }
    if (found->second.removeWhenFinished) {
        for (const std::string& file : found->second.files) {
            std::remove(file.c_str());
        }
    }
    Drops().erase(found);
}
