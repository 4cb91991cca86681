// Result of a file operation: success, or a message that names the failure, with the
// cause the system gave and what the failure left behind.
#pragma once

#include <string>

namespace quorvel {

// The `error` of a failure whose name holds no regular file (a pipe, a device, a
// socket): no system error fits it. CauseOf counts it as refused access.
constexpr int kNotRegularFileError = -1;

struct IoStatus {
    bool ok = true;
    // What went wrong, with the path; empty on success, except with `unflushed`, where it
    // tells why the folder could not be flushed.
    std::string message;
    // The system's error number (errno) of the failure (or, with `unflushed`, of the
    // folder's flush); 0 when the failure is no system error (a refused record number,
    // a file too long); kNotRegularFileError for a name that holds no regular file.
    int error = 0;
    // Success, but the folder could not be flushed (or closed) after the new file was
    // renamed into place: the change is there for every reader, but a power cut may
    // still undo it.
    bool unflushed = false;
    // Failure, and the file changed in place could not be put back as it was: it may
    // hold part of the change. The message and error are those of the first failure.
    bool restoreFailed = false;

    static IoStatus Success() { return {}; }
    static IoStatus Failure(std::string why, int error = 0) {
        IoStatus st;
        st.ok = false;
        st.message = std::move(why);
        st.error = error;
        return st;
    }
    explicit operator bool() const { return ok; }
};

// What a failure means for the user, who can act on each differently.
enum class FailureCause {
    Denied,     // no permission, a read-only file or file system, a name that is no file
    DiskFull,   // no space left, a quota or a file size limit reached
    DiskError,  // anything else: the disk or the file system failed
};

// EACCES, EPERM, EROFS, ETXTBSY, EISDIR and a name that holds no regular file are
// Denied; ENOSPC, EDQUOT and EFBIG DiskFull; every other error, and none, DiskError.
FailureCause CauseOf(const IoStatus& status);

}  // namespace quorvel
