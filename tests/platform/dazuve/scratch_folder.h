// A private temporary folder for one test, removed with everything in it.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

namespace testsupport {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& prefix = L"scratch") {
        static std::atomic<unsigned> counter{0};
        wchar_t temp[MAX_PATH + 1] = L"";
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + prefix + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(counter++) + L"\\";
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { RemoveTree(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, with a trailing backslash.
    const std::wstring& path() const { return path_; }

    // Creates `relative` (and its parents) below the folder; answers its path
    // with a trailing backslash.
    std::wstring MakeFolder(const std::wstring& relative) const {
        std::wstring full = path_;
        for (size_t start = 0; start < relative.size();) {
            size_t end = relative.find(L'\\', start);
            if (end == std::wstring::npos) end = relative.size();
            full += relative.substr(start, end - start) + L"\\";
            CreateDirectoryW(full.c_str(), nullptr);
            start = end + 1;
        }
        return full;
    }

    // Writes `bytes` to `relative`; answers the file's path.
    std::wstring Write(const std::wstring& relative, const std::string& bytes) const {
        const std::wstring file = path_ + relative;
        HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            CloseHandle(h);
        }
        return file;
    }

    // Copies the file `from` to `relative`; answers the copy's path.
    std::wstring Copy(const std::wstring& from, const std::wstring& relative) const {
        const std::wstring to = path_ + relative;
        CopyFileW(from.c_str(), to.c_str(), FALSE);
        return to;
    }

    // Reads a file below the folder (empty when missing).
    std::string Read(const std::wstring& relative) const { return ReadFile(path_ + relative); }

    static std::string ReadFile(const std::wstring& file) {
        std::string out;
        HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return out;
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
        CloseHandle(h);
        return out;
    }

private:
    static void RemoveTree(const std::wstring& folder) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(folder + name + L"\\");
                else
                    DeleteFileW((folder + name).c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring path_;
};

// The folder of the running executable, with a trailing backslash.
inline std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH * 4] = L"";
    GetModuleFileNameW(nullptr, path, ARRAYSIZE(path));
    std::wstring p = path;
    return p.substr(0, p.find_last_of(L"\\/") + 1);
}

}  // namespace testsupport
