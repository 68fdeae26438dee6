// Internal to the POSIX file system seam: what FileSystemPosix.cpp needs of
// FileAttributesPosix.cpp besides the seam's own functions.
#pragma once

#include <filesystem>

namespace kelvadrin::os {

// A file that Windows marks read-only on NTFS through ntfs-3g, which lets
// root write it: refused as the Windows build refuses it.
[[nodiscard]] bool marked_read_only(const std::filesystem::path& name) noexcept;

} // namespace kelvadrin::os
