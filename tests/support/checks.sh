# The checks the shell tests share, written so that a tool's failure fails the test and is never
# read as an answer: fail ends the test from inside $(...) as well, and the comparisons refuse
# what is not a number. Sourced by the tests' libraries (bash).

# A subshell's fail asks the test's own shell to end, with the failure's status.
trap 'exit 1' USR1

# fail MESSAGE: ends the test. Inside a command substitution or a pipeline, exit alone would
# end only that subshell, and its caller could take the silence for an answer ("no window",
# "no difference"); so the test's own shell is asked to end too, which it does as soon as the
# command it runs has ended.
fail() {
  echo "FAIL: $*" >&2
  [ "$BASHPID" = "$$" ] || kill -USR1 "$$" 2>/dev/null
  exit 1
}

# is_number TEXT: true when TEXT is a decimal number, as the measuring tools print them.
is_number() {
  [[ $1 =~ ^-?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$ ]]
}

# below A B: true when the number A is less than B. Anything else than two numbers, such as
# the empty answer of a tool that failed, fails the test.
below() {
  is_number "$1" && is_number "$2" || fail "below: '$1' and '$2' are not both numbers"
  awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 < b + 0) }'
}

# has_line PATTERN FILE: whether FILE has a line matching the extended regular expression, as
# grep -E answers it; a file grep can't read fails the test rather than reading as "no".
has_line() {
  local status=0
  grep -Eq -- "$1" "$2" || status=$?
  [ "$status" -le 1 ] || fail "grep could not read $2"
  return "$status"
}

# measured COMMAND...: prints the number the ImageMagick command prints; fails the test when
# the command fails or prints something else.
measured() {
  local value
  value=$("$@") && is_number "$value" || fail "no measurement from $*: '${value:-}'"
  echo "$value"
}

# differing_pixels A B: how many pixels differ between the two images, exactly (no fuzz).
differing_pixels() {
  local answer status=0
  answer=$(compare -metric AE "$1" "$2" null: 2>&1) || status=$?
  # compare ends with 0 for alike images, 1 for different ones, and 2 when it failed.
  [ "$status" -le 1 ] && is_number "${answer%% *}" ||
    fail "compare could not compare $1 with $2: $answer"
  echo "${answer%% *}"
}

# expected ABILITY: whether the machine running the tests is declared to offer ABILITY (one of
# the words of HTMLMEMO_EXPECTED, which CI sets for the machines it runs on).
expected() {
  [[ " ${HTMLMEMO_EXPECTED:-} " == *" $1 "* ]]
}

# skip_or_fail ABILITY REASON: ends a test that can't run here for want of ABILITY: as failed
# where the machine is declared to offer it, else as skipped (exit code 77), saying why.
skip_or_fail() {
  expected "$1" && fail "this machine is declared to offer $1, but $2"
  echo "SKIP: $2"
  exit 77
}
