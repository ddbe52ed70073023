// catalog_files.h: catalog images and a temporary program drawer for tests.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct CatalogString {
    uint32_t number;
    std::string bytes;
};

inline void PutBE32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
}

// One IFF chunk with its pad byte.
inline std::string Chunk(const char *id, const std::string &data)
{
    std::string out(id, 4);
    PutBE32(out, uint32_t(data.size()));
    out += data;
    if (data.size() & 1) out += '\0';
    return out;
}

inline std::string Form(const char *type, const std::string &chunks)
{
    return Chunk("FORM", std::string(type, 4) + chunks);
}

// The STRS chunk's data: number, length, bytes, zeros up to a multiple of 4.
inline std::string Strings(const std::vector<CatalogString> &strings)
{
    std::string out;
    for (const CatalogString &s : strings) {
        PutBE32(out, s.number);
        PutBE32(out, uint32_t(s.bytes.size()));
        out += s.bytes;
        out.append((4 - s.bytes.size() % 4) % 4, '\0');
    }
    return out;
}

inline std::string CatalogImage(const std::vector<CatalogString> &strings,
                                const std::string &version = "$VER: QVEditor.catalog 2.0 (1.2.2003)")
{
    return Form("CTLG", Chunk("FVER", version + '\0') + Chunk("LANG", std::string("deutsch") + '\0') +
                            Chunk("CSET", std::string(32, '\0')) + Chunk("STRS", Strings(strings)));
}

// A program drawer of its own for the test: made, entered, and on the way out left
// and removed, the previous current directory restored.
class TempDrawer : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = std::filesystem::current_path();
        char name[] = "/tmp/qve-drawer-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Writes Catalogs/<language>/<name> (relative path given as it stands).
    void WriteFile(const std::string &path, const std::string &bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void WriteCatalog(const std::string &language, const std::string &bytes,
                      const std::string &name = "QVEditor.catalog")
    {
        WriteFile("Catalogs/" + language + "/" + name, bytes);
    }

    std::filesystem::path old_, dir_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const char *value) : name_(name)
    {
        if (const char *old = std::getenv(name)) { had_ = true; old_ = old; }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};
