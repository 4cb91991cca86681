#!/usr/bin/env bash
# Seeds the run folder (the programs' working folder under the build tree) from the
# built sample folder. Sample files are refreshed; score logs and anything else a
# user made there are kept.
set -euo pipefail
build=${1:?usage: seed-run-folder.sh BUILD_DIR}
mkdir -p "$build/run"
cp -R "$build/sample-folder/." "$build/run/"
# The builder starts the presenter from its working folder: put it there.
ln -sfn ../presenter/present "$build/run/present"
