// Small helpers shared by the fuzz targets: taking typed values from the input, and a
// scratch file each target writes its input to before reading it as the programs do.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace quorvel::fuzz {

// Takes values from the front of the input; past its end every value is zero.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::int16_t Int16() {
        const unsigned lo = Byte();
        const unsigned hi = Byte();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    // At most `n` bytes (all that is left when fewer).
    std::string Bytes(std::size_t n) {
        const std::size_t take = n < size_ - pos_ ? n : size_ - pos_;
        std::string out(reinterpret_cast<const char*>(data_ + pos_), take);
        pos_ += take;
        return out;
    }
    // A text whose length is the next byte.
    std::string ShortText() { return Bytes(Byte()); }
    std::string Rest() { return Bytes(size_ - pos_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Stops the run with a message libFuzzer shows with the input that caused it.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}
inline void Check(bool holds, const char* what) {
    if (!holds) Fail(what);
}

// A folder of this process's own, made once and removed with its files at exit.
// Targets write only files directly in it, each under one fixed name.
inline const std::string& ScratchFolder() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string* folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvel-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder");
        return new std::string(pattern);
    }();
    return *folder;
}

inline std::string& ScratchName() {
    static std::string* name = new std::string;
    return *name;
}

inline void RemoveScratch() {
    if (!ScratchName().empty()) unlink((ScratchFolder() + "/" + ScratchName()).c_str());
    rmdir(ScratchFolder().c_str());
}

// Replaces the file `name` in the scratch folder with `bytes`; returns its path.
inline std::string WriteScratchFile(const std::string& name, const std::string& bytes) {
    if (ScratchName().empty()) {
        ScratchName() = name;
        std::atexit(RemoveScratch);
    }
    if (ScratchName() != name) Fail("one scratch file name per target");
    const std::string path = ScratchFolder() + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) Fail("cannot write the scratch file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) Fail("cannot write the scratch file");
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    return path;
}

}  // namespace quorvel::fuzz
