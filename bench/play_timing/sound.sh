#!/usr/bin/env bash
# Plays a score through the built-in synthesizer with the desktop's real
# services, as an ordinary user, and reports what a listener gets: the
# scheduling class of the thread that plays the sound, how often the sound
# server found the program's stream empty (an underrun: a gap in the sound),
# the stream's latency as the server reports it, how many seconds of the play
# reached the server's sink and how many gaps of silence that sound has (an
# underrun the server could still mend, by taking back what its sink had
# rendered ahead, leaves none), and how long Exit takes to end the program.
#
# The services, as a Debian desktop runs them (packages dbus-daemon, polkitd,
# rtkit, pulseaudio): a private system bus (dbus-daemon) that the program,
# the sound server and the services take for the system bus; polkitd on it,
# with a rule that grants RealtimeKit to the user as a desktop session's
# "allow_active" does (from a rules folder mounted in a mount namespace of
# polkitd's own, so the machine's rules stay as they are); rtkit-daemon on
# it; pulseaudio run as the user with a null sink, logging at debug level,
# whose socket the program finds where a desktop's is ($XDG_RUNTIME_DIR).
# The program runs under Xvfb as that user (setpriv: no groups,
# RLIMIT_RTPRIO 0) with its default audio, opens a score of 8 instruments it
# has not used before (a note in every column on 8 tracks) and plays it.
#
# usage: bench/play_timing/sound.sh [--busy N] [--user UID] [--no-polkit-rule]
#            [--broken-bus silent|stopped|full] [--seconds S] [--display :N]
#            [--reference] [--server-away S] [--server-restart]
#            [--server-late S] [--server-stopped S] [--server-hang S]
#            [--hangs N] [--clicks N] [--tempo T] [--drums]
#            [--alsa-null] [--alsa-fifo open|write] [--no-server] [--idle S]
#            [--sample-waits] [--keys N] [--keys-after-play S]
#            [--reference-latency T:R]
#            [--logs DIR] [BUILD_DIR]
#   --busy N          N processes that only spin run during the play, in a
#                     session of their own, ended by their process group
#   --user UID        the ordinary user (default 65534)
#   --no-polkit-rule  polkitd without the rule: RealtimeKit refuses the user
#   --broken-bus silent   the program's system bus is a socket whose server
#                     accepts and never writes
#   --broken-bus stopped  the program's system bus is a dbus-daemon stopped
#                     with SIGSTOP (the services and the sound server keep
#                     the working bus)
#   --broken-bus full the program's system bus is a socket whose server never
#                     takes a connection and whose queue of connections not
#                     yet taken is full (a bus daemon wedged long enough)
#   --reference       beside the play, a stream of silence from pacat at
#                     SCHED_RR 10 (chrt), latency and requests as the
#                     program's: its underruns are the machine's own stalls
#   --reference-latency T:R  the reference's total latency and requests in
#                     ms (default 35:12 for a play, 20:6 with --keys: the
#                     program's stream while a play runs and while it does
#                     not)
#   --keys N          no play: the keyboard synthesizer opened and a key
#                     pressed N times through XTest (key_to_sound.py), each
#                     press and each block of a recording of the sink's
#                     monitor stamped on the monotonic clock; reports each
#                     key's delay to its first sound at the sink, their
#                     median and p95, the stream's latency as the server
#                     reports it and the underruns meanwhile
#   --keys-after-play S  with --keys: the score played for S seconds and
#                     stopped with Stop before the synthesizer opens (the
#                     keys then sound on the stream a play's end shortened)
#   --server-away S   after the play: the sound server is killed (SIGKILL)
#                     and the program stopped (SIGSTOP) for S seconds, then
#                     continued; reports whether it is alive, the scheduling
#                     class of its threads, and Exit (a click it answers)
#   --server-restart  after the play: the sound server is killed and started
#                     again 3 s later; reports how long until the program's
#                     sound reaches the new server's sink and the lines it
#                     said about the server
#   --server-late S   the sound server starts S seconds after the program (a
#                     session whose program comes up before its sound server)
#   --server-stopped S  the sound server is stopped (SIGSTOP) before the
#                     program starts and continued S seconds after the main
#                     window shows: it takes the program's connection and does
#                     not answer meanwhile
#   --server-hang S   after the play's figures, with the play going on: the
#                     sound server stopped (SIGSTOP: wedged, suspended) for S
#                     seconds, then continued; reports whether the program is
#                     alive 10 s later, how long until its sound is back at
#                     the sink, and what it said
#   --hangs N         --server-hang N times in the same play (default 1)
#   --clicks N        N clicks during each hang, Stop and Play in turn, the
#                     last one Play
#   --tempo T         the score's tempo (default 100)
#   --drums           the score also has a drum track with a note everywhere
#   --alsa-fifo open  ALSA's default device writes into a FIFO that nobody
#                     opens (ALSA's file plugin): the device's open waits
#   --alsa-fifo write the same FIFO held open by a reader that never reads:
#                     the open returns and the writes wait
#   --alsa-null       ALSA's default device is the null device (a ~/.asoundrc
#                     in the user's home with pcm.!default { type null }), a
#                     device that takes every write at once
#   --no-server       no sound server at all: the program's CPU time over the
#                     --idle seconds after its main window shows, its
#                     threads, then Exit (no play)
#   --idle S          how long --no-server measures (default 20); its
#                     threads and descriptors are counted at its start and end
#   --sample-waits    what the thread that plays the sound (zl-audio) waits on
#                     through the play, sampled through /proc (thread_waits.py)
#   --seconds S       how long the play is measured (default 30)
#   --logs DIR        keeps the logs of the run there
# Runs as root (it starts the services). The load average is printed before
# and after the play, and how long the main window took to show and the
# sound took to reach the sink after Play.
# needs: dbus-daemon, polkitd, rtkit, pulseaudio, pulseaudio-utils, Xvfb,
# xdotool, python3, util-linux (setpriv, unshare)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
busy=0
user=65534
rule=1
broken=
seconds=30
reference=
away=
restart=
late=
frozen=
hang=
hangs=1
clicks=0
tempo=100
drums=
alsa_fifo=
alsa_null=
no_server=
idle=20
sample_waits=
keys=
keys_after_play=
reference_latency=
logs=
display=:$((90 + RANDOM % 100))
while [ $# -gt 0 ]; do
  case $1 in
    --busy) busy=$2; shift 2 ;;
    --user) user=$2; shift 2 ;;
    --no-polkit-rule) rule=; shift ;;
    --broken-bus) broken=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --reference) reference=1; shift ;;
    --server-away) away=$2; shift 2 ;;
    --server-restart) restart=1; shift ;;
    --server-late) late=$2; shift 2 ;;
    --server-stopped) frozen=$2; shift 2 ;;
    --server-hang) hang=$2; shift 2 ;;
    --hangs) hangs=$2; shift 2 ;;
    --clicks) clicks=$2; shift 2 ;;
    --tempo) tempo=$2; shift 2 ;;
    --drums) drums=1; shift ;;
    --alsa-fifo) alsa_fifo=$2; shift 2 ;;
    --alsa-null) alsa_null=1; shift ;;
    --no-server) no_server=1; shift ;;
    --idle) idle=$2; shift 2 ;;
    --sample-waits) sample_waits=1; shift ;;
    --keys) keys=$2; shift 2 ;;
    --keys-after-play) keys_after_play=$2; shift 2 ;;
    --reference-latency) reference_latency=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --logs) logs=$2; shift 2 ;;
    *) break ;;
  esac
