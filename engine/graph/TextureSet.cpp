// The texture set's table: adding, finding and releasing slots, its power-of-two growth, and
// sprite-frame coordinates.
#include "engine/graph/TextureSet.h"

#include "engine/graph/TextHelpers.h"
#include "engine/math/GameMath.h"

// Keeps a table of named texture slots that callers address by index. AddTexture2 finds, reuses or
// appends a slot; ReleaseSlot marks one free and cuts free slots off the end of the table, so the
// remaining indexes stay valid. Growing and shrinking go through SetCount, which may reallocate
// Items, so pointers and references into it must not be kept across such calls. GetPatternRect
// works on the slot in CurrentTexture.
TTextureSet::TTextureSet() {
    Options = 0;
}

TTextureSet::~TTextureSet() {
    Clear();
}

int32_t TTextureSet::AddTexture2(const std::string& name, const std::string& fileName, bool alpha) {
    int32_t result = -1;
    // Tested before the table is touched, so a missing file leaves no slot behind.
    if (!fileName.empty()) {
        std::string fixed = fileName;
        FixPath(fixed);
        if (!IsRegularFile(fixed)) {
            SetError(LoaderFileError("AddTexture2", fixed) + " not found.");
            return -1;
        }
    }
    std::string key = name;
    if (key.empty()) {
        // Either separator may reach us: callers fix paths to '/' before or after this.
        key = fileName;
        for (;;) {
            const size_t cut = key.find_first_of("\\/");
            if (cut == std::string::npos) break;
            key = TextAfter(key, std::string(1, key[cut]));
        }
        if (key.find('.') != std::string::npos) key = TextBefore(key, ".");
    }
    for (int32_t i = 0; i < Count; ++i) {
        if (Items[i].InUse) {
            if (Items[i].Name == key) return i;
        } else {
            // No break here: a later slot may still hold the name, and the last free one wins.
            result = i;
        }
    }
    if (result == -1) {
        SetCount(Count + 1);
        result = Count - 1;
        // The entry may be left over from an earlier shrink within the same capacity, so its old
        // values are reset.
        TTexture& t = Items[result];
        t.GLTexture = 0;
        t.Data.reset();
        t.Depth = 1;
        t.RefCount = 0;
    }
    TTexture& t = Items[result];
    t.BytesPerPixel = alpha ? 4 : 3;
    t.InUse = true;
    t.Name = key;
    t.Is3D = false;
    return result;
}

int32_t TTextureSet::IndexOf(const std::string& name) const {
    for (int32_t i = Count - 1; i >= 0; --i)
        if (Items[i].Name == name) return i;
    return -1;
}

int32_t TTextureSet::IndexOfTexture(const TTexture* p) const {
    for (int32_t i = Count - 1; i >= 0; --i)
        if (&Items[i] == p) return i;
    return -1;
}

void TTextureSet::ReleaseSlot(int32_t index) {
    if (index < 0 || index >= Count) return;
    TTexture& t = Items[index];
    t.InUse = false;
    t.RefCount = 0;
    if (index == CurrentTexture) CurrentTexture = -1;
    t.Data.reset();
    while (Count > 0 && !Items[Count - 1].InUse)
        SetCount(Count - 1);
}

void TTextureSet::AddReference(int32_t index) {
    if (index >= 0 && index < Count) ++Items[index].RefCount;
}

void TTextureSet::DropReference(int32_t index) {
    // RefCount is unsigned; without the test 0 would wrap to 65535.
    if (index >= 0 && index < Count && Items[index].RefCount > 0) --Items[index].RefCount;
}

void TTextureSet::SetCount(int32_t n) {
    SetCountAndCapacity(Count, Capacity, n, NextPowerOfTwo, Items);
}

void TTextureSet::Clear() {
    // SetCount may leave Items at its old length, so the buffers are freed explicitly first.
    for (int32_t i = 0; i < Count; ++i)
        Items[i].Data.reset();
    SetCount(0);
}

void TTextureSet::GetPatternRect(int32_t pattern, float& u, float& v, float& uSize, float& vSize) const {
    u = 0;
    v = 0;
    uSize = 1;
    vSize = 1;
    if (CurrentTexture < 0 || CurrentTexture >= Count) return;
    const TTexture& t = Items[CurrentTexture];
    if (t.PatternWidth == 0) return;
    uSize = static_cast<float>(t.PatternWidth) / static_cast<float>(t.Width);
    vSize = static_cast<float>(t.PatternHeight) / static_cast<float>(t.Height);
    // The last frame has no gap after it, hence the added SkipWidth: image 134, frame 32, gap 2
    // gives 136 / 34 = 4 columns.
    const int32_t cols = (t.ImageWidth + t.SkipWidth) / (t.PatternWidth + t.SkipWidth);
    const int32_t rowStep = t.PatternHeight + t.SkipHeight;
    const int32_t rows = rowStep > 0 ? (t.ImageHeight + t.SkipHeight) / rowStep : 0;
    const int32_t frames = cols * rows;
    // Frame numbers wrap: with 4 columns and 2 rows, 13 becomes 5, which is column 1, row 1.
    pattern = frames > 0 ? pattern % frames : 0;
    if (cols == 0) return;
    u = static_cast<float>(pattern % cols) *
        (static_cast<float>(t.SkipWidth) / static_cast<float>(t.Width) + uSize);
    const int32_t row = pattern / cols; // the frame's row in the sheet
    v = static_cast<float>(row) * (static_cast<float>(t.SkipHeight) / static_cast<float>(t.Height) + vSize);
}
