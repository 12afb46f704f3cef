#!/usr/bin/env bash
# The render farm against a real Slurm cluster of three nodes on this machine: munged, slurmctld
# and three slurmd, the controller and each node in a network namespace of its own, their veth
# pairs on a bridge (in a namespace too), so the nodes talk to the controller over addresses of
# their own as a real cluster's do, and share the output folder as a real farm shares its network
# file system. Configuration, key, state, spool and logs live in a scratch folder; every daemon,
# namespace and bridge is gone at the end, also after a failure or an interrupt.
#
# Through the scheduler it renders two seconds of the demo at 160x90 Low in six chunks of one
# CPU each and checks: that the nodes rendered chunks at the same time (the scheduler's job
# completion log says where and when each task ran); that losing a node mid-render (its slurmd
# and running chunk killed, the chunk's half-written file left under the chunk's name) has the
# node marked down and the task requeued on another node, which finds the file damaged and
# renders it again; that the joined video equals one uninterrupted capture of the same span frame
# for frame (ffmpeg's per-frame hashes) with that span's sound; that a resume after deleting one
# chunk renders that chunk only; that damaged chunks are found; and that a render whose tasks fail
# ends the wait instead of leaving it hanging on a join that can never run.
#   FARM_TEST_BUILD_DIR  build directory holding bin/velorin-capture (default build)
#   FARM_TEST_FPS        whole frame rate of the two seconds (default 30)
#   FARM_TEST_FROM, FARM_TEST_TO, FARM_TEST_SIZE, FARM_TEST_QUALITY
#                        another span (whole seconds; default 38000 to 40000), size and quality, to
#                        read the farm's cost report of a real render (default 160x90 low)
#   FARM_TEST_LIMIT      seconds any one wait on the queue may take (default 1800)
#   FARM_TEST_KEEP=1     keep the scratch folder (cluster logs, chunks, videos) for a look
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${FARM_TEST_BUILD_DIR:-build}
FPS=${FARM_TEST_FPS:-30}
LIMIT=${FARM_TEST_LIMIT:-1800}
# A span across a cut, so the chunks after it start from the updates the earlier shot made.
FROM_MS=${FARM_TEST_FROM:-38000}
TO_MS=${FARM_TEST_TO:-40000}
SPAN_SECONDS=$(((TO_MS - FROM_MS) / 1000))
SIZE=${FARM_TEST_SIZE:-160x90}
QUALITY=${FARM_TEST_QUALITY:-low}
CHUNKS=6
FARM=$PWD/scripts/farm-render.sh
STARTED=$SECONDS
# Namespace names carry this run's process id, so two runs on one machine keep apart.
NS_PREFIX=velorin-farm$$-

say() { echo "test-farm: $*"; }

