// icon.library on Linux: ".info" files read and written whole.
#include "platform/icon.h"

#include <new>
#include <string>

#include "platform/dos.h"

namespace {

void Put16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void Put32(std::vector<uint8_t> &out, uint32_t v)
{
    Put16(out, v >> 16);
    Put16(out, v);
}

// The default project icon: a 32 x 18 sheet with a folded corner in two bit-planes, the
// outline in pen 1 and the sheet in pen 2.
std::vector<uint8_t> DefaultProjectIcon()
{
    constexpr int width = 32, height = 18, depth = 2;
    std::vector<uint8_t> out;
    // 1. The header and its gadget: magic, version, then position, size, flags
    //    (highlight by complement, the image present), activation and kind.
    Put16(out, 0xE310);
    Put16(out, 1);
    Put32(out, 0);                                   // next gadget
    Put16(out, 0), Put16(out, 0), Put16(out, width), Put16(out, height + 1);
    Put16(out, 0x0004), Put16(out, 0x0003), Put16(out, 0x0001);
    Put32(out, 1);                                   // gadget render: an image follows
    Put32(out, 0), Put32(out, 0), Put32(out, 0), Put32(out, 0);
    Put16(out, 0);                                   // gadget id
    Put32(out, 0);                                   // user data
    // 2. Kind, default tool and tool types (none), position (free), no drawer, stack.
    out.push_back(uint8_t(WBPROJECT));
    out.push_back(0);
    Put32(out, 0), Put32(out, 0);
    Put32(out, 0x80000000u), Put32(out, 0x80000000u);
    Put32(out, 0), Put32(out, 0), Put32(out, 4096);
    // 3. The image: its box, depth, planes used, then plane 0 and plane 1 row by row.
    Put16(out, 0), Put16(out, 0), Put16(out, width), Put16(out, height), Put16(out, depth);
    Put32(out, 1);
    out.push_back(0x03), out.push_back(0x00);
    Put32(out, 0);
    for (int plane = 0; plane < depth; plane++)
        for (int y = 0; y < height; y++) {
            uint32_t row = 0;
            for (int x = 0; x < width; x++) {
                const bool inside = x >= 4 && x <= 27 && !(x > 21 && y < x - 21);
                const bool fold = (x - 21 == y) || (x == 21 && y <= 6) || (y == 6 && x >= 21);
                const bool edge = inside && (x == 4 || x == 27 || y == 17 || y == 0 || fold);
                const int pen = !inside ? 0 : edge ? 1 : 2;
                if (pen & (1 << plane)) row |= 0x80000000u >> x;
            }
            Put32(out, row);
        }
    return out;
}

}  // namespace

DiskObject *GetDiskObject(const char *name)
{
    if (!name) return nullptr;
    DiskObject *icon = new (std::nothrow) DiskObject();
    if (icon && !ReadWholeFile(HostPath(std::string(name) + ".info"), icon->bytes)) {
        delete icon;
        return nullptr;
    }
    return icon;
}

DiskObject *GetDefDiskObject(int32_t type)
{
    if (type != WBPROJECT) return nullptr;
    DiskObject *icon = new (std::nothrow) DiskObject();
    if (icon) icon->bytes = DefaultProjectIcon();
    return icon;
}

int32_t PutDiskObject(const char *name, const DiskObject *icon)
{
    if (!name || !icon) return 0;
    return ReplaceFile(HostPathToWrite(std::string(name) + ".info"), icon->bytes);
}

void FreeDiskObject(DiskObject *icon) { delete icon; }
