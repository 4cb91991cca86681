/*
 * Sorts a failure's error number into one of three causes the user acts on; 0 and any number not
 * listed count as DiskError.
 */
#include "io_status.h"

#include <cerrno>

namespace quorvel {

FailureCause CauseOf(const IoStatus& status) {
    switch (status.error) {
    case kNotRegularFileError:
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
        return FailureCause::Denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FailureCause::DiskFull;
    default:
        return FailureCause::DiskError;
    }
}

}  // namespace quorvel
