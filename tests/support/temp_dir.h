// A fresh folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace rummy::testing {

class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        // The name joins two random_device draws under the system temporary folder, making a clash
        // between tests running side by side unlikely.
        path_ = std::filesystem::temp_directory_path() /
                ("rummy-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    // Owner permissions are added first so a folder a test made unwritable can still be emptied;
    // the error_code overloads keep the destructor from throwing.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // Not copyable, so only one object removes the folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::string readWhole(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeWhole(const std::filesystem::path& p, const std::string& content) {
    // Binary mode with trunc writes the bytes exactly, CR LF included, and replaces any earlier
    // content.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace rummy::testing
