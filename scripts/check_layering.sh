#!/usr/bin/env bash
# Fails when an include crosses the layering order, naming the file and the include.
#
# Order, lowest first: platform, foundation, rules, game, widgets, menus, table, app. A
# folder includes only itself and the folders beneath it; rules/ and game/ take from the
# platform only its random engine and clocks; the desktop backend (platform/desktop/) is
# seen only by programs and tests. tests/<folder> includes <folder> and beneath, the tests
# of those folders and tests/support; tests/support, bench/, fuzz/ and the tests of the
# programs (tests/app, tests/desktop) stand above every library.
set -euo pipefail
cd "$(dirname "$0")/.."

sources=(platform foundation rules game widgets menus table app bench fuzz tests)
present=()
for folder in "${sources[@]}"; do
  [ -d "$folder" ] && present+=("$folder")
done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
  --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "${present[@]}" |
  awk '
BEGIN {
  n = split("platform foundation rules game widgets menus table app", order, " ")
  for (i = 1; i <= n; ++i) level[order[i]] = i
  top = n
  failures = 0
}

function fail(message) {
  print file ":" line ": includes \"" target "\": " message
  ++failures
}

{
  # file:line:text, the text holding #include "target"
  first = index($0, ":")
  file = substr($0, 1, first - 1)
  rest = substr($0, first + 1)
  second = index(rest, ":")
  line = substr(rest, 1, second - 1)
  text = substr(rest, second + 1)
  sub(/^[^"]*"/, "", text)
  target = text
  sub(/".*$/, "", target)

  split(file, from, "/")
  parts = split(target, to, "/")
  if (parts < 2) next  # not a path from the repo root

  # What the including file is and how high it stands.
  kind = ""
  if (from[1] in level) {
    kind = "library"; rank = level[from[1]]; where = from[1] "/"
  } else if (from[1] == "bench" || from[1] == "fuzz") {
    kind = "program"; rank = top; where = from[1] "/"
  } else if (from[1] == "tests") {
    where = "tests/" from[2] "/"
    if (from[2] == "support") { kind = "support"; rank = top }
    else if (from[2] == "app" || from[2] == "desktop") { kind = "test"; rank = top }
    else if (from[2] in level) { kind = "test"; rank = level[from[2]] }
    else { fail("tests/" from[2] " is not in the layering order"); next }
  } else {
    next
  }

  if (to[1] in level) {
    if (level[to[1]] > rank) {
      fail(to[1] "/ stands above " where)
    } else if (kind == "library" && (from[1] == "rules" || from[1] == "game") &&
               to[1] == "platform" && target != "platform/Clock.h" &&
               target != "platform/RandomEngine.h") {
      fail(from[1] "/ takes from the platform only its random engine and clocks")
    } else if (to[1] == "platform" && to[2] == "desktop" && parts > 2 && kind == "library" &&
               !(from[1] == "app" || (from[1] == "platform" && from[2] == "desktop"))) {
      fail("the desktop backend is seen only by programs and tests")
    }
  } else if (to[1] == "bench" || to[1] == "fuzz") {
    if (from[1] != to[1]) fail(to[1] "/ is included only from " to[1] "/")
  } else if (to[1] == "tests") {
    if (kind == "library") {
      fail("a library never includes tests")
    } else if (to[2] == "support") {
      # every test, benchmark and fuzz target may use the shared fixtures
    } else if (kind != "test") {
      fail("only tests include the tests of a folder")
    } else if (to[2] in level) {
      if (level[to[2]] > rank) fail("tests/" to[2] "/ stands above " where)
    } else if (rank != top) {
      fail("tests/" to[2] "/ stands above " where)
    }
  }
}

END {
  if (failures > 0) {
    print failures " include(s) cross the layering order" > "/dev/stderr"
    exit 1
  }
}
'
echo "layering: every include follows the order"
