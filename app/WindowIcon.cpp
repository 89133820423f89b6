// WindowIcon.cpp -- finding and reading the window icon (libpng's simplified reader).
#include "app/WindowIcon.h"

#include "engine/types/Utf8Path.h"
#include "platform/window/HostWindow.h"

#include <png.h>

#include <system_error>

namespace fs = std::filesystem;

// Returns the first of three candidate places that holds a regular file, so their order is the
// preference. The error-code overload makes an unreadable place count as absent instead of
// throwing, and normalising turns "share/velmora/../icons" into "share/icons".
fs::path WindowIconFile(const fs::path& dataFolder) {
    const fs::path icon = fs::path("icons") / "hicolor" / "64x64" / "apps" / "velmora.png";
    std::error_code ec;
    for (const fs::path& file :
         {dataFolder / icon, dataFolder / ".." / icon, dataFolder / ".." / ".." / icon})
        if (fs::is_regular_file(file, ec)) return file.lexically_normal();
    return {};
}

bool LoadIconPixels(const fs::path& file, TIconPixels& icon) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, Utf8FromPath(file).c_str())) return false;
    // An icon is small; anything larger is not ours.
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        png_image_free(&image);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which depends on it: 64 x 64 pixels at 4 bytes
    // need 16384.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The caller's icon is changed only after the whole read succeeded.
    icon.Width = static_cast<int>(image.width);
    icon.Height = static_cast<int>(image.height);
    icon.Rgba = std::move(pixels);
    return true;
}

void SetWindowIcon(THostWindow& window) {
    std::error_code ec;
    const fs::path file = WindowIconFile(fs::current_path(ec));
    TIconPixels icon;
    // The pixels belong to the local icon and are gone once this function returns.
    if (!file.empty() && LoadIconPixels(file, icon))
        window.SetIcon(icon.Width, icon.Height, icon.Rgba.data());
}
