#include "test_conversion.h"

namespace quorvel {
}  // namespace quorvel
