// A fresh folder per test, removed afterwards, plus small file helpers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rt593::test {

class TempDir {
public:
    // mkdtemp replaces the XXXXXX in the string's own buffer and creates a folder under that
    // unique name; path_ is built from the returned pointer.
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rt593-files-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    // Gives the owner full rights on the folder first, so a test that made it read-only cannot
    // stop its removal. The error_code overloads report failure through ec instead of throwing
    // from the destructor.
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // Not copyable, so no two objects remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Returns the whole file as bytes; a file that cannot be opened gives an empty vector.
inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole file as text (bytes as they are); "" when it cannot be read.
inline std::string read_text(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes any container with data() and size(), such as a std::string or a byte vector, and replaces
// the file's contents.
template <typename Bytes>
void write_bytes(const std::filesystem::path& p, const Bytes& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lists only the names directly in the folder, in the iterator's order, which is unspecified and
// not sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

}  // namespace rt593::test