fail() {
  echo "test-farm: FAILED: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run this as root: slurmd starts its job steps as root, ip netns needs it"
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
made_nets=()
controller_up=no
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
stop_cluster() {
  local status=$?
  set +e
  if [ -n "$child" ]; then
    kill -TERM "$child" 2>/dev/null
    wait "$child" 2>/dev/null
  fi
  # Jobs first, while the controller still answers; their processes are children of slurmd's
  # step daemons, not of this script.
  if [ "$controller_up" = yes ]; then
    nsenter --net="/run/netns/${made_nets[1]}" scancel --quiet --full --user="$(id -un)" 2>/dev/null
    for _ in $(seq 30); do
      [ -z "$(nsenter --net="/run/netns/${made_nets[1]}" squeue -h 2>/dev/null)" ] && break
      sleep 1
    done
  fi
  local pid i ns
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
  # Whatever still runs inside a namespace outlived its node; a namespace goes with its veth ends
  # (the hub's with the bridge).
  for ns in "${made_nets[@]}"; do
    for pid in $(ip netns pids "$ns" 2>/dev/null); do
      echo "test-farm: process $pid outlived the cluster in $ns: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
      kill -KILL "$pid" 2>/dev/null
      status=1
    done
  done
  for ns in "${made_nets[@]}"; do
    for _ in $(seq 20); do
      ip netns del "$ns" 2>/dev/null && break
      sleep 0.2
    done
  done
  local left
  left=$(ip netns list 2>/dev/null | grep -F "$NS_PREFIX")
  if [ -n "$left" ]; then
    echo "test-farm: network namespaces left behind: ${left//$'\n'/ }" >&2
    status=1
  fi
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
  say "$([ "$status" -eq 0 ] && echo passed || echo failed) in $((SECONDS - STARTED)) s; daemons stopped," \
    "namespaces removed"
  exit "$status"
}
trap stop_cluster EXIT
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
# The cluster: a controller and three nodes, each in its own network namespace, their veth pairs
# on a bridge in a namespace of its own. Every address is a namespace's own (10.77.0.0/24) or a
# loopback: nothing listens on the host's network, and every node uses the same ports.

NS_HUB=${NS_PREFIX}hub
NS_CTL=${NS_PREFIX}ctl
CTL_ADDR=10.77.0.1
NODES=(farm1 farm2 farm3)
declare -A NODE_NS NODE_ADDR SLURMD
for n in 1 2 3; do
  NODE_NS[farm$n]=${NS_PREFIX}n$n
  NODE_ADDR[farm$n]=10.77.0.1$n
done

for ns in "$NS_HUB" "$NS_CTL" "${NODE_NS[@]}"; do
  ip netns add "$ns" || fail "cannot create the network namespace $ns (ip from iproute2, as root)"
  made_nets+=("$ns")
  ip -n "$ns" link set lo up
done
ip -n "$NS_HUB" link add br0 type bridge
ip -n "$NS_HUB" link set br0 up
# A veth pair from the hub's bridge into namespace NS, whose end gets ADDR.
attach() {
  local ns=$1 addr=$2 port=$3
  ip -n "$NS_HUB" link add "$port" type veth peer name eth0 netns "$ns"
  ip -n "$NS_HUB" link set "$port" master br0 up
  ip -n "$ns" addr add "$addr/24" dev eth0
  ip -n "$ns" link set eth0 up
}
attach "$NS_CTL" "$CTL_ADDR" v-ctl
for node in "${NODES[@]}"; do attach "${NODE_NS[$node]}" "${NODE_ADDR[$node]}" "v-$node"; done

# In namespace NS: only its network, not the mounts ip netns exec would remount (slurmd needs the
# host's cgroup folder), and no process in between (a daemon's id is the daemon's).
in_net() {
  local ns=$1
  shift
  nsenter --net="/run/netns/$ns" "$@"
}
# The cluster's commands, the farm script's included, run beside the controller.
in_ctl() { in_net "$NS_CTL" "$@"; }
farm() { in_ctl "$FARM" "$@"; }

head -c 1024 /dev/urandom >"$scratch/key/munge.key"
chmod 400 "$scratch/key/munge.key"
# Munge answers on a socket in the scratch folder, which every namespace sees.
munged --foreground --key-file="$scratch/key/munge.key" --socket="$scratch/run/munge.socket" \
  --pid-file="$scratch/run/munged.pid" --seed-file="$scratch/key/munged.seed" >"$scratch/log/munged.log" 2>&1 &
daemons+=($!)
for _ in $(seq 50); do
  [ -S "$scratch/run/munge.socket" ] && break
  sleep 0.1
done
munge --socket="$scratch/run/munge.socket" --no-input | unmunge --socket="$scratch/run/munge.socket" >/dev/null ||
  fail "munged does not answer on its socket"

# A node that stops answering is down after SlurmdTimeout; its batch tasks are requeued and may
# start again once their credentials expired (cred_expire).
export SLURM_CONF=$scratch/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=velorinfarm
SlurmctldHost=$(hostname -s)($CTL_ADDR)
SlurmctldPort=6817
SlurmdPort=6818
SlurmUser=$(id -un)
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$scratch/run/munge.socket,cred_expire=5
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool/%n
SlurmctldPidFile=$scratch/run/slurmctld.pid
SlurmdPidFile=$scratch/run/slurmd.%n.pid
SlurmctldLogFile=$scratch/log/slurmctld.log
SlurmdLogFile=$scratch/log/slurmd.%n.log
MailProg=/bin/true
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/filetxt
JobCompLoc=$scratch/log/jobcomp.log
SwitchType=switch/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
JobRequeue=1
SlurmdTimeout=6
MessageTimeout=5
SchedulerParameters=sched_interval=2,bf_interval=2
EOF
for node in "${NODES[@]}"; do
  echo "NodeName=$node NodeAddr=${NODE_ADDR[$node]} CPUs=1 RealMemory=1000 State=UNKNOWN" >>"$SLURM_CONF"
  mkdir -p "$scratch/spool/$node"
done
echo "PartitionName=farm Nodes=farm[1-3] Default=YES MaxTime=INFINITE State=UP" >>"$SLURM_CONF"

# Started as nsenter itself, not through a function, so that $! is the daemon.
nsenter --net="/run/netns/$NS_CTL" slurmctld -D -f "$SLURM_CONF" >"$scratch/log/slurmctld.out" 2>&1 &
daemons+=($!)
controller_up=yes
for node in "${NODES[@]}"; do
  nsenter --net="/run/netns/${NODE_NS[$node]}" slurmd -D -f "$SLURM_CONF" -N "$node" >"$scratch/log/slurmd.$node.out" 2>&1 &
  SLURMD[$node]=$!
  daemons+=($!)
done
nodes_idle() { [ "$(in_ctl sinfo -h -o '%T %D' 2>/dev/null)" = "idle 3" ]; }
for _ in $(seq 60); do
  nodes_idle && break
  sleep 1
done
nodes_idle || fail "the three nodes did not come up idle: $(in_ctl sinfo 2>&1)"
say "three-node cluster up: controller at $CTL_ADDR, nodes ${NODE_ADDR[*]} of one CPU each, in namespaces ${NS_PREFIX}*"

# status --wait on the render in DIR, for at most LIMIT seconds (default FARM_TEST_LIMIT).
wait_render() {
  local dir=$1 limit=${2:-$LIMIT} code=0
  run timeout "$limit" nsenter --net="/run/netns/$NS_CTL" "$FARM" status "$dir" --wait --interval 2 || code=$?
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
farm submit --out "$scratch/work/broken" --capture "$broken" --fps "$FPS" --from "$FROM_MS" --to "$TO_MS" \
  --chunks 2 --cpus-per-task 1 >/dev/null
code=0
status=$(wait_render "$scratch/work/broken" 120) || code=$?
[ "$code" -eq 1 ] || fail "status --wait of a failed render ended with $code, not 1: $status"
[[ $status == *"2 failed"* && $status == *"never runs"* ]] ||
  fail "status of a failed render does not report the failed chunks and the join that never runs: $status"
resumed=$(farm resume "$scratch/work/broken" --dry-run 2>&1)
[[ $resumed == *"rendering again 2 of 2 chunk(s): 0-1"* ]] || fail "resume --dry-run of a failed render: $resumed"
farm cancel "$scratch/work/broken" >/dev/null
[ -z "$(in_ctl squeue -h)" ] || fail "cancel left jobs in the queue: $(in_ctl squeue)"
say "failed tasks: the wait ends, the failures are reported, the waiting join is cancelled: ok"

# ---------------------------------------------------------------------------------------------
# The render through the scheduler with a node lost on the way, and the same span in one process.

farm=$scratch/work/farm
chunk() { printf '%s/chunks/chunk_%04d.mkv' "$farm" "$1"; }
render_start=$SECONDS
farm submit --out "$farm" --capture "$CAPTURE" --fps "$FPS" --from "$FROM_MS" --to "$TO_MS" --size "$SIZE" \
  --quality "$QUALITY" --chunks "$CHUNKS" --cpus-per-task 1
# While it renders, status names each running task's job, node and progress. Once a task is
# some frames into its chunk, its node hangs (every process in its namespace stopped at once)
# and dies: slurmd, the step daemon and the capture with its encoder are killed, and the file the
# encoder was writing is left under the chunk's name, as storage that lost the file's tail would
# show it. (The Matroska muxer holds a cluster of frames in memory, so mid-chunk that file is
# often still empty.) A task found finished by the time its node stopped is let go and another one waited for.
running="" victim="" busiest=0 half=""
for _ in $(seq 2400); do
  progress=$(farm status "$farm" 2>&1) || true
  [[ $progress == *"$CHUNKS chunks: "* ]] || fail "status during the render printed no summary: $progress"
  lines=$(grep -E "^  chunk [0-9]+ \(frames [0-9]+-[0-9]+\): running, job [0-9]+_[0-9]+ on farm[1-3], (loading|frame) [0-9]+ of [0-9]+$" <<<"$progress" || true)
  [ -n "$lines" ] && running=$lines
  nodes_busy=$({ grep -o ' on farm[1-3]' <<<"$lines" || true; } | sort -u | wc -l)
  [ "$nodes_busy" -gt "$busiest" ] && busiest=$nodes_busy
  victim=$(awk '$10 == "frame" && $11 < $13 { sub(/_.*/, "", $7); sub(/,$/, "", $9); print $2, $9, $7; exit }' <<<"$lines")
  if [ -n "$victim" ]; then
    read -r lost_chunk lost_node lost_job <<<"$victim"
    log=$farm/logs/chunk_$lost_chunk.job$lost_job.log
    # shellcheck disable=SC2046  # one process id a word
    kill -STOP $(ip netns pids "${NODE_NS[$lost_node]}") 2>/dev/null || true
    read -r done_frames all_frames < <(sed -n 's/.*"event":"frame","done":\([0-9]*\),"frames":\([0-9]*\).*/\1 \2/p' "$log" | tail -n1)
    half=$(find "$farm/chunks" -name ".chunk_$(printf %04d "$lost_chunk").part*.mkv" | head -n1)
    [ -n "$half" ] && [ "$done_frames" -lt "$all_frames" ] && break
    # shellcheck disable=SC2046
    kill -CONT $(ip netns pids "${NODE_NS[$lost_node]}") 2>/dev/null || true
    victim="" half=""
  fi
  [[ $progress == *"join: joined"* ]] && break
  sleep 0.1
done
[ -n "$running" ] || fail "status never showed a running chunk with its progress: $progress"
[ -n "$victim" ] || fail "no chunk was caught mid-render to lose its node: $progress"
say "status while rendering: $(grep -F "chunk $lost_chunk " <<<"$lines" | sed 's/^ *//')"
# shellcheck disable=SC2046
kill -KILL $(ip netns pids "${NODE_NS[$lost_node]}") 2>/dev/null || true
{ wait "${SLURMD[$lost_node]}"; } 2>/dev/null || true
kill_seconds=$SECONDS
for _ in $(seq 50); do
  [ -z "$(ip netns pids "${NODE_NS[$lost_node]}")" ] && break
  sleep 0.1
done
[ -z "$(ip netns pids "${NODE_NS[$lost_node]}")" ] || fail "processes survived on $lost_node after it was killed"
mv "$half" "$(chunk "$lost_chunk")"
say "killed $lost_node (slurmd and everything it ran) at frame $done_frames of $all_frames of chunk $lost_chunk;" \
  "its half-written file ($(stat -c %s "$(chunk "$lost_chunk")") bytes) left as the chunk"
for _ in $(seq 120); do
  [[ $(in_ctl sinfo -h -n "$lost_node" -o %T) == down* ]] && break
  sleep 1
done
[[ $(in_ctl sinfo -h -n "$lost_node" -o %T) == down* ]] ||
  fail "the controller did not mark $lost_node down: $(in_ctl sinfo -N 2>&1)"
say "the controller marked $lost_node down after $((SECONDS - kill_seconds)) s"

wait_render "$farm" >"$scratch/work/farm-status.txt" || fail "the render did not join: $(cat "$scratch/work/farm-status.txt")"
farm_seconds=$((SECONDS - render_start))
cost=$(grep '^cost:' "$scratch/work/farm-status.txt" || true)

# The lost chunk's log: the run on the lost node, then the requeued run elsewhere that found the
# half-written file damaged and rendered the chunk again.
runs=$(sed -n 's/^farm-render: chunk [0-9]*, frames [0-9-]* on \(farm[1-3]\) .*/\1/p' "$log" | tr '\n' ' ')
[[ $runs == "$lost_node "farm[1-3]" " && $runs != *"$lost_node $lost_node"* ]] ||
  fail "chunk $lost_chunk did not run on $lost_node and then on another node: $runs"
grep -q "^farm-render: chunk $lost_chunk damaged: .*; rendering it again$" "$log" ||
  fail "the requeued task did not find chunk $lost_chunk damaged: $(cat "$log")"
say "chunk $lost_chunk requeued from $lost_node to ${runs#* }found damaged and rendered again: ok"

# The scheduler's job completion log: where and when every task ran. Three tasks on three
# different nodes whose times overlap ran at once.
at_once=$(awk '/Name=velorin-chunk/ {
    for (f = 1; f <= NF; f++) { split($f, kv, "="); v[kv[1]] = substr($f, length(kv[1]) + 2) }
    gsub(/[-:T]/, " ", v["StartTime"]); gsub(/[-:T]/, " ", v["EndTime"])
    n++; node[n] = v["NodeList"]; start[n] = mktime(v["StartTime"]); end[n] = mktime(v["EndTime"]) }
  END { for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) for (c = b + 1; c <= n; c++) {
          if (node[a] == node[b] || node[a] == node[c] || node[b] == node[c]) continue
          s = start[a]; if (start[b] > s) s = start[b]; if (start[c] > s) s = start[c]
          e = end[a]; if (end[b] < e) e = end[b]; if (end[c] < e) e = end[c]
          if (s < e) { print node[a], node[b], node[c], e - s; exit } } }' "$scratch/log/jobcomp.log")
[ -n "$at_once" ] ||
  fail "the job completion log shows no three nodes rendering at once: $(grep -o 'NodeList=[^ ]*\|StartTime=[^ ]*\|EndTime=[^ ]*' "$scratch/log/jobcomp.log" | paste -sd' ')"
read -r n1 n2 n3 overlap <<<"$at_once"
say "the scheduler's job log: chunks on $n1, $n2 and $n3 at once for $overlap s (status saw $busiest busy at once): ok"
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
plan=$(farm resume "$farm" --dry-run 2>&1)
[[ $plan == *"chunk 1 (frames"*"damaged"* && $plan == *"chunk 3 (frames"*"damaged"* ]] ||
  fail "resume --dry-run does not call chunks 1 and 3 damaged: $plan"
[[ $plan == *"rendering again 2 of $CHUNKS chunk(s): 1,3"* ]] || fail "resume --dry-run plans another set: $plan"
cp "$scratch/work/chunk1.keep" "$(chunk 1)"
cp "$scratch/work/chunk3.keep" "$(chunk 3)"
touch -r "$farm/velorin.mkv" "$(chunk 1)" "$(chunk 3)"
nothing=$(farm resume "$farm" 2>&1)
[[ $nothing == *"nothing to do"* ]] || fail "resume of a finished render queued work: $nothing"
say "copied and truncated chunks are found damaged, a finished render is left alone: ok"

md5sum "$(chunk 0)" "$(chunk 1)" "$(chunk 3)" >"$scratch/work/kept.md5"
rm "$(chunk 2)"
resume_start=$SECONDS
farm resume "$farm"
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

say "timings: $CHUNKS chunks through the scheduler, a node lost on the way, $farm_seconds s, one process $single_seconds s," \
  "one chunk resumed $resume_seconds s"
[ -n "$cost" ] && say "$cost"
exit 0
