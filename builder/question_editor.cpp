/*
 * Builds the messages shown when saving a test fails or the disk does not confirm a save, and
 * works out how many characters a field of a given width keeps once encryption adds its overhead.
 */
#include "question_editor.h"

#include <cerrno>

#include "field_cipher.h"

namespace quorvel::builder {

namespace {

constexpr int kCipherOverhead = 3;  // marker + the last two characters again

}  // namespace

// A missing file or folder takes precedence over any other cause; otherwise restoreFailed decides
// between saying the test is unchanged and asking for `part` to be saved again.
std::string SaveFailureMessage(const IoStatus& status, const std::string& part) {
    if (status.error == ENOENT || status.error == ENOTDIR) return kTestMissingMessage;
    const FailureCause cause = CauseOf(status);
    if (!status.restoreFailed) {
        if (cause == FailureCause::Denied) return kWriteDeniedMessage;
        return std::string(cause == FailureCause::DiskFull ? "The disk is full." : "The disk reported an error.") +
               "\nThe test is as it was.";
    }
    const char* what = cause == FailureCause::DiskFull ? "The disk is full."
                       : cause == FailureCause::Denied ? "Access to change this test file was denied by your OS."
                                                       : "The disk reported an error.";
    return std::string(what) + "\nSave " + part + " again before the test is used.";
}

std::string UnflushedWarning(const std::string& change) {
    return change + ", but the disk did not confirm that it is stored for good.\n"
                    "The change may not survive a power cut.";
}

// E.g. width 40 keeps 37 characters when encrypted and 40 when not.
int KeptLength(std::size_t width, bool encrypted) {
    const int w = static_cast<int>(width);
    return encrypted ? w - kCipherOverhead : w;
}

}  // namespace quorvel::builder