done
build=$(cd "${1:-build}" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "run as root: the script starts the system services"; exit 1; }
rtkit_daemon=/usr/libexec/rtkit-daemon
polkitd=/usr/lib/polkit-1/polkitd
for tool in dbus-daemon dbus-send pulseaudio pactl parec setpriv unshare Xvfb xdotool python3 "$rtkit_daemon" "$polkitd"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 1; }
done
case $broken in ""|silent|stopped|full) ;; *) echo "--broken-bus silent, stopped or full"; exit 1 ;; esac

# Every folder of the run is its own: other runs (of this script or run.sh)
# may use the same user at the same time.
work=$(mktemp -d "${TMPDIR:-/tmp}/zl-sound.XXXXXX")
chmod 755 "$work"
started=()
stopped_bus=
source "$here/play_steps.sh"
# Only the processes started here, each by its id, the program first.
cleanup() {
  zl_stop_spinners
  [ -n "$stopped_bus" ] && kill -CONT "$stopped_bus" 2>/dev/null || true
  [ -n "$frozen$hang" ] && [ -n "${pulse:-}" ] && kill -CONT "$pulse" 2>/dev/null || true
  local p
  for p in ${app:-} "${started[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null
  if [ -n "$logs" ]; then mkdir -p "$logs" && cp "$work"/*.log "$logs"/ 2>/dev/null; fi
  rm -rf "$work"
  [ -n "${home:-}" ] && rm -rf "$home"
}
trap cleanup EXIT

# A bus of our own that every user may join (as tests/realtime_kit/private_bus.cpp).
start_bus() {
  local folder=$1
  mkdir -p "$folder"
  cat >"$folder/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path=$folder/socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
  chmod 755 "$folder"
  dbus-daemon --config-file="$folder/bus.conf" --nofork --nopidfile --print-address=3 \
    3>"$folder/address" 2>>"$work/dbus.log" &
  bus_pid=$!
  started+=("$bus_pid")
  for _ in $(seq 100); do [ -s "$folder/address" ] && break; sleep 0.1; done
  bus_address=$(head -1 "$folder/address")
  [ -n "$bus_address" ] || { echo "dbus-daemon did not start"; exit 1; }
}
on_bus() {
  dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

start_bus "$work/bus"
address=$bus_address
export DBUS_SYSTEM_BUS_ADDRESS=$address
name=$(id -nu "$user")

# polkitd reads its rules from /etc/polkit-1/rules.d: there it sees only ours.
mkdir -p "$work/rules"
if [ -n "$rule" ]; then
  cat >"$work/rules/49-realtime-for-user.rules" <<EOF
polkit.addRule(function(action, subject) {
    if (action.id.indexOf("org.freedesktop.RealtimeKit1.") == 0 && subject.user == "$name")
        return polkit.Result.YES;
});
EOF
fi
chmod -R a+rX "$work/rules"
unshare --mount sh -c "mount --bind '$work/rules' /etc/polkit-1/rules.d && exec '$polkitd' --no-debug" \
  >"$work/polkitd.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do on_bus org.freedesktop.PolicyKit1 && break; sleep 0.1; done
on_bus org.freedesktop.PolicyKit1 || { echo "polkitd did not start:"; cat "$work/polkitd.log"; exit 1; }
# Through a pipe: the daemon limits its own file sizes to 0.
"$rtkit_daemon" --stderr > >(cat >"$work/rtkit.log") 2>&1 &
started+=($!)
for _ in $(seq 100); do on_bus org.freedesktop.RealtimeKit1 && break; sleep 0.1; done
on_bus org.freedesktop.RealtimeKit1 || { echo "rtkit-daemon did not start:"; cat "$work/rtkit.log"; exit 1; }

# The user's home and runtime folder, shared by the sound server and the
# program as a desktop session's are.
source "$repo/tests/blackbox/x_session.sh"
zl_x_session "$display"
started+=("$xvfb")
run=$work/run
mkdir -p "$run" "$home/config" "$home/data"
chmod 700 "$run"
cp "$build/zembrio-lumo" "$work/zembrio-lumo"
# A restart of the server is heard within the play: it goes on two minutes
# longer (the measuring itself takes longer than the play on a busy machine).
columns=$(( (seconds + ${restart:+120} + ${hang:+($hang + 60) * $hangs} + 0) * 1000 * tempo / 100 / 138 + 8 ))
python3 "$here/make_score.py" "$work/sound.sng" "$columns" "$tempo" 4,11,19,32,40,48,56,61${drums:+ drums}
[ -n "$alsa_null" ] && echo 'pcm.!default { type null }' >"$home/.asoundrc"
# The song is as long as the score (the program's songs hold 1000 columns
# unless the user chose more).
mkdir -p "$home/config"
printf '[Settings]\nNumNotes=%d\n' $(( columns > 990 ? columns + 10 : 1000 )) >"$home/config/Zembrio LumoTesk 2.3.1.ini"
chown -R "$user:$user" "$run" "$home" "$work/sound.sng"
if [ -n "$alsa_fifo" ]; then
  mkfifo "$home/card.fifo"
  chown "$user:$user" "$home/card.fifo"
  printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$home/card.fifo" >"$home/.asoundrc"
  if [ "$alsa_fifo" = write ]; then
    # Opened without waiting for a writer, and never read.
    python3 -c 'import os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
while True: time.sleep(3600)' "$home/card.fifo" &
    started+=($!)
  fi
fi
# Run as the user, in the session's folders; setpriv and env replace
# themselves, so a process started in the background with it has $! as its id.
as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups env -i PATH="$PATH" HOME="$home"
         XDG_RUNTIME_DIR="$run" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data")
as_user() { "${as_user[@]}" "$@"; }

# The sound server, its log appended to pulse.log; sets $pulse.
start_pulse() {
  "${as_user[@]}" DBUS_SYSTEM_BUS_ADDRESS="$address" pulseaudio --daemonize=no --system=no -n --exit-idle-time=-1 \
    --use-pid-file=no --log-level=debug --log-target=stderr --log-time=1 \
    --load="module-null-sink sink_name=zl_null rate=44100" --load="module-native-protocol-unix" \
    >>"$work/pulse.log" 2>&1 &
  pulse=$!
  started+=("$pulse")
  for _ in $(seq 100); do as_user pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  as_user pactl info >/dev/null 2>&1 || { echo "pulseaudio did not start:"; tail -20 "$work/pulse.log"; exit 1; }
  # A server the program spawned itself would answer as well: the figures
  # are only of this one, with its null sink.
  kill -0 "$pulse" 2>/dev/null && as_user pactl list short sinks 2>/dev/null | grep -q zl_null ||
    { echo "another sound server answers in place of the check's own (one a client spawned?)"; exit 1; }
}
# Prints how long after $1 (date +%s.%N) the program's stream showed on the
# server, looking for 15 s; $2 says what happened at $1.
stream_since() {
  local shown=
  for _ in $(seq 150); do
    as_user pactl list short sink-inputs 2>/dev/null | grep -q . && shown=$(date +%s.%N) && break
    sleep 0.1
  done
  if [ -n "$shown" ]; then
    echo "the program's stream on the server $(python3 -c "print(f'{$shown - $1:.1f}')") s after $2"
  else
    echo "no stream of the program's on the server within 15 s after $2"
  fi
}
# Says whether the program still runs, $1 saying when, with its threads'
# scheduling; clears $app when it ended.
still_alive() {
  if kill -0 "$app" 2>/dev/null; then
    echo "$1: alive; threads (name class priority): $(ps -L -o comm=,cls=,rtprio= -p "$app" | awk '$1 ~ /^zl-/' | tr -s ' ' | tr '\n' ';')"
  else
    wait "$app" 2>/dev/null && code=0 || code=$?
    echo "$1: the process ended (exit code $code)"
    app=
  fi
}
# The reference: a stream of silence from a client at real-time priority,
# asking for the latency and requests of --reference-latency (or $1:$2 ms).
start_reference() {
  [ -n "$reference" ] || return 0
  local asked=${reference_latency:-$1:$2}
  chrt -r 10 "${as_user[@]}" pacat --playback --raw --format=float32le --rate=44100 --channels=2 \
    --latency-msec="${asked%%:*}" --process-time-msec="${asked##*:}" --stream-name="Reference stream" \
    </dev/zero >/dev/null 2>&1 &
  reference_pid=$!
  started+=("$reference_pid")
}
# Appends the program's stream's latency as the server reports it (its
# queue and the sink's buffer, in tenths of a millisecond) to $latencies.
sample_latency() {
  local reading
  reading=$(as_user pactl list sink-inputs 2>/dev/null | awk '
    /^Sink Input #/ { buffer = ""; sink = "" }
    /Buffer Latency:/ { buffer = $3 }
    /Sink Latency:/ { sink = $3 }
    /media.name = "Built-in synthesizer"/ && buffer != "" && sink != "" { print int((buffer + sink) / 100); exit }')
  [ -n "$reading" ] && latencies+=("$reading")
  return 0
}
print_latency() {
  if [ "${#latencies[@]}" -gt 0 ]; then
    python3 -c 'import statistics, sys; v = [int(x) / 10 for x in sys.argv[1:]]
print(f"stream latency (the server: buffer + sink): median {statistics.median(v):.1f} ms, max {max(v):.1f} ms, {len(v)} readings")' "${latencies[@]}"
  else
    echo "stream latency: the server listed no stream"
  fi
}
# Prints the server's count of underruns of the program's stream and of the
# reference in its log's lines $1 to $2, $3 saying when.
print_underruns() {
  local lines
  lines=$(sed -n "$(($1 + 1)),${2}p" "$work/pulse.log")
  echo "underruns of the program's stream (the server's log) $3: $(echo "$lines" | grep -c "underrun of 'Built-in synthesizer'" || true)"
  [ -n "$reference" ] || return 0
  echo "underruns of the reference stream (pacat at $(ps -o cls=,rtprio= -p "$reference_pid" | tr -s ' '), ${reference_latency:-$4} ms) in the same time: $(echo "$lines" | grep -c "underrun of 'Reference stream'" || true)"
}
# Sets $heard to when the monitor's recording $1 first holds sound past byte
# $2, looking for 15 s (empty if it does not). Each look reads only what the
# monitor recorded since the one before.
sound_from() {
  local looked=$2 size peak until_s=$(( $(date +%s) + 15 ))
  heard=
  while [ "$(date +%s)" -lt "$until_s" ]; do
    sleep 0.1
    size=$(( $(stat -c %s "$1") / 4 * 4 ))
    [ "$size" -gt "$looked" ] || continue
    peak=$(python3 "$here/sound_levels.py" peak "$1" "$looked")
    looked=$size
    [ "$peak" != -inf ] && heard=$(date +%s.%N) && break
  done
  return 0
}
if [ -z "$late$no_server" ]; then
  start_pulse
  # Stopped once it answers: it takes connections and never answers them.
  [ -n "$frozen" ] && kill -STOP "$pulse"
fi

# The program's system bus.
program_bus=$address
if [ "$broken" = silent ]; then
  mkdir -p "$work/silent"
  chmod 755 "$work/silent"
  python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(16)
import os; os.chmod(sys.argv[1], 0o777)
held = []
while True:
    c, _ = s.accept()
    held.append(c)  # taken, never written to
' "$work/silent/socket" &
  started+=($!)
  for _ in $(seq 50); do [ -S "$work/silent/socket" ] && break; sleep 0.1; done
  program_bus=unix:path=$work/silent/socket
elif [ "$broken" = full ]; then
  mkdir -p "$work/full"
  chmod 755 "$work/full"
  python3 -c '
import os, socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(0)
os.chmod(sys.argv[1], 0o777)
queued = []
while True:  # connections that do not wait, until the queue refuses one
    c = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    c.setblocking(False)
    try:
        c.connect(sys.argv[1])
    except BlockingIOError:
        break
    queued.append(c)
open(sys.argv[1] + ".full", "w").close()
while True:
    time.sleep(3600)  # never accepts
' "$work/full/socket" &
  started+=($!)
  for _ in $(seq 50); do [ -e "$work/full/socket.full" ] && break; sleep 0.1; done
  program_bus=unix:path=$work/full/socket
elif [ "$broken" = stopped ]; then
  start_bus "$work/stopped"
  kill -STOP "$bus_pid"
  stopped_bus=$bus_pid
  program_bus=$bus_address
fi

"${as_user[@]}" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb DBUS_SYSTEM_BUS_ADDRESS="$program_bus" "$work/zembrio-lumo" \
  >"$work/program.log" 2>&1 &
app=$!
launched=$(date +%s.%N)
if [ -n "$late" ]; then
  sleep "$late"
  start_pulse
  answered=$(date +%s.%N)
  echo "the sound server answered $(python3 -c "print(f'{$answered - $launched:.1f}')") s after the program started"
  # Looked for from now on, while the main window may still be coming.
  stream_since "$answered" "the server answered" >"$work/late.txt" &
  looking=$!
fi
main=$(zl_find_window 'Zembrio Lumo' 300) || { echo "the program's main window did not show"; cat "$work/program.log"; exit 1; }
echo "main window shown $(python3 -c "print(f'{$(date +%s.%N) - $launched:.1f}')") s after the start"
if [ -n "$late" ]; then wait "$looking" 2>/dev/null || true; cat "$work/late.txt"; fi
if [ -n "$frozen" ]; then
  sleep "$frozen"
  kill -CONT "$pulse"
  continued=$(date +%s.%N)
  echo "the sound server continued $(python3 -c "print(f'{$continued - $launched:.1f}')") s after the start"
  stream_since "$continued" "the server continued"
fi
# The main window opens the output as it loads, after the start-up window.
sleep 3
if [ -n "$no_server" ]; then
  ticks=$(getconf CLK_TCK)
  cpu() { awk '{print $14 + $15}' "/proc/$app/stat"; }
  tasks() { echo "$(ls "/proc/$app/task" | wc -l) threads, $(ls "/proc/$app/fd" | wc -l) descriptors"; }
  from_cpu=$(cpu)
  echo "at the start of the idle time: $(tasks)"
  sleep "$idle"
  echo "at its end: $(tasks)"
  echo "idle with no sound server: $(python3 -c "print(f'{100.0 * ($(cpu) - $from_cpu) / $ticks / $idle:.1f}')") % of a core over $idle s"
  echo "threads (name class priority): $(ps -L -o comm=,cls=,rtprio= -p "$app" | awk '$1 ~ /^zl-/' | tr -s ' ' | tr '\n' ';')"
  echo "said about the sound: $(grep 'zembrio-lumo: .*\(sound server\|sound card\|sound output\)' "$work/program.log" | sed 's/^zembrio-lumo: //' | tr '\n' '|')"
fi
if [ -n "$keys" ]; then
  if [ -n "$keys_after_play" ]; then
    zl_open_score "$work/sound.sng"
    zl_press_play
    sleep "$keys_after_play"
    zl_press_stop
    sleep 1
    echo "played the score for $keys_after_play s and stopped it before the keys"
  fi
  # The synthesizer, with the focus (tests/blackbox/x_session.sh).
  zl_open_synth || { echo "the synthesizer did not open"; exit 1; }
  sleep 1
  zl_start_spinners "$busy"
  start_reference 20 6
  sleep 1
  echo "load before the keys: $(cut -d' ' -f1-3 /proc/loadavg) (busy processes: $busy)"
  from_line=$(wc -l <"$work/pulse.log")
  latencies=()
  ( while :; do sleep 2; latencies=(); sample_latency; printf '%s\n' "${latencies[@]}"; done ) >"$work/latency.txt" &
  sampler=$!
  # The recorder and the presses at real-time priority: their stamps are
  # the measure, not a share of the busy machine's cores.
  chrt -f 20 python3 "$here/key_to_sound.py" z "$keys" -- chrt -r 10 "${as_user[@]}" parec \
    --device=zl_null.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=5
  kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null || true
  to_line=$(wc -l <"$work/pulse.log")
  echo "load after the keys: $(cut -d' ' -f1-3 /proc/loadavg)"
  zl_stop_spinners
  echo "runs as: $(ps -o user= -p "$app") (RLIMIT_RTPRIO $(awk '/^Max realtime priority/ {print $4}' "/proc/$app/limits"))"
  echo "threads (name class priority): $(ps -L -o comm=,cls=,rtprio= -p "$app" | awk '$1 ~ /^zl-/' | tr -s ' ' | tr '\n' ';')"
  latencies=($(grep . "$work/latency.txt" || true))
  print_latency
  print_underruns "$from_line" "$to_line" "while the keys were played" 20:6
  exit 0
fi
if [ -z "$no_server" ]; then
zl_open_score "$work/sound.sng"
zl_start_spinners "$busy"

# What reaches the null sink, recorded from its monitor.
"${as_user[@]}" parec --device=zl_null.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=50 \
  >"$work/monitor.raw" 2>/dev/null &
recorder=$!
started+=("$recorder")
start_reference 35 12
sleep 1
echo "load before the play: $(cut -d' ' -f1-3 /proc/loadavg) (busy processes: $busy)"
# Start the play, again if a late activation stopped it: the sink hears it.
# After a server that came late, one press waits 10 s.
looks=30
[ -n "$late$frozen" ] && looks=100
pressed=
for _ in 1 2 3; do
  from=$(stat -c %s "$work/monitor.raw")
  from_line=$(wc -l <"$work/pulse.log")
  zl_press_play
  [ -n "$pressed" ] || pressed=$(date +%s.%N)
  heard=
  for _ in $(seq "$looks"); do
    sleep 0.1
    [ "$(python3 "$here/sound_levels.py" peak "$work/monitor.raw" "$from")" != -inf ] && heard=$(date +%s.%N) && break
  done
  [ -n "$heard" ] && break
done
if [ -n "$heard" ]; then
  echo "sound at the sink $(python3 -c "print(f'{$heard - $pressed:.1f}')") s after the first press of Play"
else
  echo "no sound at the sink after three presses of Play"
fi
# The threads and the stream's latency, looked at through the play.
if [ -n "$sample_waits" ]; then
  python3 "$here/thread_waits.py" "$app" zl-audio $((seconds - 4)) >"$work/waits.txt" 2>&1 &
  waits=$!
fi
latencies=()
classes=
for _ in $(seq $((seconds / 2))); do
  sleep 2
  sample_latency
  [ -z "$classes" ] && classes=$(ps -L -o comm=,cls=,rtprio= -p "$app" 2>/dev/null | awk '$1 ~ /^zl-/' | tr -s ' ' | tr '\n' ';' || true)
done
to_line=$(wc -l <"$work/pulse.log")
echo "load after the play: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$sample_waits" ]; then
  wait "$waits" 2>/dev/null || true
  sed 's/^/waits: /' "$work/waits.txt"
fi
zl_stop_spinners

echo "runs as: $(ps -o user= -p "$app") (RLIMIT_RTPRIO $(awk '/^Max realtime priority/ {print $4}' "/proc/$app/limits")); system bus: ${broken:-working}; polkit rule: $([ -n "$rule" ] && echo yes || echo no)"
echo "threads (name class priority): ${classes:-?}"
echo "said it runs at normal priority: $(grep -c "runs at normal priority" "$work/program.log" || true) line(s)"
grep "runs at normal priority" "$work/program.log" | head -1 | sed 's/^/  /' || true
echo "RealtimeKit: $(grep -c "Successfully made thread .* RT at priority" "$work/rtkit.log" || true) thread(s) made real-time in all (the sound server's and the program's)"
print_underruns "$from_line" "$to_line" "in the ${seconds} s play" 35:12
print_latency
echo "said about the sound so far: $(grep -c 'zembrio-lumo: .*\(sound server\|sound card\|sound output\)' "$work/program.log" || true) line(s)"
grep 'zembrio-lumo: .*\(sound server\|sound card\|sound output\)' "$work/program.log" | sed 's/^/  /' || true
echo "sound at the sink: $(python3 "$here/sound_levels.py" seconds "$work/monitor.raw" "$from" "$seconds") s;" \
  "gaps of silence in it: $(python3 "$here/sound_levels.py" gaps "$work/monitor.raw" "$from" "$seconds")"

if [ -n "$away" ]; then
  kill -KILL "$pulse"
  # Stopped once it renders into silence (the pace it must not make up).
  for _ in $(seq 100); do grep -q 'the sound server went away' "$work/program.log" && break; sleep 0.1; done
  kill -STOP "$app"
  echo "the sound server killed, the program stopped for $away s ($(grep -c 'the sound server went away' "$work/program.log" || true) line(s) said it was gone before the stop)"
  sleep "$away"
  kill -CONT "$app"
  sleep 2
  still_alive "after the stop"
fi
if [ -n "$hang" ]; then
for round in $(seq "$hangs"); do
  hang_line=$(wc -l <"$work/program.log")
  kill -STOP "$pulse"
  echo "the sound server stopped for $hang s during the play"
  if [ "$clicks" -gt 0 ]; then
    for i in $(seq "$clicks"); do
      sleep "$(python3 -c "print($hang / ($clicks + 1))")"
      if [ $(( (clicks - i) % 2 )) -eq 0 ]; then zl_press_play; else zl_press_stop; fi
    done
    sleep "$(python3 -c "print($hang / ($clicks + 1))")"
  else
    sleep "$hang"
  fi
  kill -CONT "$pulse"
  continued=$(date +%s.%N)
  # A recorder of its own from now on: the one that ran through the stop
  # gets the sink's whole missed time first and lags behind it for seconds.
  "${as_user[@]}" parec --device=zl_null.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=50 \
    >"$work/monitor-hang$round.raw" 2>/dev/null &
  hang_recorder=$!
  started+=("$hang_recorder")
  sound_from "$work/monitor-hang$round.raw" 0
  kill "$hang_recorder" 2>/dev/null || true
  if [ -n "$heard" ]; then
    echo "after the hang: sound at the sink $(python3 -c "print(f'{$heard - $continued:.1f}')") s after the server continued"
  else
    echo "after the hang: no sound at the sink within 15 s of the server's continuing"
  fi
  sleep $(python3 -c "print(max(0.0, 10 - ($(date +%s.%N) - $continued)))")
  still_alive "10 s after the server continued"
  echo "said since the hang: $(sed -n "$((hang_line + 1)),\$p" "$work/program.log" | grep 'zembrio-lumo' | sed 's/^zembrio-lumo: //' | tr '\n' '|')"
  [ -n "$app" ] || break
  if [ "$round" -lt "$hangs" ]; then sleep 20; fi
done
fi
if [ -n "$restart" ]; then
  lost_line=$(wc -l <"$work/program.log")
  kill -KILL "$pulse"
  wait "$pulse" 2>/dev/null || true
  kill "$recorder" 2>/dev/null || true
  sleep 3
  start_pulse
  back=$(date +%s.%N)
  stream_since "$back" "the new server answered"
  "${as_user[@]}" parec --device=zl_null.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=50 \
    >"$work/monitor2.raw" 2>/dev/null &
  recorder=$!
  started+=("$recorder")
  sound_from "$work/monitor2.raw" 0
  if [ -n "$heard" ]; then
    echo "after the server's restart: sound at the new sink $(python3 -c "print(f'{$heard - $back:.1f}')") s after the server answered"
  else
    echo "after the server's restart: no sound at the new sink within 15 s"
  fi
  echo "said about the server: $(sed -n "$((lost_line + 1)),\$p" "$work/program.log" | grep -c 'the sound server went away') time(s) gone," \
    "$(sed -n "$((lost_line + 1)),\$p" "$work/program.log" | grep -c 'the sound server is back') time(s) back"
  sed -n "$((lost_line + 1)),\$p" "$work/program.log" | grep 'the sound server' | sed 's/^/  /' || true
fi
fi
[ -n "$app" ] || exit 0

# Exit, the command bar's fourteenth button (as in
# tests/blackbox/startup_checks.sh), timed from the click to the end of the
# process.
geometry=$(xdotool getwindowgeometry --shell "$main")
x=$(echo "$geometry" | sed -n 's/^X=//p'); y=$(echo "$geometry" | sed -n 's/^Y=//p')
xdotool mousemove $((x + 26 + 437 + 13)) $((y + 33 + 2 + 1 + 13))
sleep 0.3
clicked=$(date +%s.%N)
xdotool click 1
for _ in $(seq 500); do kill -0 "$app" 2>/dev/null || break; sleep 0.01; done
ended=$(date +%s.%N)
if kill -0 "$app" 2>/dev/null; then
  echo "Exit: the process still runs 5 s after the click"
else
  wait "$app" 2>/dev/null && code=0 || code=$?
  echo "Exit: the process ended $(python3 -c "print(f'{$ended - $clicked:.2f}')") s after the click (exit code $code)"
  app=
fi
