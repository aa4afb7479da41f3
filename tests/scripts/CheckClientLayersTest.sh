#!/usr/bin/env bash
# Plants small trees and runs the client layer check over them: each case says whether the check
# must pass and, when it fails, a text its report must hold.
set -uo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

plant() {  # a tree with a model module, a command module and a platform layer, all pointing down
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/client/modules/data" "$work/tree/src/client/modules/cmd" \
           "$work/tree/src/client/project" "$work/tree/src/platform/codec"
  printf '#include "modules/data/Model.h"\n' > "$work/tree/src/client/modules/cmd/Command.cpp"
  printf '#include "modules/cmd/Command.h"\n' > "$work/tree/src/client/project/App.cpp"
  printf '#include "codec/Codec.h"\n' > "$work/tree/src/platform/codec/Codec.cpp"
  printf '#include <string>\n' > "$work/tree/src/client/modules/data/Model.cpp"
}

expect() {  # name, pass|fail, text the report must hold
  local out rc
  out=$("$check" "$work/tree" 2>&1)
  rc=$?
  if { [ "$2" = pass ] && [ $rc -ne 0 ]; } || { [ "$2" = fail ] && [ $rc -eq 0 ]; } ||
     ! grep -qF -- "$3" <<<"$out"; then
    echo "FAILED: $1 (wanted $2 with '$3', got exit $rc):"
    echo "$out"
    failures=$((failures + 1))
  fi
}

plant
expect "a tree whose includes point down" pass "every include points down"

plant
printf '#include "modules/cmd/FindText.h"\n' >> "$work/tree/src/client/modules/data/Model.cpp"
expect "the model including a command" fail "src/client/modules/data/Model.cpp:2 includes cmd/, which lies above data/"

plant
printf '  #  include "project/App.h"\n' > "$work/tree/src/client/modules/cmd/Late.h"
expect "a command including the application, spaced" fail "modules/cmd/Late.h:1 includes project/"

plant
printf '#include "modules/data/Model.h"\n' >> "$work/tree/src/platform/codec/Codec.cpp"
expect "a platform layer including the program" fail "src/platform/codec/Codec.cpp includes the program (modules/data/Model.h)"

plant
mkdir -p "$work/tree/src/client/modules/newthing"
expect "a module missing from the table" fail "module newthing is not in the layer list"

[ $failures -eq 0 ] && echo "client layer check: every case as expected"
exit $failures
