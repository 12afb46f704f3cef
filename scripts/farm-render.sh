#!/usr/bin/env bash
# Renders the demo as a video on a Slurm cluster: one array task per chunk of frames, a join job
# that waits for the whole array, progress read from the queue, and a resume that queues again
# only the chunks that are missing or damaged. Run with --help for the options.
#
# Everything a render needs sits in its output folder, which every node must see at the same
# path: the plan (farm.plan), the jobs submitted for it (farm.jobs), chunks/, logs/, reports/ and
# the joined video. The capture program, its assets and this script must be on shared storage too.
set -euo pipefail

PROGRAM=farm-render
SELF=$(readlink -f "${BASH_SOURCE[0]}")
SOURCE_ROOT=$(dirname "$(dirname "$SELF")")
DEMO_END_MS=177000
# Job states in which a job still holds or waits for a place on the cluster.
ACTIVE_STATES=" PENDING RUNNING CONFIGURING COMPLETING SUSPENDED REQUEUED RESIZING SIGNALING STAGE_OUT "

usage() {
  cat <<EOF
Usage:
  $PROGRAM.sh submit --out DIR [options]   queue a render: an array of chunk tasks and a join job
  $PROGRAM.sh status DIR [--wait] [--interval S]
                                          chunks done, running, pending, failed; the join; the cost
                                          per frame so far. --wait: until nothing of the render is
                                          queued; exit 0 when the video is joined, 1 otherwise
  $PROGRAM.sh resume DIR [--dry-run] [--cpus-per-task N] [--sbatch ARG ...]
                                          check every chunk with ffprobe and queue again only the
                                          missing or damaged ones, then a join (or only a join)
  $PROGRAM.sh cancel DIR                 cancel the render's queued and running jobs

Submit options (the render; the same as velorin-capture's):
  --out DIR            output folder on storage every node shares (created; must not hold a render)
  --video NAME         joined video inside DIR (default velorin.mkv); the container comes from
                       the extension and must take the codec
  --fps N|N/D          frame rate (default 30)
  --from MS, --to MS   span in demo ms, end not included (default the whole demo, 0 to $DEMO_END_MS)
  --size WxH           default 1920x1080
  --quality Q          low, medium or high (default high)
  --stereo             red/cyan anaglyph
  --codec C            h264, h265, vp9 or ffv1 (default ffv1: lossless, chunks join without any seam)
  --crf N, --pix-fmt F encoder quality and pixel format
  --no-audio           no soundtrack in the joined video

Submit options (the cluster):
  --chunks N           number of chunks = array tasks (default 16; at most 1000, at most the frames)
  --cpus-per-task N    CPUs of each task (default 2); the software renderer gets as many threads
  --max-running N      at most N chunk tasks at once (sbatch --array=...%N)
  --sbatch ARG         one more sbatch argument for every job, e.g. --sbatch=--partition=render
                       or --sbatch=--time=2:00:00 (repeatable)
  --capture PATH       velorin-capture to run (default $SOURCE_ROOT/build/bin/velorin-capture)
  --assets DIR         baked assets (default $SOURCE_ROOT/demos/velorin/assets)
  --dry-run            print the chunks and the sbatch commands, queue nothing

Each chunk task runs velorin-capture --frame-range into DIR/chunks/chunk_NNNN.mkv (video only),
its log in DIR/logs/, its timing report in DIR/reports/. The join job checks every chunk with
ffprobe (metadata, every frame decoded) and joins them with the soundtrack into DIR/NAME.

Examples:
  $PROGRAM.sh submit --out /shared/velorin-1080p60 --fps 60 --chunks 64 --cpus-per-task 4 \\
      --sbatch=--partition=batch --sbatch=--time=4:00:00
  $PROGRAM.sh submit --out /shared/preview --size 640x360 --quality low --chunks 8 --video preview.mp4 --codec h264
  $PROGRAM.sh status /shared/velorin-1080p60
  $PROGRAM.sh status /shared/velorin-1080p60 --wait --interval 60
  $PROGRAM.sh resume /shared/velorin-1080p60 --dry-run
  $PROGRAM.sh resume /shared/velorin-1080p60 --sbatch=--time=8:00:00

Exit codes: 0 done, 1 failed (or, for status --wait, not joined), 2 refused before queuing anything.
EOF
}

refuse() {
  echo "$PROGRAM: $*" >&2
  exit 2
}

fail() {
  echo "$PROGRAM: $*" >&2
  exit 1
}

# The value of an option given as "--opt value" or "--opt=value"; sets VALUE and SHIFT_BY.
option_value() {
  local name=$1 arg=$2
  if [[ $arg == "$name="* ]]; then
    VALUE=${arg#"$name="}
    SHIFT_BY=1
  elif [ $# -ge 3 ]; then
    VALUE=$3
    SHIFT_BY=2
  else
    refuse "$name needs a value"
  fi
}

positive_number() {
  local name=$1 value=$2 largest=$3
  if ! [[ $value =~ ^[0-9]{1,9}$ ]] || [ "$value" -lt 1 ] || [ "$value" -gt "$largest" ]; then
    refuse "$name: '$value' is not a whole number from 1 to $largest"
  fi
}

# ---------------------------------------------------------------------------------------------
# The plan: what is rendered, where, and how it splits into chunks.

write_plan() {
  local file=$1 name
  : >"$file.tmp"
  for name in CAPTURE ASSETS VIDEO FPS FROM_MS TO_MS SIZE QUALITY STEREO CODEC CRF PIX_FMT AUDIO \
    CHUNKS CPUS MAX_RUNNING FIRST_FRAME END_FRAME; do
    printf '%s=%q\n' "$name" "${!name}" >>"$file.tmp"
  done
  for name in "${SBATCH_ARGS[@]}"; do printf 'SBATCH_ARGS+=(%q)\n' "$name" >>"$file.tmp"; done
  mv "$file.tmp" "$file"
}

read_plan() {
  OUT=$(readlink -f "$1")
  [ -f "$OUT/farm.plan" ] || refuse "$1 holds no render (no farm.plan); start one with submit"
  SBATCH_ARGS=()
  # shellcheck disable=SC1091  # written by write_plan
  source "$OUT/farm.plan"
}

# The frames whose times fall in [from, to) at N/D fps: frame k shows floor(k * 1000 * D / N) ms.
frame_span() {
  local numerator=${FPS%/*} denominator=1
  [[ $FPS == */* ]] && denominator=${FPS#*/}
  local step=$((1000 * denominator))
  FIRST_FRAME=$(((FROM_MS * numerator + step - 1) / step))
  END_FRAME=$(((TO_MS * numerator + step - 1) / step))
}

# Chunk i of the plan: frames CHUNK_FIRST..CHUNK_LAST, sizes differing by at most one.
chunk_range() {
  local i=$1 total=$((END_FRAME - FIRST_FRAME))
  CHUNK_FIRST=$((FIRST_FRAME + i * total / CHUNKS))
  CHUNK_LAST=$((FIRST_FRAME + (i + 1) * total / CHUNKS - 1))
}

chunk_file() { printf '%s/chunks/chunk_%04d.mkv' "$OUT" "$1"; }

# The velorin-capture arguments that shape every chunk the same way.
render_arguments() {
  RENDER_ARGS=(--assets "$ASSETS" --size "$SIZE" --quality "$QUALITY" --fps "$FPS" --codec "$CODEC")
  [ "$STEREO" = yes ] && RENDER_ARGS+=(--stereo)
  [ -n "$CRF" ] && RENDER_ARGS+=(--crf "$CRF")
  [ -n "$PIX_FMT" ] && RENDER_ARGS+=(--pix-fmt "$PIX_FMT")
  return 0
}

# "0-3,7,9-10" -> one index a line.
expand_list() {
  local part
  local IFS=,
  for part in $1; do
    if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}

# Indices (one a line) -> "0-3,7,9-10", the form sbatch --array takes.
compress_list() {
  awk 'NR == 1 { first = last = $1; next }
       $1 == last + 1 { last = $1; next }
       { out = out sep (first == last ? first : first "-" last); sep = ","; first = last = $1 }
       END { if (NR) print out sep (first == last ? first : first "-" last) }'
}

# ---------------------------------------------------------------------------------------------
# Chunk checks with ffprobe: the metadata velorin-capture writes into a chunk must name the
# planned frames and rate, and every planned frame must decode without an error.

CHECK_WHY=""
check_chunk() {
  local i=$1 file probe errors first count rate frames
  file=$(chunk_file "$i")
  chunk_range "$i"
  if [ ! -e "$file" ]; then
    CHECK_WHY="missing"
    return 1
  fi
  errors=$(mktemp)
  probe=$(ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=nb_read_frames:format_tags -of default=noprint_wrappers=1 "$file" 2>"$errors") || true
  if [ -s "$errors" ]; then
    CHECK_WHY="damaged: $(head -n1 "$errors")"
    rm -f "$errors"
    return 2
  fi
  rm -f "$errors"
  first=$(tag_value "$probe" velorin_first_frame)
  count=$(tag_value "$probe" velorin_frames)
  rate=$(tag_value "$probe" velorin_rate)
  frames=$(tag_value "$probe" nb_read_frames)
  if [ "$first" != "$CHUNK_FIRST" ] || [ "$count" != $((CHUNK_LAST - CHUNK_FIRST + 1)) ] || [ "$rate" != "$FPS" ]; then
    CHECK_WHY="damaged: holds frames ${first:-?}+${count:-?} at ${rate:-?} fps, planned $CHUNK_FIRST-$CHUNK_LAST at $FPS"
    return 2
  fi
  if [ "$frames" != "$count" ]; then
    CHECK_WHY="damaged: ${frames:-no} of $count frames decode"
    return 2
  fi
  CHECK_WHY="ok"
  return 0
}

# A key of ffprobe's "key=value" lines; tag names compared without case (Matroska capitalises).
tag_value() {
  printf '%s\n' "$1" | awk -F= -v key="$2" '{ name = tolower($1); sub(/^tag:/, "", name) }
                                             name == key { print substr($0, length($1) + 2); exit }'
}

# Chunk indices (one a line) that fail the check, each reported on stderr.
bad_chunks() {
  local i
  for ((i = 0; i < CHUNKS; i++)); do
    if ! check_chunk "$i"; then
      echo "$PROGRAM: chunk $i (frames $CHUNK_FIRST-$CHUNK_LAST) $CHECK_WHY" >&2
      echo "$i"
    fi
  done
}

# ---------------------------------------------------------------------------------------------
# The queue.

need_slurm() {
  local tool
  for tool in sbatch squeue scancel; do
    command -v "$tool" >/dev/null || refuse "$tool not found: this needs a Slurm client (slurm-client)"
  done
}

# Runs sbatch with the given arguments plus the render's own, then the script itself as the
# batch script with SUBCOMMAND; records "KIND id NOTE" in farm.jobs and prints the job id. A dry
# run prints the command instead, and PLACEHOLDER as the id.
queue_job() {
  local kind=$1 note=$2 subcommand=$3 placeholder=$4
  shift 4
  local command=(sbatch --parsable "$@" "${SBATCH_ARGS[@]}" "$SELF" "$subcommand" "$OUT")
  if [ "$DRY_RUN" = yes ]; then
    printf '%q ' "${command[@]}" >&2
    echo >&2
    echo "$placeholder"
    return
  fi
  local id
  id=$("${command[@]}") || fail "sbatch refused the $kind job"
  id=${id%%;*}
  echo "$kind $id $note" >>"$OUT/farm.jobs"
  echo "$id"
}

# One chunk task per index in LIST (sbatch --array form).
submit_chunks() {
  local list=$1 array=$1
  [ -n "$MAX_RUNNING" ] && array="$array%$MAX_RUNNING"
  # --requeue: a task whose node fails is queued again and runs on another node.
  queue_job chunks "$list" _task CHUNK_JOB --job-name=velorin-chunk "--array=$array" "--cpus-per-task=$CPUS" \
    --requeue --open-mode=append "--output=$OUT/logs/chunk_%a.job%A.log"
}

# The join, after every task of array job DEPENDENCY succeeded (none: at once).
submit_join() {
  local after=()
  [ -n "$1" ] && after=("--dependency=afterok:$1")
  queue_job join "" _join JOIN_JOB --job-name=velorin-join --cpus-per-task=1 "--output=$OUT/logs/join.job%j.log" \
    "${after[@]}"
}

# Every job of the render the queue still knows, one a line: "id array_task state reason node".
# Finished jobs stay known for a while (MinJobAge), then only the files tell.
QUEUE=""
read_queue() {
  QUEUE=""
  [ -f "$OUT/farm.jobs" ] || return 0
  local id
  while read -r _ id _; do
    QUEUE+=$(squeue -h -r -t all -j "$id" -o '%F %K %T %r %N' 2>/dev/null || true)
    QUEUE+=$'\n'
  done <"$OUT/farm.jobs"
}

# The queue's line for chunk i: the newest submission that holds it.
chunk_job() {
  local i=$1 id
  id=$(awk -v i="$i" '$1 == "chunks" { n = split($3, parts, ","); for (p = 1; p <= n; p++) {
                        split(parts[p], r, "-"); if (i >= r[1] && i <= (r[2] == "" ? r[1] : r[2])) found = $2 } }
                      END { print found }' "$OUT/farm.jobs" 2>/dev/null)
  [ -n "$id" ] || return 0
  printf '%s\n' "$QUEUE" | awk -v id="$id" -v i="$i" '$1 == id && $2 == i { print; exit }'
}

last_join_id() { awk '$1 == "join" { id = $2 } END { print id }' "$OUT/farm.jobs" 2>/dev/null; }

join_job() {
  local id
  id=$(last_join_id)
  [ -n "$id" ] || return 0
  printf '%s\n' "$QUEUE" | awk -v id="$id" '$1 == id { print; exit }'
}

is_active() {
  local state=$1 reason=$2
  # A dependency that can never be met (a chunk failed) leaves the join pending for ever.
  [ "$reason" = DependencyNeverSatisfied ] && return 1
  [[ $ACTIVE_STATES == *" $state "* ]]
}

# Queued or running jobs of the render (ids, one a line), the join waiting in vain excluded.
active_jobs() {
  printf '%s\n' "$QUEUE" | while read -r id task state reason node; do
    [ -n "$id" ] || continue
    is_active "$state" "$reason" || continue
    if [ "$task" = N/A ]; then echo "$id"; else echo "${id}_$task"; fi
  done
}

# The joined video is current when it is there and every chunk is there and not newer.
video_joined() {
  local video=$OUT/$VIDEO i
  [ -f "$video" ] || return 1
  for ((i = 0; i < CHUNKS; i++)); do
    [ -e "$(chunk_file "$i")" ] && [ ! "$(chunk_file "$i")" -nt "$video" ] || return 1
  done
  return 0
}

# ---------------------------------------------------------------------------------------------
# Subcommands.

cmd_submit() {
  OUT="" VIDEO=velorin.mkv FPS=30 FROM_MS=0 TO_MS=$DEMO_END_MS SIZE=1920x1080 QUALITY=high STEREO=no
  CODEC=ffv1 CRF="" PIX_FMT="" AUDIO=yes CHUNKS=16 CPUS=2 MAX_RUNNING="" DRY_RUN=no
  CAPTURE=$SOURCE_ROOT/build/bin/velorin-capture ASSETS=$SOURCE_ROOT/demos/velorin/assets
  SBATCH_ARGS=()
  while [ $# -gt 0 ]; do
    case $1 in
      --out | --out=*) option_value --out "$@" && OUT=$VALUE ;;
      --video | --video=*) option_value --video "$@" && VIDEO=$VALUE ;;
      --fps | --fps=*) option_value --fps "$@" && FPS=$VALUE ;;
      --from | --from=*) option_value --from "$@" && FROM_MS=$VALUE ;;
      --to | --to=*) option_value --to "$@" && TO_MS=$VALUE ;;
      --size | --size=*) option_value --size "$@" && SIZE=$VALUE ;;
      --quality | --quality=*) option_value --quality "$@" && QUALITY=$VALUE ;;
      --codec | --codec=*) option_value --codec "$@" && CODEC=$VALUE ;;
      --crf | --crf=*) option_value --crf "$@" && CRF=$VALUE ;;
      --pix-fmt | --pix-fmt=*) option_value --pix-fmt "$@" && PIX_FMT=$VALUE ;;
      --chunks | --chunks=*) option_value --chunks "$@" && CHUNKS=$VALUE ;;
      --cpus-per-task | --cpus-per-task=*) option_value --cpus-per-task "$@" && CPUS=$VALUE ;;
      --max-running | --max-running=*) option_value --max-running "$@" && MAX_RUNNING=$VALUE ;;
      --sbatch | --sbatch=*) option_value --sbatch "$@" && SBATCH_ARGS+=("$VALUE") ;;
      --capture | --capture=*) option_value --capture "$@" && CAPTURE=$VALUE ;;
      --assets | --assets=*) option_value --assets "$@" && ASSETS=$VALUE ;;
      --stereo) STEREO=yes SHIFT_BY=1 ;;
      --no-audio) AUDIO=no SHIFT_BY=1 ;;
      --dry-run) DRY_RUN=yes SHIFT_BY=1 ;;
      -h | --help) usage && exit 0 ;;
      *) refuse "submit: unknown argument '$1' (--help lists the options)" ;;
    esac
    shift "$SHIFT_BY"
  done
  [ -n "$OUT" ] || refuse "submit needs --out DIR, a folder every node of the cluster sees"
  [[ $VIDEO != */* && -n $VIDEO && $VIDEO != .* ]] || refuse "--video: '$VIDEO' is not a plain file name inside --out"
  [[ $FPS =~ ^[1-9][0-9]{0,5}(/[1-9][0-9]{0,5})?$ ]] || refuse "--fps: '$FPS' is not N or N/D (30, 30000/1001)"
  [[ $FROM_MS =~ ^[0-9]{1,6}$ ]] || refuse "--from: '$FROM_MS' is not a demo time in ms"
  [[ $TO_MS =~ ^[0-9]{1,6}$ ]] || refuse "--to: '$TO_MS' is not a demo time in ms"
  positive_number --chunks "$CHUNKS" 1000
  positive_number --cpus-per-task "$CPUS" 1024
  [ -z "$MAX_RUNNING" ] || positive_number --max-running "$MAX_RUNNING" 1000
  [ -x "$CAPTURE" ] || refuse "--capture: no velorin-capture at $CAPTURE (build it, or name it with --capture)"
  CAPTURE=$(readlink -f "$CAPTURE")
  ASSETS=$(readlink -f "$ASSETS" || echo "$ASSETS")
  command -v ffprobe >/dev/null || refuse "ffprobe not found: chunks are checked with it (ffmpeg package)"
  [ "$DRY_RUN" = yes ] || need_slurm

  frame_span
  local frames=$((END_FRAME - FIRST_FRAME))
  [ "$frames" -ge 1 ] || refuse "--from $FROM_MS to --to $TO_MS holds no frame at $FPS fps"
  [ "$CHUNKS" -le "$frames" ] || refuse "--chunks $CHUNKS: more chunks than the $frames frames"

  # velorin-capture judges the request itself (sizes, codec, container, encoders, assets) before
  # anything is queued, once as a chunk and once as the joined video.
  render_arguments
  local scratch
  scratch=$(mktemp -d)
  local audio_args=()
  [ "$AUDIO" = yes ] || audio_args=(--no-audio)
  if ! "$CAPTURE" --check --quiet "${RENDER_ARGS[@]}" "${audio_args[@]}" --video "$scratch/$VIDEO" \
    --from "$FROM_MS" --to "$TO_MS" 2>"$scratch/why" ||
    ! "$CAPTURE" --check --quiet "${RENDER_ARGS[@]}" --video "$scratch/chunk.mkv" --frame-range \
      "$FIRST_FRAME-$((END_FRAME - 1))" 2>>"$scratch/why"; then
    local why
    why=$(head -n1 "$scratch/why")
    why=${why#velorin-capture: }
    rm -rf "$scratch"
    refuse "${why//$scratch\//}"
  fi
  rm -rf "$scratch"

  if [ -e "$OUT/farm.plan" ]; then
    refuse "$OUT holds a render already: '$PROGRAM.sh status $OUT', '$PROGRAM.sh resume $OUT', or another --out"
  fi
  echo "$PROGRAM: frames $FIRST_FRAME-$((END_FRAME - 1)) at $FPS fps ($frames frames, $SIZE $QUALITY) in" \
    "$CHUNKS chunk(s) of $CPUS CPU(s) -> $OUT/$VIDEO"
  local i
  if [ "$DRY_RUN" = yes ]; then
    for ((i = 0; i < CHUNKS; i++)); do
      chunk_range "$i"
      echo "chunk $i: frames $CHUNK_FIRST-$CHUNK_LAST"
    done
  else
    mkdir -p "$OUT/chunks" "$OUT/logs" "$OUT/reports" || fail "cannot create the folders in $OUT"
    OUT=$(readlink -f "$OUT")
    write_plan "$OUT/farm.plan"
  fi
  local array join
  array=$(submit_chunks "0-$((CHUNKS - 1))")
  join=$(submit_join "$array")
  [ "$DRY_RUN" = yes ] && return 0
  echo "$PROGRAM: queued chunk tasks as job $array, the join as job $join"
  echo "$PROGRAM: follow it with: $PROGRAM.sh status $OUT --wait"
}

# One line of cost per frame from the reports of the chunks rendered so far.
print_cost() {
  local reports=("$OUT"/reports/chunk_*.json)
  [ -e "${reports[0]}" ] || return 0
  # A report holds a member a line, two spaces deeper a level: the top-level member a line is in
  # tells loading's total from a profiled frame's, and the capture's frame count from the frame list.
  awk '/^  "[A-Za-z]+": / { section = $1 }
       /^    "[A-Za-z]+": [0-9]/ { key = $1; value = $2; gsub(/[^0-9.]/, "", value)
         if (section == "\"loading\":" && key == "\"totalMs\":") { load += value; tasks++ }
         if (section == "\"capture\":" && key == "\"frames\":") frames += value
         if (section == "\"capture\":" && key == "\"wallMs\":") wall += value }
       END { if (frames > 0)
               printf "cost: %d frames in %d task(s): %.2f s a frame, %.1f s loading a task, %.2f CPU-s a frame in all\n",
                      frames, tasks, wall / frames / 1000, load / tasks / 1000, (wall + load) / frames / 1000 * cpus }' \
    cpus="$CPUS" "${reports[@]}"
}

# Status of every chunk and the join; sets DONE_COUNT etc. and prints unless QUIET=yes.
STATUS_SUMMARY=""
status_once() {
  read_queue
  local i line id task state reason node done=0 running=0 pending=0 failed=0 missing=0 lines=""
  for ((i = 0; i < CHUNKS; i++)); do
    chunk_range "$i"
    line=$(chunk_job "$i")
    read -r id task state reason node <<<"$line" || true
    local what=""
    if [ -n "$line" ] && is_active "$state" "$reason"; then
      if [ "$state" = PENDING ]; then
        pending=$((pending + 1))
        what="pending ($reason), job ${id}_$i"
      else
        running=$((running + 1))
        # The task's progress: its last frame event, or its last loading step.
        local log=$OUT/logs/chunk_$i.job$id.log progress=""
        [ -f "$log" ] && progress=$(sed -n 's/.*"event":"loading","step":\([0-9]*\),"steps":\([0-9]*\).*/, loading \1 of \2/p
          s/.*"event":"frame","done":\([0-9]*\),"frames":\([0-9]*\).*/, frame \1 of \2/p' "$log" | tail -n1)
        what="${state,,}, job ${id}_$i on $node$progress"
      fi
    elif [ -e "$(chunk_file "$i")" ]; then
      done=$((done + 1))
      continue
    elif [ -n "$line" ] && [ "$state" != COMPLETED ]; then
      failed=$((failed + 1))
      local log=$OUT/logs/chunk_$i.job$id.log
      what="${state,,}, log $log"
      [ -s "$log" ] && what+=": $(tail -n1 "$log")"
    else
      missing=$((missing + 1))
      what="missing"
    fi
    lines+="  chunk $i (frames $CHUNK_FIRST-$CHUNK_LAST): $what"$'\n'
  done
  local join_state="not queued"
  line=$(join_job)
  read -r id task state reason node <<<"$line" || true
  if video_joined; then
    join_state="joined into $OUT/$VIDEO"
  elif [ -n "$line" ]; then
    join_state="${state,,} ($reason), job $id"
    [ "$reason" = DependencyNeverSatisfied ] && join_state="never runs: a chunk task failed (job $id); resume"
    [ "$state" = FAILED ] && join_state="failed, log $OUT/logs/join.job$id.log; resume"
  elif [ -n "$(last_join_id)" ]; then
    join_state="not joined (job $(last_join_id) left the queue); resume"
  fi
  STATUS_SUMMARY="$CHUNKS chunks: $done done, $running running, $pending pending, $failed failed, $missing missing; join: $join_state"
  if [ "${QUIET:-no}" != yes ]; then
    echo "$PROGRAM: $OUT: frames $FIRST_FRAME-$((END_FRAME - 1)) at $FPS fps, $SIZE $QUALITY"
    printf '%s' "$lines"
    echo "$STATUS_SUMMARY"
    print_cost
  fi
}

# What every subcommand but submit takes besides its options: help, and the render's folder.
DIR=""
folder_argument() {
  case $2 in
    -h | --help) usage && exit 0 ;;
    -*) refuse "$1: unknown option '$2' (--help lists the options)" ;;
  esac
  [ -z "$DIR" ] || refuse "$1: one folder only, '$DIR' and '$2'"
  DIR=$2 SHIFT_BY=1
}

