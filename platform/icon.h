// icon.h: Workbench icons beside files.
// Linux: an icon is the bytes of a ".info" file, kept as they are; nothing on Linux shows
// them, so they are read and written whole, never drawn.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t WBPROJECT = 4;

struct DiskObject {
    std::vector<uint8_t> bytes;   // the whole ".info" image
};

// The icon of name (name + ".info"); null when there is none.
DiskObject *GetDiskObject(const char *name);
// The system's own icon of a kind; only WBPROJECT has one.
DiskObject *GetDefDiskObject(int32_t type);
// Writes the icon as name + ".info", replacing an older one whole; non-zero on success.
int32_t PutDiskObject(const char *name, const DiskObject *icon);
void FreeDiskObject(DiskObject *icon);
