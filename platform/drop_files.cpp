// Handles of dropped files: each names the files of one drop until the
// window procedure finishes it. Kept in a table, so a stale or made-up
// handle reads as unknown instead of as memory.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace {

std::map<uintptr_t, std::vector<std::string>>& Drops() {
    static std::map<uintptr_t, std::vector<std::string>> drops;
    return drops;
}

uintptr_t NextDrop = 1;

} // namespace

HDROP MakeFileDrop(const char* fileName) {
    const uintptr_t id = NextDrop++;
    Drops()[id] = {fileName != nullptr ? fileName : ""};
    return reinterpret_cast<HDROP>(id);
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) {
    auto found = Drops().find(reinterpret_cast<uintptr_t>(drop));
    if (found == Drops().end()) {
        return 0;
    }
    const std::vector<std::string>& files = found->second;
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
    Drops().erase(reinterpret_cast<uintptr_t>(drop));
}
