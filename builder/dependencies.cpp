#include "dependencies.h"

#include "builder_state.h"
#include "paths.h"

namespace quorvel::builder {

std::string InfoFilePath() { return WithExtension(State().CurrentTestPath, ".ini"); }

void WriteInfoFile() {}

}  // namespace quorvel::builder
