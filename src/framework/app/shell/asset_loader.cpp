// The asset-folder loader and the Tavrin fallback. Confinement is lexical:
// a URL's normal form is compared with the folder's, so ".." cannot climb
// out while symbolic links inside a folder still work.
#include "app/shell/asset_loader.hpp"

#include "orvaneui/tavrin.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orvaneui::detail {
namespace {

namespace fs = std::filesystem;

// Whether the normal form `path` names something strictly below `folder`
// (also a normal form): not the folder itself, not beside or above it.
// Normal forms compare as text: separators are single, "." is gone and ".."
// is only ever leading, so what follows the folder's text must not climb.
bool lexically_inside(const fs::path& path, const fs::path& folder) {
    std::string_view rest = path.native();
    std::string_view prefix = folder.native();
    if (prefix != ".") {
        if (prefix.ends_with('/')) prefix.remove_suffix(1); // "a/", and "/" itself
        if (!rest.starts_with(prefix) || rest.size() <= prefix.size() || rest[prefix.size()] != '/') return false;
        rest.remove_prefix(prefix.size() + 1);
    } else if (rest.starts_with('/')) {
        return false;
    }
    return !rest.empty() && rest != "." && rest != ".." && !rest.starts_with("../");
}

// An absolute URL is served only from inside one of the folders, taken
// against the working directory of the moment, as relative reads are.
std::string read_absolute(const fs::path& url, const std::vector<fs::path>& folders) {
    const fs::path normal = url.lexically_normal();
    for (const fs::path& folder : folders) {
        std::error_code error;
        const fs::path absolute = fs::absolute(folder, error);
        if (!error && lexically_inside(normal, absolute.lexically_normal())) return read_file(normal);
    }
    return {};
}

std::string read_relative(const fs::path& url, const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        const fs::path joined = (folder / url).lexically_normal();
        if (!lexically_inside(joined, folder)) continue;
        std::string bytes = read_file(joined);
        if (!bytes.empty()) return bytes;
    }
    return {};
}

} // namespace

bool local_asset_url(std::string_view url) {
    return !url.empty() && url.find("://") == std::string_view::npos && !url.starts_with("data:");
}

std::string read_file(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer on the UI thread.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    struct stat info {};
    std::string bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && std::uint64_t(info.st_size) <= kMaxAssetFileBytes) {
        // The size may change under us: read to the end, never past the cap.
        bytes.resize(std::size_t(info.st_size));
        std::size_t got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() > kMaxAssetFileBytes) break;
                bytes.resize(std::min<std::size_t>(bytes.size() + 4096, kMaxAssetFileBytes + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += std::size_t(n);
        }
        bytes.resize(got > kMaxAssetFileBytes ? 0 : got);
    }
    ::close(fd);
    return bytes;
}

ResourceLoader make_asset_resource_loader(std::vector<std::string> folders) {
    if (folders.empty()) folders.emplace_back(".");
    // Normal forms once; an empty folder is the working directory, as a join
    // with it reads.
    std::vector<fs::path> normal;
    normal.reserve(folders.size());
    for (const std::string& folder : folders) {
        fs::path form = fs::path(folder).lexically_normal();
        normal.push_back(form.empty() ? fs::path(".") : std::move(form));
    }
    return [folders = std::move(normal)](std::string_view url) -> std::string {
        if (!local_asset_url(url) || url.find('\0') != std::string_view::npos) return {};
        const fs::path path(url);
        return path.has_root_directory() ? read_absolute(path, folders) : read_relative(path, folders);
    };
}

ResourceLoader with_tavrin_fallback(ResourceLoader loader) {
    return [loader = std::move(loader)](std::string_view url) -> std::string {
        std::string bytes = loader(url);
        if (!bytes.empty()) return bytes;
        // The document asks for font sources as base + URL
        // ("frameworks/css/../fonts/x.ttf"); the files are stored by normal form.
        const fs::path key = fs::path(url).lexically_normal();
        if (!key.empty() && *key.begin() == "..") return {};
        return tavrin::load(key.generic_string());
    };
}

} // namespace orvaneui::detail
