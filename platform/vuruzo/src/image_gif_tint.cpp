// The colorize tint of an animated GIF, applied to its colour tables.
//
// GDI+ decodes every frame of a GIF again from the file when it is selected,
// so a tint of the decoded pixels would last one frame. A GIF's pixels are
// indices into colour tables, and the tint is a function of each colour on
// its own: tinting the global and every local table gives each frame the
// pixels a tinted still image of the same colours has. Frame sizes, delays,
// disposal and the transparent index are left as they are.
#include "image_internal.h"
#include "vuruzo/colorize.h"

namespace vuruzo {
namespace {

constexpr size_t kHeaderSize = 6, kScreenDescriptorSize = 7, kImageDescriptorSize = 10;
constexpr BYTE kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr BYTE kHasTable = 0x80, kTableBits = 0x07;

size_t TableSize(BYTE packed) { return (packed & kHasTable) ? 3u << ((packed & kTableBits) + 1) : 0; }

// Tints the table of `size` bytes at `at`; false when it runs past the end.
bool TintTable(std::vector<BYTE>& bytes, size_t at, size_t size) {
    if (size > bytes.size() || at > bytes.size() - size) return false;
    for (size_t i = at; i < at + size; i += 3) {
        const DWORD tinted = UIColorizeArgb(0xFF000000u | (DWORD{bytes[i]} << 16) | (DWORD{bytes[i + 1]} << 8) |
                                            DWORD{bytes[i + 2]});
        bytes[i] = static_cast<BYTE>(tinted >> 16);
        bytes[i + 1] = static_cast<BYTE>(tinted >> 8);
        bytes[i + 2] = static_cast<BYTE>(tinted);
    }
    return true;
}

// Steps over a chain of data sub-blocks ending with an empty one; false when
// the chain runs past the end.
bool SkipSubBlocks(const std::vector<BYTE>& bytes, size_t& at) {
    while (at < bytes.size()) {
        const size_t length = bytes[at++];
        if (length == 0) return true;
        if (length > bytes.size() - at) return false;
        at += length;
    }
    return false;
}

}  // namespace

bool TintGifColourTables(std::vector<BYTE>& bytes) {
    static const BYTE kGif87[] = {'G', 'I', 'F', '8', '7', 'a'}, kGif89[] = {'G', 'I', 'F', '8', '9', 'a'};
    if (bytes.size() < kHeaderSize + kScreenDescriptorSize) return false;
    if (memcmp(bytes.data(), kGif87, kHeaderSize) != 0 && memcmp(bytes.data(), kGif89, kHeaderSize) != 0)
        return false;
    size_t at = kHeaderSize + kScreenDescriptorSize;
    const size_t global = TableSize(bytes[kHeaderSize + 4]);
    if (!TintTable(bytes, at, global)) return false;
    at += global;
    while (at < bytes.size()) {
        const BYTE block = bytes[at];
        if (block == kTrailer) return true;
        if (block == kExtension) {
            at += 2;  // introducer and label
            if (at > bytes.size() || !SkipSubBlocks(bytes, at)) return false;
        } else if (block == kImage) {
            if (kImageDescriptorSize > bytes.size() - at) return false;
            const size_t local = TableSize(bytes[at + kImageDescriptorSize - 1]);
            at += kImageDescriptorSize;
            if (!TintTable(bytes, at, local)) return false;
            at += local + 1;  // the table and the LZW code size
            if (at > bytes.size() || !SkipSubBlocks(bytes, at)) return false;
        } else {
            return false;
        }
    }
    return true;  // the file ends at a block's end without its trailer, which GDI+ accepts
}

}  // namespace vuruzo
