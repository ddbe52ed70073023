// The headless host: screens are frames in memory, events come from a queue that tests
// and scripts fill (the SDL host feeds the same queue), PNG snapshots go through libpng.
#include <png.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/codepage.h"
#include "platform/host/host_screen.h"

namespace {

std::deque<HostEvent> queue;
int queue_fd = -1;          // readable while the queue holds events
InputQualifiers qualifiers;
std::string clipboard;

}  // namespace

bool StoreFrame(HostScreen *screen, const uint8_t *pens, int32_t stride, int32_t width,
                int32_t height, const uint16_t *colours, int numColours, const HostBox *changed,
                int numChanged)
{
    if (!screen) return false;
    if (!pens || !colours || width <= 0 || height <= 0 || width > kHostMaxSide ||
        height > kHostMaxSide || stride < width || numColours < 0 || numColours > 256) {
        std::fprintf(stderr, "host: frame of %d x %d (stride %d, %d colours) refused\n",
                     int(width), int(height), int(stride), numColours);
        return false;
    }
    // 1. A frame like the last but for its changed boxes: only they are copied.
    const bool sameColours = numColours == screen->numColours &&
                             std::memcmp(colours, screen->colours, sizeof(uint16_t) * size_t(numColours)) == 0;
    if (changed && numChanged >= 0 && width == screen->width && height == screen->height && sameColours) {
        for (int i = 0; i < numChanged; i++) {
            const int32_t x0 = std::max(changed[i].x, 0), y0 = std::max(changed[i].y, 0);
            const int32_t x1 = std::min(changed[i].x + changed[i].width, width);
            const int32_t y1 = std::min(changed[i].y + changed[i].height, height);
            if (x1 <= x0 || y1 <= y0) continue;
            for (int32_t y = y0; y < y1; y++)
                std::memcpy(&screen->pens[size_t(y) * size_t(width) + size_t(x0)],
                            pens + size_t(y) * size_t(stride) + size_t(x0), size_t(x1 - x0));
            screen->stale.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        return true;
    }
    // 2. Otherwise the whole frame.
    screen->pens.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; y++)
        std::memcpy(&screen->pens[size_t(y) * size_t(width)], pens + size_t(y) * size_t(stride), size_t(width));
    screen->wholeStale = true;
    screen->width = width;
    screen->height = height;
    std::memset(screen->colours, 0, sizeof screen->colours);
    std::memcpy(screen->colours, colours, sizeof(uint16_t) * size_t(numColours));
    screen->numColours = numColours;
    return true;
}

void HostFrameSize(const HostScreen *screen, int32_t *width, int32_t *height)
{
    *width = screen ? screen->width : 0;
    *height = screen ? screen->height : 0;
}

int HostFramePen(const HostScreen *screen, int32_t x, int32_t y)
{
    if (!screen || x < 0 || y < 0 || x >= screen->width || y >= screen->height) return -1;
    return screen->pens[size_t(y) * size_t(screen->width) + size_t(x)];
}

bool HostFrameRGB(const HostScreen *screen, int32_t x, int32_t y, uint8_t rgb[3])
{
    const int pen = HostFramePen(screen, x, y);
    if (pen < 0) return false;
    // 4-bit guns show as value x 17, so 0xF is full intensity.
    const uint16_t c = pen < screen->numColours ? screen->colours[pen] : 0;
    rgb[0] = uint8_t(((c >> 8) & 15) * 17);
    rgb[1] = uint8_t(((c >> 4) & 15) * 17);
    rgb[2] = uint8_t((c & 15) * 17);
    return true;
}

bool HostWritePNG(const HostScreen *screen, const char *path)
{
    // 1. There must be a frame to write.
    if (!screen || screen->width == 0 || !path) {
        std::fprintf(stderr, "host: no frame to write as PNG\n");
        return false;
    }
    // 2. The frame's pens become RGB through its colours.
    std::vector<uint8_t> rgb(size_t(screen->width) * size_t(screen->height) * 3);
    for (int32_t y = 0; y < screen->height; y++)
        for (int32_t x = 0; x < screen->width; x++)
            HostFrameRGB(screen, x, y, &rgb[(size_t(y) * size_t(screen->width) + size_t(x)) * 3]);
    // 3. libpng writes the file and removes it again when writing fails.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(screen->width);
    image.height = png_uint_32(screen->height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "host: cannot write %s: %s\n", path, image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

int QueueEventFd()
{
    if (queue_fd < 0) queue_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return queue_fd;
}

// The descriptor is readable exactly while events wait: only the first event into an
// empty queue writes to it, and taking or dropping the last one reads it empty.
void QueueHostEvent(const HostEvent &event)
{
    const bool first = queue.empty();
    queue.push_back(event);
    const uint64_t one = 1;
    if (first && QueueEventFd() >= 0) (void)!write(queue_fd, &one, sizeof one);
}

namespace {
void DrainIfEmpty()
{
    if (!queue.empty() || queue_fd < 0) return;
    uint64_t count;
    (void)!read(queue_fd, &count, sizeof count);
}
}  // namespace

size_t QueuedHostEvents() { return queue.size(); }

bool PopHostEvent(HostEvent *event)
{
    if (queue.empty()) return false;
    *event = queue.front();
    queue.pop_front();
    DrainIfEmpty();
    return true;
}

void DropHostEvents(const HostScreen *screen)
{
    std::erase_if(queue, [screen](const HostEvent &e) { return e.screen == screen; });
    DrainIfEmpty();
}

InputQualifiers &HostQualifiers() { return qualifiers; }

bool MakeTextEvent(HostScreen *screen, const char *utf8, HostEvent *event)
{
    *event = HostEvent{};
    event->kind = HOST_TEXT;
    event->screen = screen;
    event->qualifier = qualifiers.held;
    // Each character goes over alone, so that one the code page lacks can be left out
    // rather than typed as '?'.
    const std::string text = utf8 ? utf8 : "";
    size_t out = 0;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        while (at + length < text.size() && (uint8_t(text[at + length]) & 0xC0) == 0x80) length++;
        int lost = 0;
        const std::string byte = Utf8ToCodePage(text.substr(at, length), &lost);
        at += length;
        if (lost || byte.size() != 1 || byte[0] == 0) {
            event->unmapped++;
            continue;
        }
        if (out + 1 >= sizeof event->text) return false;
        event->text[out++] = byte[0];
    }
    event->text[out] = 0;
    return true;
}

bool HeadlessSetClipboard(const std::string &utf8)
{
    clipboard = utf8;
    return true;
}

std::string HeadlessGetClipboard() { return clipboard; }
