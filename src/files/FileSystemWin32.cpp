// The file system seam on Windows: wide names throughout.
#include "FileSystem.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvadrin::os {
namespace {

HANDLE native(const File& file) noexcept
{
    return reinterpret_cast<HANDLE>(file.handle());
}

File adopt(HANDLE handle) noexcept
{
    return File(handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle));
}

// Another program may hold a file for a moment (another save reading or
// checking it, a virus scanner, the search indexer): an open or a rename it
// blocks is tried again, for ten seconds at most. A rename over a file that
// is open fails as if it were not allowed.
template <class Attempt> bool again_while_held(const Attempt& attempt, bool renaming = false) noexcept
{
    const ULONGLONG until = GetTickCount64() + 10'000;
    for (;;) {
        if (attempt())
            return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || (renaming && error == ERROR_ACCESS_DENIED);
        if (!held || GetTickCount64() >= until) {
            SetLastError(error);
            return false;
        }
        Sleep(50);
    }
}

File open_file(const std::filesystem::path& name, DWORD access, DWORD share, DWORD disposition) noexcept
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    again_while_held([&] {
        handle
            = CreateFileW(name.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    return adopt(handle);
}

// Chunks that one ReadFile or WriteFile call takes.
constexpr std::size_t max_call = std::size_t{1} << 30;

// Opened only to ask about the file: any program may hold it meanwhile.
File open_to_ask(const std::filesystem::path& name) noexcept
{
    return adopt(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

wchar_t upper(wchar_t c) noexcept
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Temporary files to remove should the console end the program; the
// console's handler runs on a thread of its own.
std::mutex interrupt_mutex;
std::vector<std::wstring>* interrupt_names = nullptr;
// The temporary files still open, which no name can remove (they are not
// shared): each is marked through its handle, and goes when it closes.
std::vector<std::pair<std::wstring, HANDLE>>* open_temporaries = nullptr;

// Under interrupt_mutex.
HANDLE open_handle_of(const std::wstring& name) noexcept
{
    if (open_temporaries != nullptr) {
        for (const auto& [open_name, handle] : *open_temporaries) {
            if (open_name == name)
                return handle;
        }
    }
    return INVALID_HANDLE_VALUE;
}

BOOL WINAPI remove_and_end(DWORD) noexcept
{
    const std::lock_guard lock(interrupt_mutex);
    if (interrupt_names == nullptr)
        return FALSE;
    for (const std::wstring& name : *interrupt_names) {
        const HANDLE open = open_handle_of(name);
        FILE_DISPOSITION_INFO remove{TRUE};
        if (open == INVALID_HANDLE_VALUE
            || !SetFileInformationByHandle(open, FileDispositionInfo, &remove, sizeof remove))
            DeleteFileW(name.c_str());
    }
    return FALSE; // and on to the system's handler, which ends the program
}

// ".map.con.kelvadrin-lock" beside the script: what it is, should it ever
// be seen; cut where a long name would leave no room for its tail.
std::filesystem::path lock_name(const std::filesystem::path& name)
{
    constexpr std::wstring_view tail = L".kelvadrin-lock";
    constexpr std::size_t longest = 255 - 1 - tail.size();
    std::wstring file = name.filename().native();
    if (file.size() > longest) {
        std::size_t size = longest;
        while (size > 0 && file[size] >= 0xDC00 && file[size] <= 0xDFFF)
            --size; // not between the halves of a pair
        file.resize(size);
    }
    return name.parent_path() / (L"." + file + std::wstring(tail));
}

} // namespace

Kind kind_of(const std::filesystem::path& name) noexcept
{
    // Devices such as NUL or COM1 are told by their type once open.
    const File any = open_to_ask(name);
    if (!any.is_open() && GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
        return Kind::loop;
    if (any.is_open() && GetFileType(native(any)) != FILE_TYPE_DISK)
        return Kind::other;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Kind::missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::folder : Kind::regular;
}

bool is_device_name(const std::filesystem::path& name) noexcept
{
    // The system's device names stand for the device with any extension
    // ("aux.con"), in any case, and with blanks before the dot.
    std::wstring stem = name.filename().native();
    stem = stem.substr(0, stem.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(), upper);
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"CONIN$" || stem == L"CONOUT$")
        return true;
    // COM1 to COM9 and LPT1 to LPT9, and with the superscript digits 1, 2, 3.
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT"))
        && ((stem[3] >= L'1' && stem[3] <= L'9') || stem[3] == L'\u00B9' || stem[3] == L'\u00B2'
            || stem[3] == L'\u00B3');
}

std::int64_t File::read(char* data, std::size_t size) noexcept
{
    DWORD got = 0;
    if (!ReadFile(native(*this), data, static_cast<DWORD>(std::min(size, max_call)), &got, nullptr))
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1; // a pipe whose writer is done
    return got;
}

bool File::write(const char* data, std::size_t size) noexcept
{
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(native(*this), data, static_cast<DWORD>(std::min(size, max_call)), &written, nullptr)
            || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Windows runs the reads of one synchronous handle one after the other, so
// this only reads in the right place.
std::int64_t File::read_at(char* data, std::size_t size, std::uint64_t offset) noexcept
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(native(*this), data, static_cast<DWORD>(std::min(size, max_call)), &got, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

bool File::seek(std::uint64_t offset) noexcept
{
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(native(*this), to, nullptr, FILE_BEGIN) != 0;
}

bool File::flush_to_disk() noexcept
{
    return FlushFileBuffers(native(*this)) != 0;
}

bool File::close() noexcept
{
    if (handle_ == -1)
        return true;
    {
        const std::lock_guard lock(interrupt_mutex);
        if (open_temporaries != nullptr)
            std::erase_if(
                *open_temporaries, [this](const auto& open) { return open.second == native(*this); });
    }
    const BOOL closed = CloseHandle(native(*this));
    handle_ = -1;
    return closed != 0;
}

std::optional<FileIdentity> File::identity() const noexcept
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(native(*this), &information))
        return std::nullopt;
    FileIdentity identity;
    identity.device = information.dwVolumeSerialNumber;
    identity.file = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    identity.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    identity.modified
        = static_cast<std::int64_t>((std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32)
            | information.ftLastWriteTime.dwLowDateTime);
    identity.folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return identity;
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& name) noexcept
{
    const File file = open_to_ask(name);
    return file.is_open() ? file.identity() : std::nullopt;
}

File open_to_read(const std::filesystem::path& name) noexcept
{
    return open_file(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

File open_to_write(const std::filesystem::path& name, bool truncate) noexcept
{
    // Refused outright, as an administrator (or wine's root) might otherwise
    // write it.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    // TRUNCATE_EXISTING fails on devices, which have nothing to empty.
    File file = open_file(name, GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, OPEN_EXISTING);
    if (truncate && file.is_open() && GetFileType(native(file)) == FILE_TYPE_DISK
        && !SetEndOfFile(native(file)))
        return {};
    return file;
}

// Its security is the folder's until copy_attributes gives it the old
// file's; no other program may open or remove it meanwhile, and its name is
// hidden. Opened so that an interrupt can remove it while it is open.
File create_new(const std::filesystem::path& name, bool, Creation& creation) noexcept
{
    File file = adopt(CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr));
    if (file.is_open()) {
        creation = Creation::made;
        const std::lock_guard lock(interrupt_mutex);
        try {
            if (open_temporaries == nullptr)
                open_temporaries = new std::vector<std::pair<std::wstring, HANDLE>>; // as long as the handler
            open_temporaries->emplace_back(name.native(), native(file));
        } catch (const std::bad_alloc&) {
        }
        return file;
    }
    switch (GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        creation = Creation::taken;
        break;
    case ERROR_ACCESS_DENIED:
        creation = Creation::denied;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
        creation = Creation::too_long;
        break;
    default:
        creation = Creation::failed;
    }
    return file;
}

File create_unnamed(const std::filesystem::path&, bool, Creation& creation) noexcept
{
    creation = Creation::failed;
    return {};
}

Creation name_unnamed(const File&, const std::filesystem::path&) noexcept
{
    return Creation::failed;
}

bool lets_files_be_replaced(const std::filesystem::path&) noexcept
{
    return true;
}

// The access list as the old file has it, protected from the folder's or
// taking what the folder passes on as the old one did, and the time it was
// made; its attributes come with the replace. A file system that keeps no
// access lists (FAT) has none to give.
bool copy_attributes(File& file, const std::filesystem::path& model) noexcept
{
    WIN32_FILE_ATTRIBUTE_DATA times{};
    if (GetFileAttributesExW(model.c_str(), GetFileExInfoStandard, &times))
        SetFileTime(native(file), &times.ftCreationTime, nullptr, nullptr);
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR security = nullptr;
    if (GetNamedSecurityInfoW(model.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
            &list, nullptr, &security)
        != ERROR_SUCCESS)
        return true;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(security, &control, &revision);
    const SECURITY_INFORMATION which = DACL_SECURITY_INFORMATION
        | ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                              : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD set = SetSecurityInfo(native(file), SE_FILE_OBJECT, which, nullptr, nullptr, list, nullptr);
    LocalFree(security);
    return set == ERROR_SUCCESS;
}

// One rename over the old file: the name never goes missing, as it would
// between the steps of ReplaceFileW (the old file moved away, then the new
// one in).
bool replace(const std::filesystem::path& source, const std::filesystem::path& target) noexcept
{
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    // The temporary file is hidden; the text it carries takes the old file's
    // attributes, or none for a new file.
    SetFileAttributesW(
        source.c_str(), attributes != INVALID_FILE_ATTRIBUTES ? attributes : FILE_ATTRIBUTE_NORMAL);
    return again_while_held(
        [&] {
            return MoveFileExW(
                       source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                != 0;
        },
        true);
}

bool move_to_free_name(const std::filesystem::path& source, const std::filesystem::path& target) noexcept
{
    SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_NORMAL);
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

// MOVEFILE_WRITE_THROUGH writes the new name through.
bool flush_folder(const std::filesystem::path&) noexcept
{
    return true;
}

// A lock on the script itself would keep every other program from reading
// it, and a script held open cannot be replaced: the lock is a hidden file
// beside it that no one else may open while it exists, and that the system
// removes with the last handle, however the program ends.
File hold_against_other_saves(const std::filesystem::path& name, bool& busy) noexcept
{
    busy = false;
    try {
        const std::filesystem::path lock = lock_name(name);
        File file = adopt(CreateFileW(lock.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file.is_open())
            return file;
        // Open elsewhere, or removed but not yet gone.
        const DWORD error = GetLastError();
        busy = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED
            || error == ERROR_DELETE_PENDING;
    } catch (const std::bad_alloc&) {
    }
    return {};
}

// Handles are not limited so.
OpenFileLimit raise_open_file_limit(std::size_t wanted) noexcept
{
    return {wanted, 0};
}

void restore_open_file_limit(const OpenFileLimit&) noexcept { }

void remove(const std::filesystem::path& name) noexcept
{
    DeleteFileW(name.c_str());
}

Cause last_cause() noexcept
{
    switch (GetLastError()) {
    case ERROR_WRITE_PROTECT:
        return Cause::read_only_file_system;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Cause::no_space;
    case ERROR_ACCESS_DENIED:
        return Cause::denied;
    default:
        return Cause::other;
    }
}

void remove_on_interrupt(const std::filesystem::path& name) noexcept
{
    const std::lock_guard lock(interrupt_mutex);
    try {
        if (interrupt_names == nullptr) {
            interrupt_names = new std::vector<std::wstring>; // lives as long as the handler
            SetConsoleCtrlHandler(remove_and_end, TRUE);
        }
        interrupt_names->push_back(name.native());
    } catch (const std::bad_alloc&) {
    }
}

void keep_on_interrupt(const std::filesystem::path& name) noexcept
{
    const std::lock_guard lock(interrupt_mutex);
    if (interrupt_names != nullptr)
        std::erase(*interrupt_names, name.native());
}

} // namespace kelvadrin::os
