// Result of a file operation: success, or a message that names the failure.
#pragma once

#include <string>

namespace quorvel {

struct IoStatus {
    bool ok = true;
    std::string message;  // empty on success; otherwise what went wrong, with the path

    static IoStatus Success() { return {}; }
    static IoStatus Failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace quorvel
