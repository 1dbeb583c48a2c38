#!/usr/bin/env bash
# Installs what is missing, builds Quindle and starts it on the demo player database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
quindle_install_missing
cd "$root"
cmake --preset default
cmake --build --preset default
cd "$root/demo"
exec "$root/build/app/quindle"
