#!/usr/bin/env bash
# The render farm against a real Slurm cluster: munged, slurmctld and slurmd on localhost as a
# one-node cluster (configuration, key, state, spool and logs in a scratch folder, ports of its
# own), every daemon stopped at the end, also after a failure or an interrupt.
#
# Through the scheduler it renders two seconds of the demo at 160x90 Low in four chunks and
# checks that the joined video equals one uninterrupted capture of the same span frame for frame
# (ffmpeg's per-frame hashes), that its sound is that span's, that a resume after deleting one
# chunk renders that chunk only, that damaged chunks are found, and that a render whose tasks
# fail ends the wait instead of leaving it hanging on a join that can never run.
#   FARM_TEST_BUILD_DIR  build directory holding bin/velorin-capture (default build)
#   FARM_TEST_FPS        whole frame rate of the two seconds (default 30)
#   FARM_TEST_LIMIT      seconds any one wait on the queue may take (default 1800)
#   FARM_TEST_KEEP=1     keep the scratch folder (cluster logs, chunks, videos) for a look
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${FARM_TEST_BUILD_DIR:-build}
FPS=${FARM_TEST_FPS:-30}
LIMIT=${FARM_TEST_LIMIT:-1800}
# A span across a cut, so the chunks after it start from the updates the earlier shot made.
FROM_MS=38000
TO_MS=40000
SPAN_SECONDS=$(((TO_MS - FROM_MS) / 1000))
SIZE=160x90
QUALITY=low
CHUNKS=4
FARM=$PWD/scripts/farm-render.sh
STARTED=$SECONDS

say() { echo "test-farm: $*"; }

