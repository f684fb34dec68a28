#pragma once
// A temporary working folder and file reading for tests of every layer.
#include <filesystem>
#include <string>
#include <vector>

namespace vdx::test {

// A temporary folder that is the current directory while it lives.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& content) const;

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The bytes of a file ("" when it cannot be read) and the sorted names in a folder.
std::string fileContent(const std::filesystem::path& path);
std::vector<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace vdx::test
