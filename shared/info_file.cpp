#include "info_file.h"

namespace quorvel {
}  // namespace quorvel
