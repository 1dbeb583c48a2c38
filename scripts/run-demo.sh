#!/usr/bin/env bash
# Installs what is missing, builds Quindle and starts it on the demo player database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/deps.sh"
quindle_install_missing
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build"
cd "$root/demo"
exec "$root/build/app/quindle"
