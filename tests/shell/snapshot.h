// Snapshots of what the host shows, compared with PNG files kept in tests/shell/fixtures/.
// A snapshot that differs (or has no file yet) is written beside the fixture as
// <name>.actual.png, so that a person can look at it and, when it is right, keep it.
#pragma once
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/host.h"

// The box of the frame the host shows, as RGB rows.
inline std::vector<uint8_t> FrameRGB(const HostScreen *host, const HostBox &box)
{
    std::vector<uint8_t> rgb(size_t(box.width) * size_t(box.height) * 3);
    for (int32_t y = 0; y < box.height; y++)
        for (int32_t x = 0; x < box.width; x++)
            if (!HostFrameRGB(host, box.x + x, box.y + y, &rgb[(size_t(y) * size_t(box.width) + size_t(x)) * 3]))
                return {};
    return rgb;
}

inline bool WriteRGBPNG(const std::string &path, const std::vector<uint8_t> &rgb, int32_t width, int32_t height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

// Empty when the box shows exactly the fixture's pixels; otherwise what differs.
inline std::string CompareSnapshot(const HostScreen *host, const HostBox &box, const std::string &name)
{
    const char *source = std::getenv("QVE_SOURCE_DIR");
    if (!source) return "QVE_SOURCE_DIR is not set";
    const std::string fixture = std::string(source) + "/tests/shell/fixtures/" + name + ".png";
    const std::string actualPath = std::string(source) + "/tests/shell/fixtures/" + name + ".actual.png";
    const std::vector<uint8_t> actual = FrameRGB(host, box);
    if (actual.empty()) return "the box lies outside the frame";
    // The fixture decoded to RGB; a missing or unreadable one counts as different.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> expected;
    std::string said;
    if (png_image_begin_read_from_file(&image, fixture.c_str())) {
        image.format = PNG_FORMAT_RGB;
        expected.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, expected.data(), 0, nullptr)) said = image.message;
    } else {
        said = std::string("no fixture ") + fixture + ": " + image.message;
    }
    png_image_free(&image);
    if (said.empty()) {
        if (int32_t(image.width) != box.width || int32_t(image.height) != box.height) {
            said = "the fixture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                   ", the snapshot " + std::to_string(box.width) + " x " + std::to_string(box.height);
        } else {
            long differing = 0;
            size_t first = 0;
            for (size_t i = 0; i < actual.size(); i += 3)
                if (std::memcmp(&actual[i], &expected[i], 3) != 0 && differing++ == 0) first = i / 3;
            if (differing == 0) {
                std::remove(actualPath.c_str());
                return "";
            }
            said = std::to_string(differing) + " pixels differ, the first at (" +
                   std::to_string(first % size_t(box.width)) + "," + std::to_string(first / size_t(box.width)) + ")";
        }
    }
    WriteRGBPNG(actualPath, actual, box.width, box.height);
    return said + "; the snapshot is in " + actualPath;
}
