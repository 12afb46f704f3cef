# What a test script found, on stdout and in a findings file: `fail` counts a failed check in
# $failures, `note` reports, `phase` notes the seconds since the last phase.
#   . scripts/lib/findings.sh test-windows "$out/findings.txt"
findings_name=$1
findings_file=$2
failures=0
fail() {
  echo "$findings_name: FAIL: $*" | tee -a "$findings_file"
  failures=$((failures + 1))
}
note() { echo "$findings_name: $*" | tee -a "$findings_file"; }
phase_start=$SECONDS
phase() {
  note "$1 ($((SECONDS - phase_start)) s)"
  phase_start=$SECONDS
}