# The render in the folder named, and the queue it runs in.
open_render() {
  [ -n "$DIR" ] || refuse "$1 needs the render's folder"
  read_plan "$DIR"
  need_slurm
}

cmd_status() {
  local wait=no interval=10
  while [ $# -gt 0 ]; do
    case $1 in
      --wait) wait=yes SHIFT_BY=1 ;;
      --interval | --interval=*) option_value --interval "$@" && interval=$VALUE && positive_number --interval "$VALUE" 86400 ;;
      *) folder_argument status "$1" ;;
    esac
    shift "$SHIFT_BY"
  done
  open_render status
  if [ "$wait" = yes ]; then
    local last=""
    while :; do
      QUIET=yes status_once
      [ "$STATUS_SUMMARY" != "$last" ] && echo "$(date +%T) $STATUS_SUMMARY" && last=$STATUS_SUMMARY
      [ -z "$(active_jobs)" ] && break
      sleep "$interval"
    done
  fi
  status_once
  video_joined
}

cmd_resume() {
  local extra=() cpus=""
  DRY_RUN=no
  while [ $# -gt 0 ]; do
    case $1 in
      --dry-run) DRY_RUN=yes SHIFT_BY=1 ;;
      --cpus-per-task | --cpus-per-task=*) option_value --cpus-per-task "$@" && cpus=$VALUE && positive_number --cpus-per-task "$VALUE" 1024 ;;
      --sbatch | --sbatch=*) option_value --sbatch "$@" && extra+=("$VALUE") ;;
      *) folder_argument resume "$1" ;;
    esac
    shift "$SHIFT_BY"
  done
  open_render resume
  [ -n "$cpus" ] && CPUS=$cpus
  [ ${#extra[@]} -gt 0 ] && SBATCH_ARGS=("${extra[@]}")
  read_queue
  local active
  active=$(active_jobs | tr '\n' ' ')
  [ -z "$active" ] || refuse "jobs of this render are still queued or running ($active); wait, or '$PROGRAM.sh cancel $OUT'"

  local bad list
  bad=$(bad_chunks)
  list=$(printf '%s' "$bad" | compress_list)
  if [ -z "$list" ] && video_joined; then
    echo "$PROGRAM: every chunk is sound and $OUT/$VIDEO is joined from them; nothing to do"
    return 0
  fi
  # A join still waiting for a dependency that failed would wait for ever.
  local stale
  mapfile -t stale < <(printf '%s\n' "$QUEUE" | awk '$4 == "DependencyNeverSatisfied" { print $1 }')
  if [ ${#stale[@]} -gt 0 ] && [ "$DRY_RUN" != yes ]; then
    scancel "${stale[@]}"
  fi
  local array=""
  if [ -n "$list" ]; then
    echo "$PROGRAM: rendering again $(printf '%s\n' "$bad" | wc -l) of $CHUNKS chunk(s): $list"
    if [ "$DRY_RUN" != yes ]; then
      local i
      for i in $bad; do rm -f "$(chunk_file "$i")"; done
    fi
    array=$(submit_chunks "$list")
  else
    echo "$PROGRAM: every chunk is sound; joining them again"
  fi
  local join
  join=$(submit_join "$array")
  [ "$DRY_RUN" = yes ] && return 0
  echo "$PROGRAM: queued${array:+ chunk tasks as job $array,} the join as job $join"
}

cmd_cancel() {
  while [ $# -gt 0 ]; do
    folder_argument cancel "$1"
    shift
  done
  open_render cancel
  read_queue
  local jobs
  mapfile -t jobs < <(printf '%s\n' "$QUEUE" | while read -r id task state reason node; do
    [[ -n $id && $ACTIVE_STATES == *" $state "* ]] && echo "$id"
  done | sort -u)
  if [ ${#jobs[@]} -eq 0 ]; then
    echo "$PROGRAM: nothing of this render is queued"
    return 0
  fi
  scancel "${jobs[@]}"
  echo "$PROGRAM: cancelled job(s) ${jobs[*]}; '$PROGRAM.sh resume $OUT' picks the render up again"
}

# Inside a chunk task: render this task's frames.
cmd_task() {
  read_plan "$1"
  local i=${SLURM_ARRAY_TASK_ID:?not inside a Slurm array task}
  chunk_range "$i"
  render_arguments
  # The software renderer sizes its thread pool by the machine, not by the task's share of it.
  export LP_NUM_THREADS=${SLURM_CPUS_PER_TASK:-$CPUS}
  echo "$PROGRAM: chunk $i, frames $CHUNK_FIRST-$CHUNK_LAST on ${SLURMD_NODENAME:-$(hostname)} with $LP_NUM_THREADS CPU(s)"
  # A task run again (requeued after its node failed, or resumed) may find its chunk already
  # there: whole from a run that finished, or half-written by one whose node died.
  if [ -e "$(chunk_file "$i")" ]; then
    if check_chunk "$i"; then
      echo "$PROGRAM: chunk $i is there and sound; nothing to render"
      exit 0
    fi
    echo "$PROGRAM: chunk $i $CHECK_WHY; rendering it again"
    rm -f "$(chunk_file "$i")"
  fi
  exec "$CAPTURE" "${RENDER_ARGS[@]}" --frame-range "$CHUNK_FIRST-$CHUNK_LAST" --video "$(chunk_file "$i")" \
    --report "$(printf '%s/reports/chunk_%04d.json' "$OUT" "$i")" --overwrite --progress json
}

# Inside the join job: check every chunk, then join them with the soundtrack.
cmd_join() {
  read_plan "$1"
  local bad
  bad=$(bad_chunks)
  [ -z "$bad" ] || fail "chunk(s) $(printf '%s' "$bad" | compress_list) missing or damaged; '$PROGRAM.sh resume $OUT'"
  local args=(--assets "$ASSETS" --video "$OUT/$VIDEO" --overwrite) i
  [ "$AUDIO" = yes ] || args+=(--no-audio)
  for ((i = 0; i < CHUNKS; i++)); do args+=(--join "$(chunk_file "$i")"); done
  "$CAPTURE" "${args[@]}"
}

case ${1:-} in
  submit | status | resume | cancel | _task | _join)
    subcommand=$1
    shift
    "cmd_${subcommand#_}" "$@"
    ;;
  -h | --help) usage ;;
  "") usage >&2 && exit 2 ;;
  *) refuse "unknown command '$1' (submit, status, resume, cancel; --help)" ;;
esac