fail() {
  echo "test-farm: FAILED: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run this as root: slurmd starts its job steps as root"
scripts/install-deps.sh test
[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target velorin-capture velorin_assets >/dev/null
CAPTURE=$(readlink -f "$BUILD/bin/velorin-capture")

# Munge wants every folder above its socket searchable by all, its key folder private.
scratch=$(mktemp -d /tmp/velorin-farm.XXXXXX)
chmod 755 "$scratch"
mkdir -p "$scratch/run" "$scratch/key" "$scratch/state" "$scratch/spool" "$scratch/log" "$scratch/work"
chmod 700 "$scratch/key"
daemons=()
child=""

# Long steps run in the background and are waited for, so that TERM or INT reaches the trap at
# once instead of after them.
run() {
  local code=0
  "$@" &
  child=$!
  wait "$child" || code=$?
  child=""
  return "$code"
}

# shellcheck disable=SC2317  # called by the EXIT trap
stop_daemons() {
  local status=$?
  set +e
  if [ -n "$child" ]; then
    kill -TERM "$child" 2>/dev/null
    wait "$child" 2>/dev/null
  fi
  # Jobs first, while the controller still answers; their processes are children of slurmd's
  # step daemons, not of this script.
  if [ ${#daemons[@]} -eq 3 ]; then
    scancel --quiet --full --user="$(id -un)" 2>/dev/null
    for _ in $(seq 30); do
      [ -z "$(squeue -h 2>/dev/null)" ] && break
      sleep 1
    done
  fi
  local pid i
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    pid=${daemons[$i]}
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  for pid in "${daemons[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      echo "test-farm: daemon $pid did not stop" >&2
      status=1
    fi
  done
  # A task outliving its step daemons still runs a command line inside the scratch folder, and
  # only this test starts those (the search's own grep matches too, and is gone when it ends).
  local leftovers command
  leftovers=$(grep -lsF "$scratch" /proc/[0-9]*/cmdline | cut -d/ -f3)
  for pid in $leftovers; do
    command=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") || continue
    [ -n "$command" ] || continue
    echo "test-farm: process $pid outlived the cluster: $command" >&2
    kill -KILL "$pid" 2>/dev/null
    status=1
  done
  if [ "$status" -ne 0 ]; then
    for log in "$scratch"/log/*.log; do
      [ -f "$log" ] && echo "--- $log" >&2 && tail -n 20 "$log" >&2
    done
  fi
  if [ "${FARM_TEST_KEEP:-0}" = 1 ]; then
    echo "test-farm: scratch folder kept: $scratch" >&2
  else
    rm -rf "$scratch"
  fi
  say "$( [ "$status" -eq 0 ] && echo passed || echo failed) in $((SECONDS - STARTED)) s; daemons stopped"
  exit "$status"
}
trap stop_daemons EXIT
trap 'exit 130' INT TERM

# ---------------------------------------------------------------------------------------------
# Without a cluster: the chunk plan and refusals before anything is queued.

# Prints "first-last" of every chunk the dry run plans, one a line.
planned_chunks() {
  "$FARM" submit --dry-run --out "$scratch/work/plan" --capture "$CAPTURE" "$@" 2>/dev/null |
    sed -n 's/^chunk [0-9]*: frames //p'
}

# The chunks must tile first..last without gaps or overlaps, sizes differing by at most one.
expect_tiling() {
  local what=$1 first=$2 last=$3
  shift 3
  local plan
  plan=$(planned_chunks "$@") || fail "$what: the dry run failed"
  printf '%s\n' "$plan" | awk -F- -v first="$first" -v last="$last" -v what="$what" '
    { if ($1 != next_frame) bad = bad " gap or overlap at " $1; next_frame = $2 + 1
      size = $2 - $1 + 1; if (NR == 1 || size < small) small = size; if (size > big) big = size }
    BEGIN { next_frame = first }
    END { if (next_frame != last + 1) bad = bad " ends at " next_frame - 1 " not " last
          if (big - small > 1) bad = bad " sizes " small " to " big
          if (bad != "") { print what ":" bad; exit 1 } }' || fail "$what: ${plan//$'\n'/ }"
}

expect_tiling "the test span" $((FROM_MS * FPS / 1000)) $((TO_MS * FPS / 1000 - 1)) \
  --fps "$FPS" --from "$FROM_MS" --to "$TO_MS" --chunks "$CHUNKS"
# The whole demo at an NTSC rate: frame k shows floor(k * 1001 / 30) ms, the last one below 177000.
expect_tiling "the whole demo at 30000/1001" 0 5304 --fps 30000/1001 --chunks 16
expect_tiling "seven frames in three chunks" 0 6 --fps 7 --to 1000 --chunks 3
expect_tiling "a chunk a frame" 3 5 --fps 10 --from 300 --to 600 --chunks 3

help=$("$FARM" --help) || fail "--help did not end with 0"
[[ $help == *"Examples:"*"submit --out"* ]] || fail "--help shows no examples: $help"

expect_refusal() {
  local mentions=$1
  shift
  local text code=0
  text=$("$FARM" submit --dry-run --out "$scratch/work/refused" --capture "$CAPTURE" "$@" 2>&1) || code=$?
  [ "$code" -eq 2 ] || fail "submit $* ended with $code, not 2: $text"
  [[ $text == *"$mentions"* ]] || fail "submit $*: '$text' does not mention '$mentions'"
}
expect_refusal "more chunks than the 3 frames" --fps 10 --from 300 --to 600 --chunks 4
expect_refusal "--chunks: '0'" --chunks 0
expect_refusal "ffv1 does not go into .mp4" --video joined.mp4
expect_refusal "past the end of the demo" --to 177001
expect_refusal "--fps: '0'" --fps 0
[ ! -e "$scratch/work/refused" ] || fail "a refused render left its folder behind"
say "chunk plans and refusals: ok"

# ---------------------------------------------------------------------------------------------
# The cluster.

port_is_free() {
  local hex
  hex=$(printf ':%04X ' "$1")
  ! cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | awk '{ print $2 " " }' | grep -q "$hex"
}

free_port() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 30000))
    if port_is_free "$port" && port_is_free $((port + 1)); then
      echo "$port"
      return
    fi
  done
  fail "no free port pair found"
}

head -c 1024 /dev/urandom >"$scratch/key/munge.key"
chmod 400 "$scratch/key/munge.key"
munged --foreground --key-file="$scratch/key/munge.key" --socket="$scratch/run/munge.socket" \
  --pid-file="$scratch/run/munged.pid" --seed-file="$scratch/key/munged.seed" >"$scratch/log/munged.log" 2>&1 &
daemons+=($!)
for _ in $(seq 50); do
  [ -S "$scratch/run/munge.socket" ] && break
  sleep 0.1
done
munge --socket="$scratch/run/munge.socket" --no-input | unmunge --socket="$scratch/run/munge.socket" >/dev/null ||
  fail "munged does not answer on its socket"

port=$(free_port)
host=$(hostname -s)
node=farmnode
cpus=$(nproc)
export SLURM_CONF=$scratch/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=velorinfarm
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$(id -un)
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$scratch/run/munge.socket
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/run/slurmctld.pid
SlurmdPidFile=$scratch/run/slurmd.pid
SlurmctldLogFile=$scratch/log/slurmctld.log
SlurmdLogFile=$scratch/log/slurmd.log
MailProg=/bin/true
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SwitchType=switch/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=1000 State=UNKNOWN
PartitionName=farm Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -f "$SLURM_CONF" >"$scratch/log/slurmctld.out" 2>&1 &
daemons+=($!)
slurmd -D -f "$SLURM_CONF" -N "$node" >"$scratch/log/slurmd.out" 2>&1 &
daemons+=($!)
for _ in $(seq 60); do
  [ "$(sinfo -h -n "$node" -o %T 2>/dev/null)" = idle ] && break
  sleep 1
done
[ "$(sinfo -h -n "$node" -o %T 2>/dev/null)" = idle ] || fail "the node did not come up idle: $(sinfo 2>&1)"
say "one-node cluster up on ports $port and $((port + 1)) with $cpus CPU(s)"

# status --wait on the render in DIR, for at most LIMIT seconds (default FARM_TEST_LIMIT).
wait_render() {
  local dir=$1 limit=${2:-$LIMIT} code=0
  run timeout "$limit" "$FARM" status "$dir" --wait --interval 2 || code=$?
  [ "$code" -ne 124 ] || fail "the render in $dir did not end within $limit s"
  return "$code"
}

# ---------------------------------------------------------------------------------------------
# Tasks that fail: the join can never run, and the wait must end and say so.

broken=$scratch/work/broken-capture
cat >"$broken" <<'EOF'
#!/bin/sh
# Accepts every request, then fails as a task would that lost its GL driver.
for a in "$@"; do [ "$a" = --check ] && exit 0; done
echo "broken capture" >&2
exit 1
EOF
chmod +x "$broken"
"$FARM" submit --out "$scratch/work/broken" --capture "$broken" --fps "$FPS" --from "$FROM_MS" --to "$TO_MS" \
  --chunks 2 --cpus-per-task 1 >/dev/null
code=0
status=$(wait_render "$scratch/work/broken" 120) || code=$?
[ "$code" -eq 1 ] || fail "status --wait of a failed render ended with $code, not 1: $status"
[[ $status == *"2 failed"* && $status == *"never runs"* ]] ||
  fail "status of a failed render does not report the failed chunks and the join that never runs: $status"
resumed=$("$FARM" resume "$scratch/work/broken" --dry-run 2>&1)
[[ $resumed == *"rendering again 2 of 2 chunk(s): 0-1"* ]] || fail "resume --dry-run of a failed render: $resumed"
"$FARM" cancel "$scratch/work/broken" >/dev/null
[ -z "$(squeue -h)" ] || fail "cancel left jobs in the queue: $(squeue)"
say "failed tasks: the wait ends, the failures are reported, the waiting join is cancelled: ok"

# ---------------------------------------------------------------------------------------------
# The render through the scheduler, and the same span in one process.

farm=$scratch/work/farm
render_start=$SECONDS
"$FARM" submit --out "$farm" --capture "$CAPTURE" --fps "$FPS" --from "$FROM_MS" --to "$TO_MS" --size "$SIZE" \
  --quality "$QUALITY" --chunks "$CHUNKS" --cpus-per-task 1
# While it renders, status names each running task's job, node and progress (loading takes
# seconds in every task, so polling finds one at it).
running=""
for _ in $(seq 240); do
  progress=$("$FARM" status "$farm" 2>&1) || true
  [[ $progress == *"$CHUNKS chunks: "* ]] || fail "status during the render printed no summary: $progress"
  running=$(grep -E "^  chunk [0-9]+ \(frames [0-9]+-[0-9]+\): running, job [0-9]+_[0-9]+ on $node, (loading|frame) [0-9]+ of [0-9]+$" <<<"$progress" || true)
  [ -n "$running" ] && break
  [[ $progress == *"join: joined"* ]] && break
  sleep 0.5
done
[ -n "$running" ] || fail "status never showed a running chunk with its progress: $progress"
say "status while rendering: $(head -n1 <<<"$running" | sed 's/^ *//')"
wait_render "$farm" >"$scratch/work/farm-status.txt" || fail "the render did not join: $(cat "$scratch/work/farm-status.txt")"
farm_seconds=$((SECONDS - render_start))
cost=$(grep '^cost:' "$scratch/work/farm-status.txt" || true)

single_start=$SECONDS
run "$CAPTURE" --video "$scratch/work/single.mkv" --codec ffv1 --fps "$FPS" --from "$FROM_MS" --to "$TO_MS" \
  --size "$SIZE" --quality "$QUALITY" --quiet
single_seconds=$((SECONDS - single_start))

frame_hashes() { ffmpeg -v error -i "$1" -map 0:"$2" -f framemd5 - | grep -v '^#'; }

expected_frames=$(((TO_MS - FROM_MS) * FPS / 1000))
frame_hashes "$scratch/work/single.mkv" v >"$scratch/work/single.v.md5"
frame_hashes "$farm/velorin.mkv" v >"$scratch/work/farm.v.md5"
[ "$(wc -l <"$scratch/work/single.v.md5")" -eq "$expected_frames" ] || fail "the single capture has not $expected_frames frames"
distinct=$(cut -d, -f6 "$scratch/work/single.v.md5" | sort -u | wc -l)
[ "$distinct" -ge $((expected_frames / 2)) ] || fail "only $distinct distinct frames: the span hardly moves"
diff -q "$scratch/work/single.v.md5" "$scratch/work/farm.v.md5" >/dev/null ||
  fail "the joined video differs from the single capture: $(diff "$scratch/work/single.v.md5" "$scratch/work/farm.v.md5" | head -n 4)"
say "joined video equals the single-process capture, $expected_frames frames ($distinct distinct): ok"

# The sound: the span's, once, as long as the span (within an AAC frame and its priming).
samples=$(ffprobe -v error -select_streams a:0 -show_entries frame=nb_samples -of csv=p=0 "$farm/velorin.mkv" |
  awk -F, '{ n += $1 } END { print n + 0 }')
rate=$(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 "$farm/velorin.mkv")
[[ $rate =~ ^[1-9][0-9]*$ ]] || fail "the joined video has no sound"
awk -v n="$samples" -v r="$rate" -v s="$SPAN_SECONDS" 'BEGIN { d = n / r - s; exit !(d > -0.01 && d < 0.05) }' ||
  fail "the joined video's sound lasts $samples samples at $rate Hz, not $SPAN_SECONDS s"
frame_hashes "$scratch/work/single.mkv" a >"$scratch/work/single.a.md5"
frame_hashes "$farm/velorin.mkv" a >"$scratch/work/farm.a.md5"
diff -q "$scratch/work/single.a.md5" "$scratch/work/farm.a.md5" >/dev/null ||
  fail "the joined video's sound is not the single capture's sound of the same span"
say "sound lasts the span ($samples samples at $rate Hz) and equals the single capture's: ok"

# ---------------------------------------------------------------------------------------------
# Damaged chunks are found; a deleted chunk is rendered again alone.

chunk() { printf '%s/chunks/chunk_%04d.mkv' "$farm" "$1"; }
cp "$(chunk 1)" "$scratch/work/chunk1.keep"
cp "$(chunk 3)" "$scratch/work/chunk3.keep"
cp "$(chunk 0)" "$(chunk 1)"
truncate -s $(($(stat -c %s "$(chunk 3)") / 2)) "$(chunk 3)"
plan=$("$FARM" resume "$farm" --dry-run 2>&1)
[[ $plan == *"chunk 1 (frames"*"damaged"* && $plan == *"chunk 3 (frames"*"damaged"* ]] ||
  fail "resume --dry-run does not call chunks 1 and 3 damaged: $plan"
[[ $plan == *"rendering again 2 of $CHUNKS chunk(s): 1,3"* ]] || fail "resume --dry-run plans another set: $plan"
cp "$scratch/work/chunk1.keep" "$(chunk 1)"
cp "$scratch/work/chunk3.keep" "$(chunk 3)"
touch -r "$farm/velorin.mkv" "$(chunk 1)" "$(chunk 3)"
nothing=$("$FARM" resume "$farm" 2>&1)
[[ $nothing == *"nothing to do"* ]] || fail "resume of a finished render queued work: $nothing"
say "copied and truncated chunks are found damaged, a finished render is left alone: ok"

md5sum "$(chunk 0)" "$(chunk 1)" "$(chunk 3)" >"$scratch/work/kept.md5"
rm "$(chunk 2)"
resume_start=$SECONDS
"$FARM" resume "$farm"
wait_render "$farm" >"$scratch/work/resume-status.txt" ||
  fail "the resumed render did not join: $(cat "$scratch/work/resume-status.txt")"
resume_seconds=$((SECONDS - resume_start))
last=$(awk '$1 == "chunks" { line = $0 } END { print line }' "$farm/farm.jobs")
read -r _ job tasks <<<"$last"
[ "$tasks" = 2 ] || fail "the resume queued chunks '$tasks', not 2"
logs=$(find "$farm/logs" -name "chunk_*.job$job.log" -printf '%f ')
[ "$logs" = "chunk_2.job$job.log " ] || fail "the scheduler ran other tasks than chunk 2 for job $job: $logs"
md5sum --quiet -c "$scratch/work/kept.md5" || fail "the resume touched chunks it had no reason to"
frame_hashes "$farm/velorin.mkv" v >"$scratch/work/resumed.v.md5"
diff -q "$scratch/work/single.v.md5" "$scratch/work/resumed.v.md5" >/dev/null ||
  fail "the video joined after the resume differs from the single capture"
say "a deleted chunk is rendered again alone (job $job) and the joined video still equals the single capture: ok"

say "timings: four chunks through the scheduler $farm_seconds s, one process $single_seconds s," \
  "one chunk resumed $resume_seconds s"
[ -n "$cost" ] && say "$cost"
exit 0
