// The process-wide table of mapped font files.
#include "paint/font_file_map.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace orvaneui::detail {

namespace {

std::span<const std::uint8_t> map_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    void* data = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        data = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED) return {};
    return {static_cast<const std::uint8_t*>(data), std::size_t(st.st_size)};
}

} // namespace

std::span<const std::uint8_t> mapped_font_file(std::string_view path) {
    // Never unmapped: NanoVG contexts borrow the bytes for their lifetime,
    // and the table only ever holds the system font paths.
    static std::mutex lock;
    static std::unordered_map<std::string, std::span<const std::uint8_t>> files;
    const std::lock_guard<std::mutex> guard(lock);
    std::string key(path);
    if (auto found = files.find(key); found != files.end()) return found->second;
    const std::span<const std::uint8_t> bytes = map_file(key);
    files.emplace(std::move(key), bytes);
    return bytes;
}

} // namespace orvaneui::detail
