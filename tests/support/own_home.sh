#!/usr/bin/env bash
# Runs a test program with a home folder of its own, empty at the start and removed at the
# end, so no setting the program remembers comes from the user's files or outlives the test.
#   tests/support/own_home.sh <program> [arguments...]
set -uo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" "$@"
